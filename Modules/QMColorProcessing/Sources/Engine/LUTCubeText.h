#pragma once
// Small text helpers of the `.cube` reader: line splitting, trimming, tokens and numbers.
// Stateless; any thread.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace LUTCubeText {

// The next line of `text` from `position` (lines end at LF, CR or CR LF), skipping empty lines,
// with `position` moved past its end; absent at the end of the text. Lines are walked one at a
// time so that a large file does not cost a second index of itself.
std::optional<std::string_view> nextNonEmptyLine(std::string_view text, std::size_t& position);

// Without spaces, tabs and the other Unicode space separators (UTF-8) at both ends.
std::string_view trimmed(std::string_view text);

// Tokens separated by runs of spaces and tabs.
std::vector<std::string_view> tokens(std::string_view line);

// The token as a 32-bit float read like strtof in the POSIX locale, consuming the whole token;
// infinity and NaN are returned as read.
std::optional<float> number(std::string_view token);

// An optional sign and decimal digits within the signed 64-bit range.
std::optional<long long> integer(std::string_view token);

// ASCII letters upper-cased; keywords are plain ASCII.
std::string upperCased(std::string_view token);

} // namespace LUTCubeText
