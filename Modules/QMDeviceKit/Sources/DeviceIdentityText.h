#pragma once
// Text steps shared by the identity rules: UTF-8 aware trimming, splitting, case handling and the
// strict decimal parse. Pure functions; any thread.
//
// Texts are UTF-8. A byte that does not start a valid sequence counts as one character that is
// neither white space nor a letter, and is copied through unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DeviceIdentityText {

// Unicode White_Space: the space separators, tab, line feed, vertical tab, form feed, carriage
// return, next line, and the line and paragraph separators.
bool isWhiteSpace(char32_t codePoint);

// Leading and trailing white space removed.
std::string_view trimmed(std::string_view text);

// Split at every separator byte, keeping empty pieces (so "a::b:" gives "a", "", "b", "").
std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator);

// Split at white space, dropping empty pieces.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text);

// Full Unicode lower-case mapping, independent of the locale.
std::string lowercased(std::string_view text);

// True when text begins with the ASCII prefix, ignoring ASCII case. Only ASCII letters lower-case to
// the letters of the prefixes these rules test, so this is the same as lower-casing text first.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view asciiPrefix);
bool equalsIgnoringCase(std::string_view text, std::string_view asciiText);

// The start of the last occurrence of the ASCII needle, ignoring ASCII case; none when absent.
std::optional<std::size_t> lastOccurrenceIgnoringCase(std::string_view text, std::string_view asciiNeedle);

// An optional "+" or "-", then one or more ASCII digits and nothing else; none on overflow of the
// signed 64-bit range.
std::optional<std::int64_t> parseDecimalInt64(std::string_view text);

// Hexadecimal digits only (0-9, a-f, A-F), and at least one.
bool isHex(std::string_view text);

} // namespace DeviceIdentityText
