#pragma once
// ASCII character classes for the fixed-shape names the rules read (reels, clip names, labels);
// locale-free, so a byte outside ASCII is never a letter or a digit.

#include <cstdint>

namespace qm_core_detail {

inline bool isAsciiDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

inline bool isAsciiUpper(std::uint8_t byte) {
    return byte >= 'A' && byte <= 'Z';
}

inline bool isAsciiUpperOrDigit(std::uint8_t byte) {
    return isAsciiUpper(byte) || isAsciiDigit(byte);
}

} // namespace qm_core_detail
