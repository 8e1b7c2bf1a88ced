#pragma once
// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogate code points, nothing
// above U+10FFFF, no truncated sequences. Stored text (JSON documents, user-defaults keys) must
// be well-formed; bytes that are not are refused by the writers rather than changed.
// Pure functions; any thread.

#include <cstddef>
#include <string>
#include <string_view>

// The length in bytes of the longest well-formed prefix of the text.
std::size_t QMUTF8ValidPrefixLength(std::string_view text);

inline bool QMUTF8IsValid(std::string_view text) {
    return QMUTF8ValidPrefixLength(text) == text.size();
}

// The text for a diagnostic: well-formed parts as they are, every other byte as "\xNN"
// (upper-case hexadecimal).
std::string QMUTF8EscapedForDiagnostics(std::string_view text);
