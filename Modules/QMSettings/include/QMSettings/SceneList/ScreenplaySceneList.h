#pragma once
// The scene list imported from a script, as the configuration document keeps it under "sceneList":
// the scenes in script order, the script's unique character names, where the list came from and
// the scene chosen as the slate's current scene. The scene picker reads it one bounded page at a
// time (never more than maximumScenePickerRows scenes), and the slate checks typed scene text
// against it. Limits on the counts are the configuration store's checks, not the decoder's.
//
// JSON form: "scenes" (array of scene objects, required), "characters" (array of texts, required),
// "sourceFilename" and "selectedSceneID" (written only when present; missing or null reads as
// none), "sourceFormat" (raw value, always written; missing reads as finalDraft, an unknown value
// fails), "diagnostics" (object, always written; missing reads as all absent).
// A scene: "id" (UUID text, required), "number" and "page" (written only when present), "slug"
// (text, required), "characters" (array of texts; missing or null reads as empty).
// Members that are missing where required, null where a value is required, of the wrong type, or
// a UUID text that does not parse fail the whole decode, naming the member's path. Members this
// value does not model are carried in otherMembers and written back unchanged.
//
// Text comparisons trim white space and line breaks and ignore case and diacritics, without
// locale rules. A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/SceneList/ScriptImportDiagnostics.h>
#include <QMSettings/SceneList/ScriptImportFormat.h>
#include <QMSettings/SceneList/ScriptScene.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ScreenplaySceneListDecodingError {
    enum class Reason { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };
    Reason reason;
    // The failing member, such as "scenes[3].id"; empty for the list object itself.
    std::string path;

    friend bool operator==(const ScreenplaySceneListDecodingError&,
                           const ScreenplaySceneListDecodingError&) = default;
};

// One page of scenes for the scene picker.
struct BoundedScriptScenePage {
    std::vector<ScriptScene> scenes{};
    // All scenes for plain and nearby pages; all matching scenes for search pages.
    std::int64_t totalCount = 0;
    // Index, within those totalCount scenes, of the first scene on the page.
    std::int64_t offset = 0;

    bool hasPrevious() const { return offset > 0; }
    bool hasNext() const { return offset + static_cast<std::int64_t>(scenes.size()) < totalCount; }

    friend bool operator==(const BoundedScriptScenePage&, const BoundedScriptScenePage&) = default;
};

struct ScreenplaySceneList {
    static constexpr std::int64_t maximumScenePickerRows = 100;

    // The verdict on a slate scene text.
    class Validation {
    public:
        enum class Case : std::uint8_t { matched, empty, notInScript };

        static Validation matched(ScriptScene scene) { return Validation(Case::matched, std::move(scene)); }
        static Validation empty() { return Validation(Case::empty, std::nullopt); }
        static Validation notInScript() { return Validation(Case::notInScript, std::nullopt); }

        Case validationCase() const { return case_; }
        // The matched scene; none for the other cases.
        const std::optional<ScriptScene>& scene() const { return scene_; }

        friend bool operator==(const Validation&, const Validation&) = default;

    private:
        Validation(Case validationCase, std::optional<ScriptScene> scene)
            : case_(validationCase), scene_(std::move(scene)) {}
        Case case_;
        std::optional<ScriptScene> scene_;
    };

    std::vector<ScriptScene> scenes{};
    // The script's unique character names, upper case, in order of first appearance.
    std::vector<std::string> characters{};
    // The last path component of the imported file.
    std::optional<std::string> sourceFilename{};
    std::optional<QMUUID> selectedSceneID{};
    ScriptImportFormat sourceFormat = ScriptImportFormat::finalDraft;
    ScriptImportDiagnostics diagnostics{};
    // Stored members this value does not model, exactly as read: the compact JSON text of an object
    // (members sorted by name). Text that is not an object is written as no members.
    std::string otherMembers = "{}";

    ScreenplaySceneList() = default;
    ScreenplaySceneList(std::vector<ScriptScene> scenes_, std::vector<std::string> characters_,
                        std::optional<std::string> sourceFilename_, std::optional<QMUUID> selectedSceneID_,
                        ScriptImportFormat sourceFormat_, ScriptImportDiagnostics diagnostics_ = {})
        : scenes(std::move(scenes_)), characters(std::move(characters_)),
          sourceFilename(std::move(sourceFilename_)), selectedSceneID(selectedSceneID_),
          sourceFormat(sourceFormat_), diagnostics(std::move(diagnostics_)) {}

    // Every scene whose number, heading or one of whose characters contains the trimmed query;
    // all scenes for an empty query. Unbounded: the picker uses the page operations. (Named apart
    // from the scenes member, which C++ cannot overload with a function.)
    std::vector<ScriptScene> scenesMatching(std::string_view matching) const;
    // At most min(limit, 100) scenes from the offset; an offset at or past the end gives the last page.
    BoundedScriptScenePage scenePage(std::int64_t startingAt,
                                     std::int64_t limit = maximumScenePickerRows) const;
    // The page centred on the scene with the id; the first page when there is none.
    BoundedScriptScenePage nearbyScenePage(const std::optional<QMUUID>& around,
                                           std::int64_t limit = maximumScenePickerRows) const;
    // A page of the scenes that contain the query; an offset past the last match gives the last page.
    BoundedScriptScenePage sceneSearchPage(std::string_view matching, std::int64_t startingAt = 0,
                                           std::int64_t limit = maximumScenePickerRows) const;
    // The first scene whose trimmed number equals the trimmed text, ignoring case and diacritics.
    std::optional<ScriptScene> exactScene(std::string_view number) const;
    // The selected scene first, then an exact number match.
    Validation validation(std::string_view text) const;
    // Whether the scene is the one a slate scene text names: its number equals the text, or it has
    // no number and the text is empty (both trimmed).
    static bool scene(const ScriptScene& candidate, std::string_view matches);

    friend bool operator==(const ScreenplaySceneList&, const ScreenplaySceneList&) = default;

private:
    static std::int64_t clampedScenePickerLimit(std::int64_t limit);
    // The containment test with an already trimmed, folded, non-empty query.
    static bool sceneContains(const ScriptScene& candidate, std::string_view foldedQuery);
};
