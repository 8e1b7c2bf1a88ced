#include "Recording/RecordingJSON.h"

#include <QMSettings/Recording/RecordResolution.h>

namespace {

struct ResolutionRow {
    std::string_view rawValue;
    std::string_view displayName;
    std::int64_t targetHeight;
};

constexpr ResolutionRow resolutionRows[] = {
    {"auto", "Auto", 0},
    {"uhd2160p", "2160p", 2160},
    {"hd1080p", "1080p", 1080},
    {"hd720p", "720p", 720},
};

static_assert(std::size(resolutionRows) == RecordResolution::allCases().size());

} // namespace

std::optional<RecordResolution> RecordResolution::fromRawValue(std::string_view rawValue) {
    for (RecordResolution resolution : allCases()) {
        if (resolution.rawValue() == rawValue) {
            return resolution;
        }
    }
    return std::nullopt;
}

RecordResolution RecordResolution::normalizingPersisted(std::optional<std::string_view> rawValue) {
    if (!rawValue) {
        return auto_;
    }
    return fromRawValue(*rawValue).value_or(auto_);
}

std::string_view RecordResolution::rawValue() const {
    return resolutionRows[static_cast<std::size_t>(value_)].rawValue;
}

std::string_view RecordResolution::displayName() const {
    return resolutionRows[static_cast<std::size_t>(value_)].displayName;
}

std::optional<std::int64_t> RecordResolution::targetHeight() const {
    if (value_ == auto_) {
        return std::nullopt;
    }
    return resolutionRows[static_cast<std::size_t>(value_)].targetHeight;
}

QMExpected<RecordResolution, RecordResolution::DecodeError>
SettingsJSONCoding<RecordResolution>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<RecordResolution>(json);
}
