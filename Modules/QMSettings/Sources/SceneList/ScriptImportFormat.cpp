#include "SceneList/SceneListJSON.h"

#include <QMSettings/SceneList/ScriptImportFormat.h>
#include <algorithm>
#include <string>

ScriptImportFormat ScriptImportFormat::detected(const std::filesystem::path& fileURL) {
    std::string extension = fileURL.extension().string();
    if (!extension.empty() && extension.front() == '.') {
        extension.erase(0, 1);
    }
    // Only ASCII letters matter for the extensions compared here.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == "csv" || extension == "tsv" || extension == "tab" || extension == "txt") {
        return csv;
    }
    if (extension == "pdf") {
        return pdf;
    }
    return finalDraft;
}

std::string_view ScriptImportFormat::badgeLocalizationKey() const {
    switch (value()) {
    case finalDraft:
        return "slate.script.format.fdx";
    case csv:
        return "slate.script.format.csv";
    case pdf:
        return "slate.script.format.pdf";
    }
    return "slate.script.format.fdx";
}

QMExpected<ScriptImportFormat, ScriptImportFormat::DecodeError>
SettingsJSONCoding<ScriptImportFormat>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<ScriptImportFormat>(json);
}
