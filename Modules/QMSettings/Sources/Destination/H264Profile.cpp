#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/H264Profile.h>

namespace {

struct ProfileRow {
    std::string_view rawValue;
    std::string_view displayLabel;
};

constexpr ProfileRow profileRows[] = {
    {"baselineAuto", "Baseline Auto"},
    {"mainAuto", "Main Auto"},
    {"highAuto", "High Auto"},
    {"high40", "High 4.0"},
    {"high41", "High 4.1"},
    {"high42", "High 4.2"},
};

static_assert(std::size(profileRows) == H264Profile::allCases().size());

} // namespace

std::optional<H264Profile> H264Profile::fromRawValue(std::string_view rawValue) {
    for (H264Profile profile : allCases()) {
        if (profile.rawValue() == rawValue) {
            return profile;
        }
    }
    return std::nullopt;
}

std::vector<H264Profile> H264Profile::selectableCases() {
    return {baselineAuto, mainAuto, highAuto, high40, high41};
}

std::string_view H264Profile::rawValue() const {
    return profileRows[static_cast<std::size_t>(value_)].rawValue;
}

std::string_view H264Profile::displayLabel() const {
    return profileRows[static_cast<std::size_t>(value_)].displayLabel;
}

QMExpected<H264Profile, H264Profile::DecodeError>
SettingsJSONCoding<H264Profile>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<H264Profile>(json);
}
