#pragma once
// The user texts of LUT refusals, by text key, and their printf-style formatting ("%d" and "%@"
// take the next argument in order).
// Stateless; any thread.

#include <initializer_list>
#include <string>
#include <string_view>

namespace LUTErrorText {

// The text of a "lut.error." key; the key itself when it is unknown.
std::string text(std::string_view key);

std::string formatted(std::string_view format, std::initializer_list<std::string> arguments);

} // namespace LUTErrorText
