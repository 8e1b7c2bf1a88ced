#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMSettings/Slate/SlateState.h>
#include <QMText/QMTextASCIICase.h>
#include <QMText/QMTextWhitespace.h>
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string_view>

std::string SlateState::formattedTake() const {
    const CounterFormat format =
        counterWidth == CounterFormat::auto_ ? CounterFormat(CounterFormat::d2) : counterWidth;
    const int width = std::max(format.width(), 1);
    // Enough for a sign, 19 digits and the terminator.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%0*" PRId64, width, take);
    if (length < 0) {
        return std::to_string(take);
    }
    return std::string(text, static_cast<std::size_t>(length));
}

std::string SlateState::slateCode() const {
    return scene + shot + "_" + formattedTake();
}

std::string SlateState::episodeCode() const {
    // Only spaces and tabs are blanks here.
    const std::string_view trimmed = QMTextTrimBytes(episode, " \t");
    if (trimmed.empty()) {
        return {};
    }
    if (QMTextStartsWithIgnoringASCIICase(trimmed, "ep")) {
        return std::string(trimmed);
    }
    return "Ep" + std::string(trimmed);
}

std::size_t std::hash<SlateState>::operator()(const SlateState& slate) const noexcept {
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) { seed = QMDeviceKitHashing::combine(seed, value); };
    mix(std::hash<SlateMode>{}(slate.mode));
    mix(std::hash<std::string>{}(slate.scene));
    mix(std::hash<std::string>{}(slate.shot));
    mix(std::hash<std::int64_t>{}(slate.take));
    mix(std::hash<std::string>{}(slate.reel));
    mix(std::hash<std::string>{}(slate.episode));
    mix(std::hash<std::string>{}(slate.cameraLabel));
    mix(std::hash<std::string>{}(slate.cameraMake));
    mix(std::hash<std::string>{}(slate.cameraModel));
    mix(std::hash<bool>{}(slate.autoIncrementTake));
    mix(std::hash<bool>{}(slate.applyCutChangesToCurrentRecording));
    mix(std::hash<bool>{}(slate.applyDetectedClipNameToCurrentRecordingFilename));
    mix(std::hash<SlateApplyMode>{}(slate.applyMode));
    mix(std::hash<std::int64_t>{}(slate.testClipCounter));
    mix(std::hash<CounterFormat>{}(slate.counterWidth));
    return seed;
}
