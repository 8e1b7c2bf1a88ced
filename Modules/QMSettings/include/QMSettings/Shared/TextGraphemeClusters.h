#pragma once
// Characters of settings texts as the operator sees them: extended grapheme clusters (Unicode
// text segmentation, on the module's shared Unicode tables), walked over UTF-8. Bytes that are not
// well-formed UTF-8 stand alone (each maximal ill-formed subpart one character) and decode as U+FFFD.
// Also used by script import. Pure functions; any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text_grapheme_clusters {

struct Character {
    // Where the character's bytes lie in the text.
    std::size_t byteOffset = 0;
    std::size_t byteLength = 0;
    // Its scalars, ill-formed bytes as U+FFFD.
    std::vector<char32_t> scalars;
};

// The characters of the text, in order.
std::vector<Character> characters(std::string_view text);

// Whether the scalar has a Unicode numeric type (the decimal digits among many others).
bool isNumeric(char32_t scalar);

// Whether the text is well-formed UTF-8 (no surrogates, nothing above U+10FFFF, shortest forms).
bool isWellFormedUTF8(std::string_view text);

// The UTF-8 bytes of one scalar.
void appendUTF8(std::string& out, char32_t scalar);

} // namespace text_grapheme_clusters
