#pragma once
// Finds the scene headings of a screenplay delivered as a text PDF and returns one scene per
// heading: number, heading text and the page it starts on.
//
// The page text is extracted first, by the PDF library in a helper process bounded in time and
// memory (ScriptPdfTextExtraction); everything after that works on a ScriptTextSource,
// so the heading logic runs equally on lines given directly. Running headers and footers are
// removed, three heading styles are tried on the lines that can be headings (S#12 / 씬 12,
// 12. / 12), INT. / EXT.), the style that fits the document best is kept, and continued headings
// fold into the scene they continue. The input is untrusted: its size, pages, text per page, total
// text, extraction time and scenes are bounded, and the first limit hit ends the parse without a
// partial result.
//
// Stateless apart from the three compiled heading expressions, created once on first use and only
// read afterwards. Any thread; each call is synchronous on the calling thread. The cancellation
// check runs on the calling thread.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ParsedScriptDocument.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <QMScriptImport/ScriptPdfTextExtraction.h>
#include <QMScriptImport/ScriptPdfTextSource.h>
#include <QMSettings/SceneList/ScriptScene.h>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ScriptImportPDFParser {
    ScriptImportPDFParser() = delete;

    // inputTooLarge, a ScriptImportError, or cancellation.
    using ParseError = FinalDraftSceneListParser::ParseError;

    static constexpr std::int64_t maximumPageCount = 2'000;
    // UTF-8 bytes of one page's text.
    static constexpr std::int64_t maximumPageTextBytes = 262'144;
    // Characters of all page texts together.
    static constexpr std::int64_t maximumTotalCharacters = 8'000'000;
    static constexpr std::int64_t maximumHeadingLineLength = 120;
    // Average non-white-space characters per page below which the PDF has no text layer.
    static constexpr std::int64_t minimumCharactersPerPage = 20;
    // Distinct pages an edge line must repeat on to be a running header or footer.
    static constexpr std::int64_t runningEdgeRepeatThreshold = 3;
    // Lines at the top of a page that can be a running header, at the bottom a running footer.
    static constexpr std::int64_t runningHeaderWindow = 1;
    static constexpr std::int64_t runningFooterWindow = 2;

    // The texts that mark a repeated heading, in order.
    static const std::array<std::string_view, 5>& continuationMarkers();

    // The heading styles, in order of preference on a tie.
    enum class HeadingPattern : std::uint8_t { prefixed, numbered, interiorExterior };
    static constexpr std::array<HeadingPattern, 3> allHeadingPatterns() {
        return {HeadingPattern::prefixed, HeadingPattern::numbered, HeadingPattern::interiorExterior};
    }
    // "S#N", "N.", "INT./EXT.".
    static std::string_view displayName(HeadingPattern pattern);

    // What a heading line holds.
    struct HeadingMatch {
        std::optional<std::string> number;
        std::string heading;
        friend bool operator==(const HeadingMatch&, const HeadingMatch&) = default;
    };
    // The pattern's expression run once over the line: number (trimmed; none when empty) and
    // heading (trimmed). A numbered heading must hold a letter. None when the pattern does not fit,
    // or when its expression failed to compile.
    static std::optional<HeadingMatch> match(HeadingPattern pattern, std::string_view line);

    // Extracts the lines of every page of the PDF bytes, then parse(source). The extraction is
    // cancelled within one poll interval of the check turning true, and a page or a document past
    // its budget is refused as a complexity limit.
    static QMExpected<ParsedScriptDocument, ParseError>
    parse(std::span<const std::uint8_t> data, const ScriptImportCancellationCheck& isCancelled = {},
          const ScriptPdfTextExtraction& extraction = {});

    // Everything after text extraction. Diagnostics carry the pattern's display name, the number of
    // scenes read (after continuations were folded) and the source's page count.
    static QMExpected<ParsedScriptDocument, ParseError>
    parse(const ScriptTextSource& source, const ScriptImportCancellationCheck& isCancelled = {});

    // The lines without running headers and footers: the first line and the last two lines of each
    // page whose edge key stands at an edge on at least three pages. Unchanged below three pages.
    static std::vector<ScriptSourceLine> stripRunningEdges(const std::vector<ScriptSourceLine>& lines,
                                                           std::int64_t pageCount);
    // Lower-cased, without white space, every run of number characters replaced by one "#".
    static std::string normalizedEdgeKey(std::string_view text);
    // Non-empty, at most 120 characters, and holding a character that is neither white space nor
    // a number.
    static bool isHeadingCandidate(std::string_view text);
    // Whether a heading repeats the previous scene: same number (ignoring case and diacritics) and
    // an empty heading or one holding a continuation marker.
    static bool isContinuation(const ScriptScene* previous, const std::optional<std::string>& number,
                               std::string_view slug);
};
