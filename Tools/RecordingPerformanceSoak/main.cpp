// mirelvast-recording-soak: runs the recording performance soak once and prints its figures, one
// line for the run and one line per timed stage (microseconds per sample).
//
//   mirelvast-recording-soak [--sources N] [--frames N] [--width N] [--height N]
//                            [--effects | --no-effects]
//
// Counts below 1 are run as 1 and sizes below 64 as 64. Exit status: 0 after a run, 1 when the test
// frame cannot be made, 2 for an option it cannot read.

#include <QMColorProcessing/Soak/QMColorPerformanceSoak.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Options {
    std::int64_t sources = 1;
    std::int64_t frames = 120;
    std::int64_t width = 1920;
    std::int64_t height = 1080;
    bool effects = true;
};

constexpr std::string_view kUsage =
    "usage: mirelvast-recording-soak [--sources N] [--frames N] [--width N] [--height N]\n"
    "                                [--effects | --no-effects]\n"
    "  --sources N     simulated sources (default 1; below 1 runs 1)\n"
    "  --frames N      frames per source (default 120; below 1 runs 1)\n"
    "  --width N       frame width in pixels (default 1920; below 64 runs 64)\n"
    "  --height N      frame height in pixels (default 1080; below 64 runs 64)\n"
    "  --effects       bake an inverting LUT and burn in timecode and source name (default)\n"
    "  --no-effects    only copy the frames\n";

std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The options, or none after writing why to stderr.
std::optional<Options> parseOptions(const std::vector<std::string_view>& arguments, bool& helpAsked) {
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            helpAsked = true;
            return options;
        }
        if (argument == "--effects") {
            options.effects = true;
            continue;
        }
        if (argument == "--no-effects") {
            options.effects = false;
            continue;
        }
        const std::array<std::pair<std::string_view, std::int64_t*>, 4> numeric = {{
            {"--sources", &options.sources},
            {"--frames", &options.frames},
            {"--width", &options.width},
            {"--height", &options.height},
        }};
        bool matched = false;
        for (const auto& [name, target] : numeric) {
            if (argument != name) {
                continue;
            }
            matched = true;
            if (index + 1 >= arguments.size()) {
                std::fprintf(stderr, "mirelvast-recording-soak: %.*s needs a number\n",
                             static_cast<int>(name.size()), name.data());
                return std::nullopt;
            }
            const std::string_view value = arguments[++index];
            const auto parsed = parseInteger(value);
            if (!parsed) {
                std::fprintf(stderr, "mirelvast-recording-soak: %.*s is not a whole number: %.*s\n",
                             static_cast<int>(name.size()), name.data(), static_cast<int>(value.size()),
                             value.data());
                return std::nullopt;
            }
            *target = *parsed;
        }
        if (!matched) {
            std::fprintf(stderr, "mirelvast-recording-soak: unknown option %.*s\n",
                         static_cast<int>(argument.size()), argument.data());
            return std::nullopt;
        }
    }
    return options;
}

std::int64_t integerOf(const QMPropertyListValue::Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.integerValue().value_or(0) : 0;
}

double realOf(const QMPropertyListValue::Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.doubleValue().value_or(0) : 0;
}

bool boolOf(const QMPropertyListValue::Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() && found->second.boolValue().value_or(false);
}

void printStage(std::string_view name, const QMPropertyListValue::Dictionary& stage) {
    std::printf("%-14.*s count=%lld meanUS=%.2f p95US=%.2f p99US=%.2f maxUS=%.2f\n",
                static_cast<int>(name.size()), name.data(), static_cast<long long>(integerOf(stage, "count")),
                realOf(stage, "meanUS"), realOf(stage, "p95US"), realOf(stage, "p99US"),
                realOf(stage, "maxUS"));
}

void printReport(const QMPropertyListValue::Dictionary& report) {
    std::printf(
        "recording soak: sources=%lld framesPerSource=%lld size=%lldx%lld effects=%s totalFrames=%lld "
        "droppedFrames=%lld elapsedSeconds=%.3f processedFPS=%.1f thermalState=%lld\n",
        static_cast<long long>(integerOf(report, "sourceCount")),
        static_cast<long long>(integerOf(report, "framesPerSource")),
        static_cast<long long>(integerOf(report, "width")),
        static_cast<long long>(integerOf(report, "height")), boolOf(report, "effectsEnabled") ? "on" : "off",
        static_cast<long long>(integerOf(report, "totalFrames")),
        static_cast<long long>(integerOf(report, "droppedFrames")), realOf(report, "elapsedSeconds"),
        realOf(report, "processedFPS"), static_cast<long long>(integerOf(report, "thermalState")));

    const auto found = report.find("stages");
    const QMPropertyListValue::Dictionary* stages =
        found != report.end() ? found->second.dictionaryValue() : nullptr;
    if (stages == nullptr) {
        return;
    }
    // The recording path's order first, then anything else the diagnostics held.
    constexpr std::array<std::string_view, 4> pathOrder = {
        QMColorPerformanceSoak::copyBufferStage,
        QMColorPerformanceSoak::lutBakeStage,
        QMColorPerformanceSoak::burnInStage,
        QMColorPerformanceSoak::appendStage,
    };
    for (const std::string_view name : pathOrder) {
        const auto stage = stages->find(name);
        if (stage != stages->end() && stage->second.dictionaryValue() != nullptr) {
            printStage(name, *stage->second.dictionaryValue());
        }
    }
    for (const auto& [name, value] : *stages) {
        bool known = false;
        for (const std::string_view pathName : pathOrder) {
            known = known || name == pathName;
        }
        if (!known && value.dictionaryValue() != nullptr) {
            printStage(name, *value.dictionaryValue());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    bool helpAsked = false;
    const auto options = parseOptions(arguments, helpAsked);
    if (!options || helpAsked) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }

    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(
        options->sources, options->frames, options->width, options->height, options->effects);
    const QMPropertyListValue::Dictionary* report = value.dictionaryValue();
    if (report == nullptr || !boolOf(*report, "ok")) {
        const std::string* text = nullptr;
        if (report != nullptr) {
            if (const auto error = report->find("error"); error != report->end()) {
                text = error->second.stringValue();
            }
        }
        std::fprintf(stderr, "recording soak failed: %s\n", text != nullptr ? text->c_str() : "no report");
        return 1;
    }
    printReport(*report);
    return 0;
}
