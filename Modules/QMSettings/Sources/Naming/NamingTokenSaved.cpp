#include "Naming/NamingJSON.h"

#include <QMSettings/Naming/NamingToken.h>

QMJSON SettingsJSONCoding<SavedNamingToken>::encode(const SavedNamingToken& self) {
    QMJSON json = QMJSON::object();
    json["kind"] = self.kind;
    qm_settings_json::putOptional(json, "literal", self.literal);
    qm_settings_json::putOptional(json, "counterFormat", self.counterFormat);
    qm_settings_json::putOptional(json, "timecodeFormat", self.timecodeFormat);
    return json;
}

namespace {

// The text of an optional member: absent when missing or null; a failure (outer none) when the
// member holds anything but a text, so that a mistyped value is refused rather than dropped.
std::optional<std::optional<std::string>> optionalText(const QMJSON& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return std::optional<std::string>();
    }
    if (!found->is_string()) {
        return std::nullopt;
    }
    return std::optional<std::string>(found->get<std::string>());
}

} // namespace

std::optional<SavedNamingToken> SettingsJSONCoding<SavedNamingToken>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    auto kind = qm_settings_json::readString(json, "kind");
    if (!kind) {
        return std::nullopt;
    }
    auto literal = optionalText(json, "literal");
    auto counterFormat = optionalText(json, "counterFormat");
    auto timecodeFormat = optionalText(json, "timecodeFormat");
    if (!literal || !counterFormat || !timecodeFormat) {
        return std::nullopt;
    }
    return SavedNamingToken{std::move(*kind), std::move(*literal), std::move(*counterFormat),
                            std::move(*timecodeFormat)};
}
