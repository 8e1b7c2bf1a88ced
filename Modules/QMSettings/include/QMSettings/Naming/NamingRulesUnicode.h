#pragma once
// The Unicode text steps the naming bridge takes before it hands bytes to the rules core: UTF-8
// decoding and repair, extended grapheme clusters, canonical composition (NFC), case mapping,
// diacritic stripping and the two white-space trims. Tables come from NamingRulesUnicodeTables.inc.
//
// Texts are UTF-8. Where a step must decode, a byte that does not start a well-formed sequence is
// read as U+FFFD (each maximal ill-formed subpart once), so every result of nfc(), the case
// mappings and foldedForComparison() is well-formed UTF-8; segmentation and the trims keep such
// bytes as they are. Also used by script import. Pure functions; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace naming_unicode {

// One scalar read from UTF-8 at an offset: its value and how many bytes it took. An ill-formed
// sequence reads as U+FFFD with valid = false, its length the maximal ill-formed subpart (at least 1).
struct DecodedScalar {
    char32_t scalar = 0;
    std::size_t length = 0;
    bool valid = false;
};
DecodedScalar decodeScalar(std::string_view text, std::size_t offset);

bool isValidUTF8(std::string_view text);
// The text with every ill-formed subpart replaced by U+FFFD.
std::string repairedUTF8(std::string_view text);
void appendUTF8(std::string& out, char32_t scalar);

// The byte length of each extended grapheme cluster, in order; they add up to text.size(). A byte
// that is not well-formed UTF-8 is a cluster of its own.
std::vector<std::size_t> graphemeClusterLengths(std::string_view text);

// Canonical composition (Unicode normalisation form C).
std::string nfc(std::string_view text);
// Full, locale-independent case mappings, scalar by scalar (no normalisation afterwards).
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// Case folded, then canonically decomposed with every nonspacing mark removed, then composed:
// two texts that differ only in letter case or diacritics fold to the same text.
std::string foldedForComparison(std::string_view text);

// Space separators (general category Zs) and the tab.
bool isWhiteSpace(char32_t scalar);
// White space plus the line breaks U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isWhiteSpaceOrNewline(char32_t scalar);
std::string_view trimmingWhiteSpace(std::string_view text);
std::string_view trimmingWhiteSpaceAndNewlines(std::string_view text);

} // namespace naming_unicode
