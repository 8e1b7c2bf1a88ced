// Search, paging and slate validation of a scene list. Linear scans without an index: a list holds
// at most 20,000 scenes and a page copies at most 100 of them.
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMSettings/SceneList/ScriptSceneText.h>
#include <algorithm>

namespace {

using script_scene_text::trimmed;

std::int64_t count(const std::vector<ScriptScene>& scenes) {
    return static_cast<std::int64_t>(scenes.size());
}

BoundedScriptScenePage emptyPage(std::int64_t totalCount, std::int64_t offset) {
    return BoundedScriptScenePage{{}, totalCount, offset};
}

} // namespace

std::int64_t ScreenplaySceneList::clampedScenePickerLimit(std::int64_t limit) {
    return std::min<std::int64_t>(std::max<std::int64_t>(limit, 0), maximumScenePickerRows);
}

bool ScreenplaySceneList::sceneContains(const ScriptScene& candidate, std::string_view foldedQuery) {
    if (candidate.number && script_scene_text::foldedContains(*candidate.number, foldedQuery)) {
        return true;
    }
    if (script_scene_text::foldedContains(candidate.slug, foldedQuery)) {
        return true;
    }
    return std::any_of(
        candidate.characters.begin(), candidate.characters.end(),
        [&](const std::string& name) { return script_scene_text::foldedContains(name, foldedQuery); });
}

std::vector<ScriptScene> ScreenplaySceneList::scenesMatching(std::string_view matching) const {
    const std::string_view query = trimmed(matching);
    if (query.empty()) {
        return scenes;
    }
    const std::string folded = script_scene_text::folded(query);
    std::vector<ScriptScene> result;
    for (const ScriptScene& candidate : scenes) {
        if (sceneContains(candidate, folded)) {
            result.push_back(candidate);
        }
    }
    return result;
}

BoundedScriptScenePage ScreenplaySceneList::scenePage(std::int64_t startingAt, std::int64_t limit) const {
    const std::int64_t n = count(scenes);
    if (n == 0 || limit < 1) {
        return emptyPage(n, 0);
    }
    const std::int64_t pageSize = clampedScenePickerLimit(limit);
    const std::int64_t start =
        startingAt < n ? std::max<std::int64_t>(startingAt, 0) : ((n - 1) / pageSize) * pageSize;
    const std::int64_t end = std::min(start + pageSize, n);
    BoundedScriptScenePage page{{}, n, start};
    page.scenes.assign(scenes.begin() + start, scenes.begin() + end);
    return page;
}

BoundedScriptScenePage ScreenplaySceneList::nearbyScenePage(const std::optional<QMUUID>& around,
                                                            std::int64_t limit) const {
    const std::int64_t n = count(scenes);
    if (n == 0 || limit < 1) {
        return emptyPage(n, 0);
    }
    const std::int64_t pageSize = clampedScenePickerLimit(limit);
    if (around) {
        const auto found = std::find_if(scenes.begin(), scenes.end(), [&](const ScriptScene& candidate) {
            return candidate.id == *around;
        });
        if (found != scenes.end()) {
            const std::int64_t index = found - scenes.begin();
            const std::int64_t start = std::min(std::max<std::int64_t>(0, n - pageSize),
                                                std::max<std::int64_t>(0, index - pageSize / 2));
            return scenePage(start, pageSize);
        }
    }
    return scenePage(0, pageSize);
}

BoundedScriptScenePage ScreenplaySceneList::sceneSearchPage(std::string_view matching,
                                                            std::int64_t startingAt,
                                                            std::int64_t limit) const {
    const std::string_view query = trimmed(matching);
    if (query.empty()) {
        return scenePage(startingAt, limit);
    }
    const std::string folded = script_scene_text::folded(query);
    const std::int64_t start = std::max<std::int64_t>(startingAt, 0);
    const std::int64_t pageSize = clampedScenePickerLimit(limit);
    BoundedScriptScenePage page{{}, 0, start};
    std::int64_t matches = 0;
    // Every scene is visited so that the match count is complete; only the page's scenes are kept.
    for (const ScriptScene& candidate : scenes) {
        if (!sceneContains(candidate, folded)) {
            continue;
        }
        if (matches >= start && count(page.scenes) < pageSize) {
            page.scenes.push_back(candidate);
        }
        ++matches;
    }
    page.totalCount = matches;
    if (!page.scenes.empty()) {
        return page;
    }
    if (matches > 0 && pageSize >= 1 && startingAt >= matches) {
        return sceneSearchPage(query, ((matches - 1) / pageSize) * pageSize, pageSize);
    }
    if (matches > 0 && startingAt >= matches) {
        page.offset = matches - 1;
    }
    return page;
}

std::optional<ScriptScene> ScreenplaySceneList::exactScene(std::string_view number) const {
    const std::string_view text = trimmed(number);
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string folded = script_scene_text::folded(text);
    for (const ScriptScene& candidate : scenes) {
        if (candidate.number && script_scene_text::folded(trimmed(*candidate.number)) == folded) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool ScreenplaySceneList::scene(const ScriptScene& candidate, std::string_view matches) {
    const std::string_view text = trimmed(matches);
    if (candidate.number) {
        return script_scene_text::looselyEqual(trimmed(*candidate.number), text);
    }
    return text.empty();
}

ScreenplaySceneList::Validation ScreenplaySceneList::validation(std::string_view text) const {
    if (selectedSceneID) {
        const auto selected = std::find_if(scenes.begin(), scenes.end(), [&](const ScriptScene& candidate) {
            return candidate.id == *selectedSceneID;
        });
        if (selected != scenes.end() && scene(*selected, text)) {
            return Validation::matched(*selected);
        }
    }
    if (trimmed(text).empty()) {
        return Validation::empty();
    }
    if (auto found = exactScene(text)) {
        return Validation::matched(std::move(*found));
    }
    return Validation::notInScript();
}
