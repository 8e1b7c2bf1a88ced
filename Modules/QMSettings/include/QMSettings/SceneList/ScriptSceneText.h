#pragma once
// The text rules the scene list and script import share: trimming white space and line breaks,
// loose comparison (ignoring case and diacritics, no locale rules) and UTF-8 byte counts. Pure
// functions; any thread.

#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <string>
#include <string_view>

namespace script_scene_text {

// Leading and trailing white space and line breaks removed.
inline std::string_view trimmed(std::string_view text) {
    return naming_unicode::trimmingWhiteSpaceAndNewlines(text);
}

// The key under which texts that differ only in case or diacritics are equal.
inline std::string folded(std::string_view text) {
    return naming_unicode::foldedForComparison(text);
}

inline bool looselyEqual(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

// Whether the folded haystack contains an already folded needle.
inline bool foldedContains(std::string_view haystack, std::string_view foldedNeedle) {
    return folded(haystack).find(foldedNeedle) != std::string::npos;
}

} // namespace script_scene_text
