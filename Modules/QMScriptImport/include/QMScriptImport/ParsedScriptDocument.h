#pragma once
// What every script reader returns before assembly: the scenes as the reader found them (in
// document order, untrimmed), character names found outside the scenes (the Final Draft reader's
// character lists; empty for CSV and PDF) and what the reader detected.
// A plain value: copy it freely; any thread.

#include <QMSettings/SceneList/ScriptImportDiagnostics.h>
#include <QMSettings/SceneList/ScriptScene.h>
#include <string>
#include <utility>
#include <vector>

struct ParsedScriptDocument {
    std::vector<ScriptScene> scenes{};
    std::vector<std::string> rawCharacters{};
    ScriptImportDiagnostics diagnostics{};

    ParsedScriptDocument() = default;
    explicit ParsedScriptDocument(std::vector<ScriptScene> scenes_,
                                  std::vector<std::string> rawCharacters_ = {},
                                  ScriptImportDiagnostics diagnostics_ = {})
        : scenes(std::move(scenes_)), rawCharacters(std::move(rawCharacters_)),
          diagnostics(std::move(diagnostics_)) {}

    friend bool operator==(const ParsedScriptDocument&, const ParsedScriptDocument&) = default;
};
