#include "Assembler/ScriptCharacterSets.h"
#include "Assembler/ScriptImportCounting.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <QMSettings/SceneList/ScriptSceneText.h>
#include <algorithm>

namespace {

using Limits = FinalDraftSceneListParser;
using Error = ScriptSceneListAssembler::Error;

QMUnexpected<Error> limit(const char* reason) {
    return QMUnexpected(Error(ScriptImportError::complexityLimit(reason)));
}

bool tooLarge(std::string_view text) {
    return static_cast<std::int64_t>(text.size()) > Limits::maximumParagraphTextBytes;
}

// Asks for cancellation by work done, so that a scene with thousands of names, or a long character
// list, is not worked through between two checks: about every 64 KiB of name text, a name counting
// at least 32 bytes.
class NameWorkMeter {
public:
    explicit NameWorkMeter(const ScriptImportCancellationCheck& isCancelled) : isCancelled_(isCancelled) {}

    // True when the import was cancelled.
    bool add(std::string_view name) {
        work_ += std::max(name.size(), minimumNameWork);
        if (work_ < workPerCheck) {
            return false;
        }
        work_ = 0;
        return qm_script_import::isCancelled(isCancelled_);
    }

private:
    static constexpr std::size_t minimumNameWork = 32;
    static constexpr std::size_t workPerCheck = 65'536;
    const ScriptImportCancellationCheck& isCancelled_;
    std::size_t work_ = 0;
};

// A scene's name as assembly needs it: the normalised name (absent when nothing is left) and its
// folded key.
struct SceneName {
    std::optional<std::string> name;
    std::string key;
};

// Works out the scene names, remembering up to 1 MiB of them.
class SceneNames {
public:
    explicit SceneNames(script_character_sets::WorkCounts* counts) : counts_(counts) {}

    SceneName operator()(std::string_view raw) {
        if (const SceneName* known = memo_.find(raw)) {
            return *known;
        }
        SceneName worked;
        worked.name = Limits::normalizedCharacter(raw, true);
        if (worked.name) {
            worked.key = script_character_sets::foldedKey(*worked.name, counts_);
        }
        memo_.remember(raw, worked, worked.name.value_or("").size() + worked.key.size());
        return worked;
    }

private:
    static constexpr std::size_t budget = 1024 * 1024;
    script_character_sets::WorkCounts* counts_;
    script_character_sets::BoundedMemo<SceneName> memo_{budget};
};

} // namespace

QMExpected<ScreenplaySceneList, Error>
ScriptSceneListAssembler::assemble(ParsedScriptDocument document, std::optional<std::string> sourceFilename,
                                   ScriptImportFormat format,
                                   const ScriptImportCancellationCheck& isCancelled) {
    return script_import_counting::assemble(std::move(document), std::move(sourceFilename), format,
                                            isCancelled, nullptr);
}

QMExpected<ScreenplaySceneList, Error>
script_import_counting::assemble(ParsedScriptDocument document, std::optional<std::string> sourceFilename,
                                 ScriptImportFormat format, const ScriptImportCancellationCheck& isCancelled,
                                 script_character_sets::WorkCounts* counts) {
    if (static_cast<std::int64_t>(document.scenes.size()) > Limits::maximumSceneCount) {
        return limit("too many scenes");
    }
    NameWorkMeter meter(isCancelled);
    // The document's names first, then the scenes' names in scene order, de-duplicated as they
    // arrive. Once more names than allowed are there the outcome can only be that limit (or an
    // error of a later scene), so no further name is kept.
    script_character_sets::CharacterList characters(counts);
    const auto overCharacterLimit = [&characters] {
        return static_cast<std::int64_t>(characters.size()) > Limits::maximumUniqueCharacterCount;
    };
    for (const std::string& name : document.rawCharacters) {
        if (overCharacterLimit()) {
            break;
        }
        if (meter.add(name)) {
            return QMUnexpected(Error(ScriptImportCancelled{}));
        }
        characters.add(name);
    }
    document.rawCharacters = std::vector<std::string>();

    SceneNames sceneNames(counts);
    std::vector<ScriptScene> scenes;
    scenes.reserve(document.scenes.size());
    for (std::size_t index = 0; index < document.scenes.size(); ++index) {
        if (index % static_cast<std::size_t>(Limits::cancellationCheckStride) == 0 &&
            qm_script_import::isCancelled(isCancelled)) {
            return QMUnexpected(Error(ScriptImportCancelled{}));
        }
        ScriptScene& parsed = document.scenes[index];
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
        if (!overCharacterLimit()) {
            script_character_sets::KeySet keys = script_character_sets::makeKeySet(counts);
            for (const std::string& raw : parsed.characters) {
                if (meter.add(raw)) {
                    return QMUnexpected(Error(ScriptImportCancelled{}));
                }
                SceneName worked = sceneNames(raw);
                if (!worked.name) {
                    continue;
                }
                characters.add(*worked.name);
                if (keys.insert(std::move(worked.key)).second) {
                    scene.characters.push_back(std::move(*worked.name));
                }
            }
            // Thousands of scenes may each keep a long cast; none keeps spare room.
            scene.characters.shrink_to_fit();
        }
        parsed.characters = std::vector<std::string>();
        scenes.push_back(std::move(scene));
    }

    if (overCharacterLimit()) {
        return limit("too many unique characters");
    }
    return ScreenplaySceneList(std::move(scenes), std::move(characters).take(), std::move(sourceFilename),
                               std::nullopt, format, std::move(document.diagnostics));
}
