#pragma once
// The JSON coding of the SceneList records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMSettings/SceneList/ScriptImportDiagnostics.h>
#include <QMSettings/SceneList/ScriptImportFormat.h>

template <> struct SettingsJSONCoding<ScreenplaySceneList> {
    static QMJSON encode(const ScreenplaySceneList& self);
    static QMExpected<ScreenplaySceneList, ScreenplaySceneListDecodingError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<ScriptImportDiagnostics> {
    static QMJSON encode(const ScriptImportDiagnostics& self);
    static QMExpected<ScriptImportDiagnostics, ScriptImportDiagnostics::DecodeError>
    decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<ScriptImportFormat> {
    static QMJSON encode(const ScriptImportFormat& self) { return std::string(self.rawValue()); }
    static QMExpected<ScriptImportFormat, ScriptImportFormat::DecodeError> decode(const QMJSON& json);
};
