#pragma once
// Strict UTF-8 as Unicode defines it: shortest forms only, no surrogate code points, nothing above
// U+10FFFF, no truncated sequences. The one decoder and encoder every reader and writer of text uses.
// Nothing here allocates except the functions that return or append to a std::string, and nothing
// reads outside the given text. Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Why the bytes at an offset are not a well-formed sequence.
enum class QMUTF8Error : std::uint8_t {
    none,
    unexpectedContinuation, // 0x80 to 0xBF where a character should start
    overlong,               // C0, C1, E0 80..9F, F0 80..8F: a shorter form of the same value exists
    surrogate,              // ED A0..BF: U+D800 to U+DFFF
    beyondUnicode,          // F4 90..BF, F5 to F7: above U+10FFFF
    invalidByte,            // F8 to FF: never part of UTF-8
    missingContinuation,    // a byte that is not a continuation came before the sequence was complete
    truncated,              // the text ends inside the sequence
};

struct QMUTF8Decoded {
    // The scalar; U+FFFD when the bytes are ill-formed.
    char32_t scalar = 0;
    // The bytes read: the whole sequence, or when ill-formed its maximal ill-formed subpart (the
    // longest start of a sequence that could have been completed, at least one byte). Stepping by
    // it replaces each such subpart once, as Unicode recommends.
    std::size_t length = 0;
    QMUTF8Error error = QMUTF8Error::none;

    bool isValid() const { return error == QMUTF8Error::none; }
    friend bool operator==(const QMUTF8Decoded&, const QMUTF8Decoded&) = default;
};

inline constexpr char32_t QMUTF8ReplacementCharacter = 0xFFFD;

// The sequence that starts at the offset. At or past the end of the text: U+FFFD, length 0,
// QMUTF8Error::truncated.
QMUTF8Decoded QMUTF8DecodeNext(std::string_view text, std::size_t offset);

// The length in bytes of the longest well-formed prefix of the text.
std::size_t QMUTF8ValidPrefixLength(std::string_view text);

inline bool QMUTF8IsValid(std::string_view text) {
    return QMUTF8ValidPrefixLength(text) == text.size();
}

// Whether the value is a Unicode scalar: at most U+10FFFF and not a surrogate.
constexpr bool QMUTF8IsScalar(char32_t value) {
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Appends the UTF-8 bytes of the scalar; a value that is not a scalar appends U+FFFD.
void QMUTF8Append(std::string& out, char32_t scalar);

// The text with each maximal ill-formed subpart replaced by U+FFFD (the text itself when valid).
std::string QMUTF8Repaired(std::string_view text);

// The text for a diagnostic: well-formed parts as they are, every other byte as "\xNN"
// (upper-case hexadecimal).
std::string QMUTF8EscapedForDiagnostics(std::string_view text);
