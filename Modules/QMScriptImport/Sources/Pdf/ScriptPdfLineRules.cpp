// Which lines of a screenplay can be headings, which are page furniture, and when a heading only
// repeats the scene before it.

#include "Csv/ScriptCsvText.h"

#include <QMScriptImport/ScriptPdfParser.h>
#include <QMText/QMUTF8.h>
#include <map>
#include <set>

namespace {

template <class Visit> void forEachScalar(std::string_view text, Visit visit) {
    for (std::size_t offset = 0; offset < text.size();) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
        visit(decoded.scalar, text.substr(offset, decoded.length));
        offset += decoded.length;
    }
}

} // namespace

const std::array<std::string_view, 5>& ScriptImportPDFParser::continuationMarkers() {
    static constexpr std::array<std::string_view, 5> markers{"계속", "CONT'D", "CONT\u2019D", "CONTD",
                                                             "CONTINUED"};
    return markers;
}

std::string ScriptImportPDFParser::normalizedEdgeKey(std::string_view text) {
    const std::string lowered = script_import_text::lowercased(text);
    std::string key;
    key.reserve(lowered.size());
    bool inNumberRun = false;
    forEachScalar(lowered, [&](char32_t scalar, std::string_view encoded) {
        if (script_import_text::isWhiteSpace(scalar)) {
            return;
        }
        if (script_import_text::isNumber(scalar)) {
            if (!inNumberRun) {
                key += '#';
            }
            inNumberRun = true;
            return;
        }
        inNumberRun = false;
        key.append(encoded);
    });
    return key;
}

bool ScriptImportPDFParser::isHeadingCandidate(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::int64_t characters = 0;
    script_import_text::ClusterWalker walker(text);
    while (walker.next()) {
        if (++characters > maximumHeadingLineLength) {
            return false;
        }
    }
    bool holdsOther = false;
    forEachScalar(text, [&](char32_t scalar, std::string_view) {
        if (!script_import_text::isWhiteSpace(scalar) && !script_import_text::isNumber(scalar)) {
            holdsOther = true;
        }
    });
    return holdsOther;
}

std::vector<ScriptSourceLine>
ScriptImportPDFParser::stripRunningEdges(const std::vector<ScriptSourceLine>& lines, std::int64_t pageCount) {
    if (pageCount < runningEdgeRepeatThreshold || lines.empty()) {
        return lines;
    }
    // Line positions grouped by page, pages in order of appearance.
    std::map<std::int64_t, std::vector<std::size_t>> positionsByPage;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        positionsByPage[lines[index].page].push_back(index);
    }
    std::vector<bool> isEdge(lines.size(), false);
    std::vector<std::string> keys(lines.size());
    std::map<std::string, std::set<std::int64_t>> pagesByKey;
    for (const auto& [page, positions] : positionsByPage) {
        const std::size_t count = positions.size();
        for (std::size_t slot = 0; slot < count; ++slot) {
            const bool header = slot < static_cast<std::size_t>(runningHeaderWindow);
            const bool footer = slot + static_cast<std::size_t>(runningFooterWindow) >= count;
            if (!header && !footer) {
                continue;
            }
            const std::size_t index = positions[slot];
            isEdge[index] = true;
            keys[index] = normalizedEdgeKey(lines[index].text);
            pagesByKey[keys[index]].insert(page);
        }
    }
    std::vector<ScriptSourceLine> kept;
    kept.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (isEdge[index] &&
            static_cast<std::int64_t>(pagesByKey[keys[index]].size()) >= runningEdgeRepeatThreshold) {
            continue;
        }
        kept.push_back(lines[index]);
    }
    return kept;
}

bool ScriptImportPDFParser::isContinuation(const ScriptScene* previous,
                                           const std::optional<std::string>& number, std::string_view slug) {
    if (previous == nullptr || !number || !previous->number) {
        return false;
    }
    if (script_import_text::looseKey(*number) != script_import_text::looseKey(*previous->number)) {
        return false;
    }
    const std::string_view heading = script_import_text::trimmed(slug);
    if (heading.empty()) {
        return true;
    }
    const std::string headingKey = script_import_text::looseKey(heading);
    for (const std::string_view marker : continuationMarkers()) {
        if (headingKey.find(script_import_text::looseKey(marker)) != std::string::npos) {
            return true;
        }
    }
    return false;
}
