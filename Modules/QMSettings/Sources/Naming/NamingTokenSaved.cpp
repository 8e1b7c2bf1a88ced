#include <QMSettings/NamingTokenSaved.h>

QMJSON SavedNamingToken::toJSON() const {
    QMJSON json = QMJSON::object();
    json["kind"] = kind;
    qm_settings_json::putOptional(json, "literal", literal);
    qm_settings_json::putOptional(json, "counterFormat", counterFormat);
    qm_settings_json::putOptional(json, "timecodeFormat", timecodeFormat);
    return json;
}

std::optional<SavedNamingToken> SavedNamingToken::fromJSON(const QMJSON& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    auto kind = qm_settings_json::readString(json, "kind");
    if (!kind) {
        return std::nullopt;
    }
    return SavedNamingToken{std::move(*kind), qm_settings_json::readString(json, "literal"),
                            qm_settings_json::readString(json, "counterFormat"),
                            qm_settings_json::readString(json, "timecodeFormat")};
}
