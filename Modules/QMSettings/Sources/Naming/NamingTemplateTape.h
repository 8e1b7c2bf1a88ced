#pragma once
// The brace tape of template text: one byte per UTF-8 byte, 1 for the byte of a grapheme cluster
// that is exactly "{", 2 for one that is exactly "}", 0 otherwise. It lets the rules core see braces
// without decoding the text. Internal to the module; pure function, any thread.

#include <cstdint>
#include <string_view>
#include <vector>

std::vector<std::uint8_t> namingTemplateBraceTape(std::string_view text);
