#pragma once
// One scene of an imported script, as the configuration document keeps it. The settings model
// reads only the scene's identity and its speaking characters; every other member of the stored
// scene (number, heading, page, ...) belongs to script import and is carried along unchanged, so
// that a configuration saved again loses nothing of the scene.
// A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/SettingsJSON.h>
#include <string>
#include <vector>

struct ScriptScene {
    QMUUID id{};
    // The scene's speaking characters, in order of first appearance.
    std::vector<std::string> characters{};
    // The stored members this model does not read, exactly as read (always a JSON object).
    QMJSON otherMembers = QMJSON::object();

    friend bool operator==(const ScriptScene&, const ScriptScene&) = default;
};
