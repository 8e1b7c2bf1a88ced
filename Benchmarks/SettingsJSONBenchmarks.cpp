// Reading hostile JSON that stays inside the 16 MiB configuration limit: an unknown member holding
// nothing but empty objects (the shape whose cost once grew with the square of its length), and
// nesting far deeper than the depth limit. Each run reports its wall time and the process's peak
// resident memory beside the target. Peak memory is process-wide, so run one benchmark per process
// for that figure, e.g.
//   SettingsJSONBenchmarks --benchmark_filter=BM_ReadConfigurationOfEmptyObjects16MiB
#include "Shared/SettingsJSON.h"

#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Configuration/NamedConfigurationStorage.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSixteenMiB =
    static_cast<std::size_t>(QMConfigurationStoragePolicy::maximumDocumentBytes);

// A readable configuration whose unknown member "padding" holds empty objects up to `bytes`.
std::string configurationOfEmptyObjects(std::size_t bytes, std::int64_t schemaVersion) {
    std::string text =
        R"({"destinations":[],"gangMode":"off","name":"Hostile","overlayPrefs":{},"padding":[{})";
    const std::string tail = R"(],"savedAt":0,"schemaVersion":)" + std::to_string(schemaVersion) +
                             R"(,"sources":[],"viewerLayout":"grid"})";
    text.reserve(bytes);
    while (text.size() + 3 + tail.size() <= bytes) {
        text += ",{}";
    }
    return text + tail;
}

// A configuration whose unknown member "padding" opens arrays up to `bytes` and closes them.
std::string configurationOfDeepArrays(std::size_t bytes, std::int64_t schemaVersion) {
    const std::string head = R"({"padding":)";
    const std::string tail = R"(,"schemaVersion":)" + std::to_string(schemaVersion) + "}";
    const std::size_t depth = (bytes - head.size() - tail.size()) / 2;
    return head + std::string(depth, '[') + std::string(depth, ']') + tail;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Read>
void runRead(benchmark::State& state, std::size_t inputBytes, double targetSeconds, Read read) {
    double seconds = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const bool answered = read();
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!answered) {
            state.SkipWithError("the document was not answered as expected");
            return;
        }
    }
    state.counters["input_MB"] = static_cast<double>(inputBytes) / 1'048'576.0;
    state.counters["seconds"] = seconds;
    state.counters["target_seconds"] = targetSeconds;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

void parseEmptyObjects(benchmark::State& state, std::size_t bytes, double targetSeconds) {
    const std::string text = configurationOfEmptyObjects(bytes, 9);
    runRead(state, text.size(), targetSeconds, [&] { return qm_settings_json::parse(text).hasValue(); });
}

// 400000 empty objects (1.2 MB).
void BM_ParseEmptyObjects1_2MB(benchmark::State& state) {
    parseEmptyObjects(state, 1'200'000, 0.1);
}
BENCHMARK(BM_ParseEmptyObjects1_2MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// 5.6 million empty objects (16 MiB).
void BM_ParseEmptyObjects16MiB(benchmark::State& state) {
    parseEmptyObjects(state, kSixteenMiB, 1);
}
BENCHMARK(BM_ParseEmptyObjects16MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// 8 million nested arrays (16 MiB): refused at the depth limit.
void BM_ParseDeepArrays16MiB(benchmark::State& state) {
    const std::string text = configurationOfDeepArrays(kSixteenMiB, 9);
    runRead(state, text.size(), 1, [&] {
        const auto parsed = qm_settings_json::parse(text);
        return !parsed && parsed.error() == qm_settings_json::ParseError::tooDeep;
    });
}
BENCHMARK(BM_ParseDeepArrays16MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// The schema header of a newer document whose version follows 16 MiB of nesting: the header is
// read through the nesting and the version is refused.
void BM_SchemaHeaderAfterDeepArrays16MiB(benchmark::State& state) {
    const std::string text = configurationOfDeepArrays(kSixteenMiB, 12);
    runRead(state, text.size(), 1, [&] {
        const auto checked = QMConfigurationStoragePolicy::validateSupportedSchema(std::string_view(text));
        return !checked && std::holds_alternative<QMConfigurationStorageError>(checked.error());
    });
}
BENCHMARK(BM_SchemaHeaderAfterDeepArrays16MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole read of a stored 16 MiB configuration of empty objects, as restoring it does: bounded
// file read, schema header, parse, decode, validation.
void BM_ReadConfigurationOfEmptyObjects16MiB(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-settings-json-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = configurationOfEmptyObjects(kSixteenMiB, 9);
    std::ofstream(folder / "Hostile.json", std::ios::binary) << text;
    runRead(state, text.size(), 1, [&] {
        bool loaded = false;
        // Reads run off the main thread.
        std::thread reader([&] {
            loaded = QMNamedConfigurationStorage::read("Hostile", folder, folder).value().hasValue();
        });
        reader.join();
        return loaded;
    });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadConfigurationOfEmptyObjects16MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
