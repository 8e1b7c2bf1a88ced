#pragma once
// The character classes the reel rules of clip metadata use, over UTF-8 text. A character is one
// scalar together with the marks and joiners that continue it; it is classified by its first scalar.
// A letter is a Unicode letter (general category L); a number character has a Unicode numeric type.
// Bytes that are not valid UTF-8 count as one character each, neither letter nor number.
// Internal to the module; pure functions, any thread.

#include <cstddef>
#include <string_view>

namespace clip_metadata_characters {

bool isLetter(char32_t scalar);
bool isNumber(char32_t scalar);

struct Run {
    std::size_t byteLength = 0;
    std::size_t characterCount = 0;
};

// The longest prefix made only of letters.
Run leadingLetters(std::string_view text);
// The longest run of number characters starting at byteOffset.
Run numberRun(std::string_view text, std::size_t byteOffset);
// Whether byteOffset falls between two characters (0 and the end always do).
bool isCharacterBoundary(std::string_view text, std::size_t byteOffset);

} // namespace clip_metadata_characters
