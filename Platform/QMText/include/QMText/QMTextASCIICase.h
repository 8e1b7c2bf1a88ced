#pragma once
// Locale-free ASCII case, for keywords, prefixes and file extensions that are plain ASCII: only
// 'A' to 'Z' change, every other byte (UTF-8 included) compares as it is. Full Unicode case
// mapping belongs to the modules that hold the Unicode tables. Pure functions; any thread.

#include <string_view>

constexpr char QMTextASCIILowercased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool QMTextEqualsIgnoringASCIICase(std::string_view a, std::string_view b);
bool QMTextStartsWithIgnoringASCIICase(std::string_view text, std::string_view prefix);
bool QMTextContainsIgnoringASCIICase(std::string_view text, std::string_view needle);
