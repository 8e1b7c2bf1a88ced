#include "SceneList/SceneListJSON.h"

#include <QMSettings/SceneList/ScriptImportDiagnostics.h>
#include <string_view>

namespace {

using DecodeError = ScriptImportDiagnostics::DecodeError;

QMExpected<std::optional<std::string>, DecodeError> readText(const QMJSON& json, std::string_view key) {
    const QMJSON* value = qm_settings_json::member(json, key);
    if (value == nullptr || value->is_null()) {
        return std::optional<std::string>{};
    }
    if (!value->is_string()) {
        return QMUnexpected(DecodeError{std::string(key)});
    }
    return std::optional<std::string>(value->get<std::string>());
}

QMExpected<std::optional<std::int64_t>, DecodeError> readInteger(const QMJSON& json, std::string_view key) {
    const QMJSON* value = qm_settings_json::member(json, key);
    if (value == nullptr || value->is_null()) {
        return std::optional<std::int64_t>{};
    }
    auto number = qm_settings_json::readInt64(json, key);
    if (!number) {
        return QMUnexpected(DecodeError{std::string(key)});
    }
    return std::optional<std::int64_t>(*number);
}

} // namespace

std::vector<std::string>
ScriptImportDiagnostics::summaryLines(const qm_script_import::LocalizationLookup& localize) const {
    const auto lookup = [&localize](std::string_view key) {
        return localize ? localize(key) : qm_script_import::englishText(key);
    };
    std::vector<std::string> lines;
    if (textEncodingName) {
        lines.push_back(
            qm_script_import::format(lookup("slate.script.csv.encoding_detected"), {*textEncodingName}));
    }
    if (delimiterToken) {
        lines.push_back(qm_script_import::format(lookup("slate.script.csv.delimiter"), {*delimiterToken}));
    }
    if (headingPatternName) {
        lines.push_back(qm_script_import::format(lookup("slate.script.pdf.pattern_detected"),
                                                 {*headingPatternName, headingMatchCount.value_or(0)}));
    }
    return lines;
}

QMJSON SettingsJSONCoding<ScriptImportDiagnostics>::encode(const ScriptImportDiagnostics& self) {
    QMJSON json = QMJSON::object();
    qm_settings_json::putOptional(json, "textEncodingName", self.textEncodingName);
    qm_settings_json::putOptional(json, "delimiterToken", self.delimiterToken);
    qm_settings_json::putOptional(json, "headingPatternName", self.headingPatternName);
    qm_settings_json::putOptional(json, "headingMatchCount", self.headingMatchCount);
    qm_settings_json::putOptional(json, "pageCount", self.pageCount);
    return json;
}

QMExpected<ScriptImportDiagnostics, ScriptImportDiagnostics::DecodeError>
SettingsJSONCoding<ScriptImportDiagnostics>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return QMUnexpected(DecodeError{});
    }
    ScriptImportDiagnostics diagnostics;
    auto encoding = readText(json, "textEncodingName");
    if (!encoding) {
        return QMUnexpected(encoding.error());
    }
    auto delimiter = readText(json, "delimiterToken");
    if (!delimiter) {
        return QMUnexpected(delimiter.error());
    }
    auto pattern = readText(json, "headingPatternName");
    if (!pattern) {
        return QMUnexpected(pattern.error());
    }
    auto matches = readInteger(json, "headingMatchCount");
    if (!matches) {
        return QMUnexpected(matches.error());
    }
    auto pages = readInteger(json, "pageCount");
    if (!pages) {
        return QMUnexpected(pages.error());
    }
    diagnostics.textEncodingName = std::move(*encoding);
    diagnostics.delimiterToken = std::move(*delimiter);
    diagnostics.headingPatternName = std::move(*pattern);
    diagnostics.headingMatchCount = *matches;
    diagnostics.pageCount = *pages;
    return diagnostics;
}
