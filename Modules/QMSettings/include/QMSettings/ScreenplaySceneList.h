#pragma once
// The scene list imported from a script, as the configuration document keeps it under "sceneList".
// The settings model reads the scenes, the script's characters and the selected scene; the list's
// other members (source file, format, diagnostics, ...) belong to script import and are carried
// along unchanged. Limits on the counts are the configuration store's checks, not the decoder's.
//
// JSON form: "scenes" (array of scene objects, required), "characters" (array of texts, required),
// "selectedSceneID" (UUID text, written only when present; missing or null reads as none).
// A scene: "id" (UUID text, required), "characters" (array of texts; missing or null reads as empty).
// Members that are missing, null where a value is required, of the wrong type, or a UUID text that
// does not parse fail the whole decode, naming the member's path.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/ScriptScene.h>
#include <QMSettings/SettingsJSON.h>
#include <optional>
#include <string>
#include <vector>

struct ScreenplaySceneListDecodingError {
    enum class Reason { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };
    Reason reason;
    // The failing member, such as "scenes[3].id"; empty for the list object itself.
    std::string path;

    friend bool operator==(const ScreenplaySceneListDecodingError&,
                           const ScreenplaySceneListDecodingError&) = default;
};

struct ScreenplaySceneList {
    std::vector<ScriptScene> scenes{};
    // The script's unique character names, in order of first appearance.
    std::vector<std::string> characters{};
    std::optional<QMUUID> selectedSceneID{};
    // The stored members this model does not read, exactly as read (always a JSON object).
    QMJSON otherMembers = QMJSON::object();

    QMJSON toJSON() const;
    static QMExpected<ScreenplaySceneList, ScreenplaySceneListDecodingError> fromJSON(const QMJSON& json);

    friend bool operator==(const ScreenplaySceneList&, const ScreenplaySceneList&) = default;
};
