#pragma once
// White space and trimming. Callers keep different definitions of white space on purpose (a file
// format's ASCII blanks, Unicode white space, white space that does not end a line), so each set
// has its own clearly named predicate and trim. Trims return a view into the given text and never
// allocate; over UTF-8 they stop at the first ill-formed byte from either end, so such bytes stay.
// Pure functions; any thread.

#include <string_view>

// Space, tab, line feed, vertical tab, form feed and carriage return (the C locale's isspace).
constexpr bool QMTextIsASCIIWhitespace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The Unicode White_Space property: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to
// U+200A, U+2028, U+2029, U+202F, U+205F and U+3000 (also general category Z with the controls
// U+0009 to U+000D and U+0085).
bool QMTextIsUnicodeWhitespace(char32_t scalar);

// The white space that ends a line: U+000A to U+000D, U+0085, U+2028 and U+2029.
bool QMTextIsUnicodeLineBreak(char32_t scalar);

// White space that does not end a line: the space separators (general category Zs) and the tab.
bool QMTextIsUnicodeSpaceOrTab(char32_t scalar);

// Without ASCII white space at both ends, or at the start only.
std::string_view QMTextTrimASCIIWhitespace(std::string_view text);
std::string_view QMTextTrimLeadingASCIIWhitespace(std::string_view text);

// Without any of the given bytes at both ends, for formats that name their own blanks.
std::string_view QMTextTrimBytes(std::string_view text, std::string_view bytes);

// UTF-8 text without Unicode white space (QMTextIsUnicodeWhitespace) at both ends.
std::string_view QMTextTrimUnicodeWhitespace(std::string_view text);

// UTF-8 text without space separators and tabs (QMTextIsUnicodeSpaceOrTab) at both ends; line
// breaks stay.
std::string_view QMTextTrimUnicodeSpacesAndTabs(std::string_view text);
