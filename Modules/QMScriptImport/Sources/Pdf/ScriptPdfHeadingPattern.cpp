// The three scene heading styles of screenplays, as ICU regular expressions compiled once.

#include "Csv/ScriptCsvText.h"

#include <QMScriptImport/ScriptPdfParser.h>
#include <QMText/QMUTF8.h>
#include <memory>
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

using Pattern = ScriptImportPDFParser::HeadingPattern;

// Capture group 1 is the scene number and group 2 the heading text in every expression.
const char* expression(Pattern pattern) {
    switch (pattern) {
    case Pattern::prefixed:
        return R"(^\s*(?:S\s*#|SCENE\s*#?|#|씬|장면|신)\s*([0-9]+(?:[0-9A-Za-z\-]|\.(?=[0-9A-Za-z]))*)\s*[\.\)\:]?\s*(.*)$)";
    case Pattern::numbered:
        return R"(^\s*([0-9]+(?:[-‑–][0-9]+)?[A-Za-z]?)\s*[\.\)]\s+(\S.*)$)";
    case Pattern::interiorExterior:
        return R"(^\s*(?:([0-9](?:[0-9A-Za-z\-]|\.(?=[0-9A-Za-z]))*)\s+)?((?:INT\.?/EXT|INT/EXT|I/E|INT|EXT)[\.\s/].*)$)";
    }
    return "";
}

std::unique_ptr<icu::RegexPattern> compile(Pattern pattern) {
    const std::uint32_t flags =
        pattern == Pattern::numbered ? 0U : static_cast<std::uint32_t>(UREGEX_CASE_INSENSITIVE);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(expression(pattern)), flags, parseError, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return compiled;
}

// Compiled once per process; only read afterwards (a pattern may be shared across threads, each
// match uses its own matcher).
const icu::RegexPattern* compiled(Pattern pattern) {
    static const std::array<std::unique_ptr<icu::RegexPattern>, 3> patterns = [] {
        return std::array<std::unique_ptr<icu::RegexPattern>, 3>{
            compile(Pattern::prefixed), compile(Pattern::numbered), compile(Pattern::interiorExterior)};
    }();
    return patterns[static_cast<std::size_t>(pattern)].get();
}

std::optional<std::string> group(icu::RegexMatcher& matcher, std::int32_t index) {
    UErrorCode status = U_ZERO_ERROR;
    if (matcher.start(index, status) < 0 || U_FAILURE(status)) {
        return std::nullopt;
    }
    const icu::UnicodeString captured = matcher.group(index, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string text;
    captured.toUTF8String(text);
    return std::string(script_import_text::trimmed(text));
}

bool holdsLetter(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
        if (decoded.isValid() && script_import_text::isLetter(decoded.scalar)) {
            return true;
        }
        offset += decoded.length;
    }
    return false;
}

} // namespace

std::string_view ScriptImportPDFParser::displayName(HeadingPattern pattern) {
    switch (pattern) {
    case HeadingPattern::prefixed:
        return "S#N";
    case HeadingPattern::numbered:
        return "N.";
    case HeadingPattern::interiorExterior:
        return "INT./EXT.";
    }
    return "";
}

std::optional<ScriptImportPDFParser::HeadingMatch> ScriptImportPDFParser::match(HeadingPattern pattern,
                                                                                std::string_view line) {
    const icu::RegexPattern* regex = compiled(pattern);
    if (regex == nullptr) {
        return std::nullopt;
    }
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(line.data(), static_cast<std::int32_t>(line.size())));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) {
        return std::nullopt;
    }
    HeadingMatch found;
    found.number = group(*matcher, 1);
    if (found.number && found.number->empty()) {
        found.number.reset();
    }
    found.heading = group(*matcher, 2).value_or(std::string());
    if (pattern == HeadingPattern::numbered && !holdsLetter(found.heading)) {
        return std::nullopt;
    }
    return found;
}
