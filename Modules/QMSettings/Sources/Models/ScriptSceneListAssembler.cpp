#include "Models/ScriptSceneText.h"

#include <QMSettings/FinalDraftSceneListParser.h>
#include <QMSettings/ScriptSceneListAssembler.h>

namespace {

using Limits = FinalDraftSceneListParser;
using Error = ScriptSceneListAssembler::Error;

QMUnexpected<Error> limit(const char* reason) {
    return QMUnexpected(Error(ScriptImportError::complexityLimit(reason)));
}

bool tooLarge(std::string_view text) {
    return static_cast<std::int64_t>(text.size()) > Limits::maximumParagraphTextBytes;
}

} // namespace

QMExpected<ScreenplaySceneList, Error>
ScriptSceneListAssembler::assemble(const ParsedScriptDocument& document,
                                   std::optional<std::string> sourceFilename, ScriptImportFormat format,
                                   const ScriptImportCancellationCheck& isCancelled) {
    if (static_cast<std::int64_t>(document.scenes.size()) > Limits::maximumSceneCount) {
        return limit("too many scenes");
    }
    std::vector<ScriptScene> scenes;
    scenes.reserve(document.scenes.size());
    std::vector<std::string> collected;
    for (std::size_t index = 0; index < document.scenes.size(); ++index) {
        if (index % static_cast<std::size_t>(Limits::cancellationCheckStride) == 0 &&
            qm_script_import::isCancelled(isCancelled)) {
            return QMUnexpected(Error(ScriptImportCancelled{}));
        }
        const ScriptScene& parsed = document.scenes[index];
        ScriptScene scene;
        scene.id = parsed.id;
        scene.slug = std::string(script_scene_text::trimmed(parsed.slug));
        if (tooLarge(scene.slug)) {
            return limit("scene heading is too large");
        }
        if (parsed.number) {
            const std::string_view number = script_scene_text::trimmed(*parsed.number);
            if (tooLarge(number)) {
                return limit("scene number is too large");
            }
            if (!number.empty()) {
                scene.number = std::string(number);
            }
        }
        if (parsed.page) {
            const std::string_view page = script_scene_text::trimmed(*parsed.page);
            if (!page.empty()) {
                scene.page = std::string(page);
            }
        }
        std::vector<std::string> keys;
        for (const std::string& raw : parsed.characters) {
            auto name = Limits::normalizedCharacter(raw, true);
            if (!name) {
                continue;
            }
            collected.push_back(*name);
            std::string key = script_scene_text::folded(*name);
            bool present = false;
            for (const std::string& existing : keys) {
                present = present || existing == key;
            }
            if (!present) {
                keys.push_back(std::move(key));
                scene.characters.push_back(std::move(*name));
            }
        }
        scenes.push_back(std::move(scene));
    }

    std::vector<std::string> names = document.rawCharacters;
    names.insert(names.end(), std::make_move_iterator(collected.begin()),
                 std::make_move_iterator(collected.end()));
    std::vector<std::string> characters = Limits::deduplicatedCharacters(names);
    if (static_cast<std::int64_t>(characters.size()) > Limits::maximumUniqueCharacterCount) {
        return limit("too many unique characters");
    }
    return ScreenplaySceneList(std::move(scenes), std::move(characters), std::move(sourceFilename),
                               std::nullopt, format, document.diagnostics);
}
