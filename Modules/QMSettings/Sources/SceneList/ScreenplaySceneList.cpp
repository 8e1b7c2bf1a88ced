#include "SceneList/SceneListJSON.h"

#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <utility>

namespace {

using Error = ScreenplaySceneListDecodingError;
using Reason = ScreenplaySceneListDecodingError::Reason;

QMUnexpected<Error> failure(Reason reason, std::string path) {
    return QMUnexpected(Error{reason, std::move(path)});
}

std::string joined(const std::string& path, std::string_view key) {
    if (key.empty()) {
        return path;
    }
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The object's members other than the ones this model reads, as compact text.
std::string membersOtherThan(const QMJSON& object, std::initializer_list<std::string_view> keys) {
    QMJSON others = QMJSON::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view key : keys) {
            known = known || it.key() == key;
        }
        if (!known) {
            others[it.key()] = it.value();
        }
    }
    // The members came from parsed text, so their strings are UTF-8 and the text is always written.
    const auto text = qm_settings_json::dumpCompact(others);
    return text ? *text : std::string("{}");
}

// Starts the written object from the carried members, so that the members read here win.
QMJSON objectFrom(std::string_view otherMembers) {
    auto members = qm_settings_json::parse(otherMembers);
    return members && members->is_object() ? std::move(*members) : QMJSON::object();
}

QMExpected<std::vector<std::string>, Error> decodeTexts(const QMJSON& array, const std::string& path) {
    if (!array.is_array()) {
        return failure(Reason::typeMismatch, path);
    }
    std::vector<std::string> texts;
    texts.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
        const QMJSON& element = array[index];
        if (!element.is_string()) {
            return failure(element.is_null() ? Reason::valueNotFound : Reason::typeMismatch,
                           path + "[" + std::to_string(index) + "]");
        }
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

QMExpected<QMUUID, Error> decodeUUID(const QMJSON& value, const std::string& path) {
    if (!value.is_string()) {
        return failure(Reason::typeMismatch, path);
    }
    auto uuid = QMUUID::fromString(value.get_ref<const std::string&>());
    if (!uuid) {
        return failure(Reason::dataCorrupted, path);
    }
    return *uuid;
}

// A text member written only when present: missing or null reads as absent.
QMExpected<std::optional<std::string>, Error> decodeOptionalText(const QMJSON& object, std::string_view key,
                                                                 const std::string& path) {
    const QMJSON* value = qm_settings_json::member(object, key);
    if (value == nullptr || value->is_null()) {
        return std::optional<std::string>{};
    }
    if (!value->is_string()) {
        return failure(Reason::typeMismatch, joined(path, key));
    }
    return std::optional<std::string>(value->get<std::string>());
}

QMExpected<ScriptScene, Error> decodeScene(const QMJSON& json, const std::string& path) {
    if (!json.is_object()) {
        return failure(json.is_null() ? Reason::valueNotFound : Reason::typeMismatch, path);
    }
    ScriptScene scene;
    const QMJSON* id = qm_settings_json::member(json, "id");
    if (id == nullptr) {
        return failure(Reason::keyNotFound, joined(path, "id"));
    }
    if (id->is_null()) {
        return failure(Reason::valueNotFound, joined(path, "id"));
    }
    auto uuid = decodeUUID(*id, joined(path, "id"));
    if (!uuid) {
        return QMUnexpected(uuid.error());
    }
    scene.id = *uuid;
    auto number = decodeOptionalText(json, "number", path);
    if (!number) {
        return QMUnexpected(number.error());
    }
    scene.number = std::move(*number);
    const QMJSON* slug = qm_settings_json::member(json, "slug");
    if (slug == nullptr) {
        return failure(Reason::keyNotFound, joined(path, "slug"));
    }
    if (!slug->is_string()) {
        return failure(slug->is_null() ? Reason::valueNotFound : Reason::typeMismatch, joined(path, "slug"));
    }
    scene.slug = slug->get<std::string>();
    auto page = decodeOptionalText(json, "page", path);
    if (!page) {
        return QMUnexpected(page.error());
    }
    scene.page = std::move(*page);
    if (const QMJSON* characters = qm_settings_json::member(json, "characters");
        characters != nullptr && !characters->is_null()) {
        auto texts = decodeTexts(*characters, joined(path, "characters"));
        if (!texts) {
            return QMUnexpected(texts.error());
        }
        scene.characters = std::move(*texts);
    }
    scene.otherMembers = membersOtherThan(json, {"id", "number", "slug", "page", "characters"});
    return scene;
}

} // namespace

QMJSON SettingsJSONCoding<ScreenplaySceneList>::encode(const ScreenplaySceneList& self) {
    QMJSON json = objectFrom(self.otherMembers);
    QMJSON sceneArray = QMJSON::array();
    for (const ScriptScene& scene : self.scenes) {
        QMJSON sceneJSON = objectFrom(scene.otherMembers);
        sceneJSON["id"] = qm_settings_json::uuidValue(scene.id);
        sceneJSON.erase("number");
        qm_settings_json::putOptional(sceneJSON, "number", scene.number);
        sceneJSON["slug"] = scene.slug;
        sceneJSON.erase("page");
        qm_settings_json::putOptional(sceneJSON, "page", scene.page);
        sceneJSON["characters"] = scene.characters;
        sceneArray.push_back(std::move(sceneJSON));
    }
    json["scenes"] = std::move(sceneArray);
    json["characters"] = self.characters;
    json.erase("sourceFilename");
    qm_settings_json::putOptional(json, "sourceFilename", self.sourceFilename);
    json.erase("selectedSceneID");
    if (self.selectedSceneID) {
        json["selectedSceneID"] = qm_settings_json::uuidValue(*self.selectedSceneID);
    }
    json["sourceFormat"] = toJSON(self.sourceFormat);
    json["diagnostics"] = toJSON(self.diagnostics);
    return json;
}

QMExpected<ScreenplaySceneList, ScreenplaySceneListDecodingError>
SettingsJSONCoding<ScreenplaySceneList>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return failure(json.is_null() ? Reason::valueNotFound : Reason::typeMismatch, "");
    }
    ScreenplaySceneList list;

    const QMJSON* scenes = qm_settings_json::member(json, "scenes");
    if (scenes == nullptr) {
        return failure(Reason::keyNotFound, "scenes");
    }
    if (!scenes->is_array()) {
        return failure(scenes->is_null() ? Reason::valueNotFound : Reason::typeMismatch, "scenes");
    }
    list.scenes.reserve(scenes->size());
    for (std::size_t index = 0; index < scenes->size(); ++index) {
        auto scene = decodeScene((*scenes)[index], "scenes[" + std::to_string(index) + "]");
        if (!scene) {
            return QMUnexpected(scene.error());
        }
        list.scenes.push_back(std::move(*scene));
    }

    const QMJSON* characters = qm_settings_json::member(json, "characters");
    if (characters == nullptr) {
        return failure(Reason::keyNotFound, "characters");
    }
    if (characters->is_null()) {
        return failure(Reason::valueNotFound, "characters");
    }
    auto texts = decodeTexts(*characters, "characters");
    if (!texts) {
        return QMUnexpected(texts.error());
    }
    list.characters = std::move(*texts);

    if (const QMJSON* selected = qm_settings_json::member(json, "selectedSceneID");
        selected != nullptr && !selected->is_null()) {
        auto uuid = decodeUUID(*selected, "selectedSceneID");
        if (!uuid) {
            return QMUnexpected(uuid.error());
        }
        list.selectedSceneID = *uuid;
    }

    auto filename = decodeOptionalText(json, "sourceFilename", "");
    if (!filename) {
        return QMUnexpected(filename.error());
    }
    list.sourceFilename = std::move(*filename);

    if (const QMJSON* format = qm_settings_json::member(json, "sourceFormat");
        format != nullptr && !format->is_null()) {
        auto decoded = fromJSON<ScriptImportFormat>(*format);
        if (!decoded) {
            return failure(decoded.error() == ScriptImportFormat::DecodeError::notAText
                               ? Reason::typeMismatch
                               : Reason::dataCorrupted,
                           "sourceFormat");
        }
        list.sourceFormat = *decoded;
    }

    if (const QMJSON* diagnostics = qm_settings_json::member(json, "diagnostics");
        diagnostics != nullptr && !diagnostics->is_null()) {
        auto decoded = fromJSON<ScriptImportDiagnostics>(*diagnostics);
        if (!decoded) {
            return failure(Reason::typeMismatch, joined("diagnostics", decoded.error().key));
        }
        list.diagnostics = std::move(*decoded);
    }

    list.otherMembers = membersOtherThan(
        json, {"scenes", "characters", "sourceFilename", "selectedSceneID", "sourceFormat", "diagnostics"});
    return list;
}
