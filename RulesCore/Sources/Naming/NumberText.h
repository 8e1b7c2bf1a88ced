#pragma once
// Numbers as the names write them: zero-padded decimals, bijective base-26 letters, and the slate
// counter rendering that chooses between the two.

#include "Naming/Writer.h"

#include <cstdint>

namespace qm_core_detail::naming_rules {

// Widths are capped so that one call can never ask for an unbounded run of zeros.
inline constexpr std::int64_t kMaximumPaddedWidth = 100000;
// "ZZZZ", the largest shot letters a bump produces.
inline constexpr std::int64_t kMaximumShotLetterValue = 475254;

inline std::int64_t clampWidth(std::int64_t width) {
    return width < 1 ? 1 : (width > kMaximumPaddedWidth ? kMaximumPaddedWidth : width);
}

// The low 32 bits as a signed number, "-" first when negative, zero-filled after the sign so that
// sign and digits take at least the width.
void writePadded(Writer& writer, std::int64_t value, std::int64_t width);

// The same with the whole 64-bit value: slate bumps keep numbers past 2147483647 as they are.
void writePaddedWide(Writer& writer, std::int64_t value, std::int64_t width);

// Bijective base 26 ("A" 1, "Z" 26, "AA" 27); values below 1 are written as "A".
void writeLetters(Writer& writer, std::int64_t value);

// The counter rendering of a value with a format code and a default format code.
void writeCounter(Writer& writer, std::int64_t value, std::int64_t format, std::int64_t defaultFormat);

// Bijective base-26 value of upper- or lower-case ASCII letters; false past the signed 64-bit range.
bool letterValue(const std::uint8_t* letters, std::size_t length, std::int64_t& value);

// a + b, or false when the sum leaves the signed 64-bit range.
inline bool checkedAdd(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    return !__builtin_add_overflow(a, b, &sum);
}

} // namespace qm_core_detail::naming_rules
