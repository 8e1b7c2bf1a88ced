// The PDF reader's heading logic over extracted lines: text layer test, running edges, the choice
// of heading style, and the scene pass.

#include "Csv/ScriptCsvText.h"

#include <QMFoundationKit/QMUUID.h>
#include <QMScriptImport/ScriptPdfParser.h>
#include <unicode/utf8.h>

namespace {

using ParseError = ScriptImportPDFParser::ParseError;

std::int64_t nonWhiteSpaceCharacters(std::string_view text) {
    std::int64_t count = 0;
    script_import_text::ClusterWalker walker(text);
    while (const auto cluster = walker.next()) {
        if (!script_import_text::isWhiteSpace(cluster->firstScalar)) {
            ++count;
        }
    }
    return count;
}

} // namespace

QMExpected<ParsedScriptDocument, ScriptImportPDFParser::ParseError>
ScriptImportPDFParser::parse(const ScriptTextSource& source,
                             const ScriptImportCancellationCheck& isCancelled) {
    const std::int64_t pageCount = source.pageCount();
    auto read = source.lines();
    if (!read) {
        return QMUnexpected(read.error());
    }
    const std::vector<ScriptSourceLine>& lines = *read;
    const std::int64_t pages = pageCount < 1 ? 1 : pageCount;

    std::int64_t characters = 0;
    for (const ScriptSourceLine& line : lines) {
        characters += nonWhiteSpaceCharacters(line.text);
    }
    if (characters / pages < minimumCharactersPerPage) {
        return QMUnexpected(ParseError(ScriptImportError::noTextLayer()));
    }

    std::vector<ScriptSourceLine> candidates;
    for (ScriptSourceLine& line : stripRunningEdges(lines, pageCount)) {
        if (isHeadingCandidate(line.text)) {
            candidates.push_back(std::move(line));
        }
    }

    std::optional<HeadingPattern> chosen;
    std::int64_t bestMatches = 0;
    std::int64_t bestAfterBlank = 0;
    for (const HeadingPattern pattern : allHeadingPatterns()) {
        std::int64_t matches = 0;
        std::int64_t afterBlank = 0;
        for (const ScriptSourceLine& line : candidates) {
            if (match(pattern, line.text)) {
                ++matches;
                afterBlank += line.followsBlankLine ? 1 : 0;
            }
        }
        if (matches == 0) {
            continue;
        }
        if (!chosen || matches > bestMatches || (matches == bestMatches && afterBlank > bestAfterBlank)) {
            chosen = pattern;
            bestMatches = matches;
            bestAfterBlank = afterBlank;
        }
    }
    if (!chosen) {
        return QMUnexpected(ParseError(ScriptImportError::noSceneHeadings()));
    }

    std::vector<ScriptScene> scenes;
    for (const ScriptSourceLine& line : candidates) {
        if (qm_script_import::isCancelled(isCancelled)) {
            return QMUnexpected(ParseError(ScriptImportCancelled{}));
        }
        auto found = match(*chosen, line.text);
        if (!found) {
            continue;
        }
        if (isContinuation(scenes.empty() ? nullptr : &scenes.back(), found->number, found->heading)) {
            continue;
        }
        if (static_cast<std::int64_t>(scenes.size()) >= FinalDraftSceneListParser::maximumSceneCount) {
            return QMUnexpected(ParseError(ScriptImportError::complexityLimit("too many scenes")));
        }
        ScriptScene scene;
        scene.id = QMUUID::random();
        scene.number = std::move(found->number);
        scene.slug = std::move(found->heading);
        scene.page = std::to_string(line.page);
        scenes.push_back(std::move(scene));
    }
    if (scenes.empty()) {
        return QMUnexpected(ParseError(ScriptImportError::noSceneHeadings()));
    }

    ScriptImportDiagnostics diagnostics;
    diagnostics.headingPatternName = std::string(displayName(*chosen));
    diagnostics.headingMatchCount = static_cast<std::int64_t>(scenes.size());
    diagnostics.pageCount = pageCount;
    return ParsedScriptDocument(std::move(scenes), {}, std::move(diagnostics));
}
