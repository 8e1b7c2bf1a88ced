#pragma once
// The text rules shared by the look-file readers and writers: splitting at Unicode white space (the
// naming rules' white space or newline, which naming_unicode::trimmingWhiteSpaceAndNewlines trims),
// whole-text number reading in the C locale's syntax, decimal integers and the mix-amount number
// form. Texts are UTF-8.
// Internal to the module; pure functions, any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace look_file_text {

// The items between runs of white space; separators at either end give no empty item.
std::vector<std::string_view> splitOnWhitespace(std::string_view text);

// The items between runs of the space character only; empty items are dropped.
std::vector<std::string_view> splitOnSpaces(std::string_view text);

// The whole text read as one floating-point number: optional sign, decimal digits with optional
// fraction and exponent, hexadecimal floating point, or the words for infinity and NaN. White
// space or anything left over refuses the text. Independent of the process locale.
std::optional<double> wholeDouble(std::string_view text);

// The whole text read as a decimal integer with an optional sign; none when it does not fit.
std::optional<std::int64_t> wholeDecimalInteger(std::string_view text);

// A mix amount as the look files write it: brought into 0...1 (not finite reads as 1, -0 as 0),
// then as printf's "%.17g" writes it in the C locale.
std::string formattedMixAmount(double value);

} // namespace look_file_text
