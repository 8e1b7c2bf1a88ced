#pragma once
// The one-byte grapheme clusters a file name may not hold: controls, space and the characters file
// systems and shells treat specially.

#include <cstdint>

namespace qm_core_detail::naming_rules {

inline bool replacesInFilename(std::uint8_t byte) {
    switch (byte) {
    case ' ':
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return byte < 0x20;
    }
}

} // namespace qm_core_detail::naming_rules
