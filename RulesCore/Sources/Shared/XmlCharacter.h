#pragma once
// The characters an XML 1.0 document may carry; the rest are dropped from text written into XML.

#include <cstdint>

namespace qm_core_detail {

inline bool isXmlCharacter(std::uint32_t scalar) {
    return scalar == 0x09 || scalar == 0x0A || scalar == 0x0D || (scalar >= 0x20 && scalar <= 0xD7FF) ||
           (scalar >= 0xE000 && scalar <= 0xFFFD) || (scalar >= 0x10000 && scalar <= 0x10FFFF);
}

} // namespace qm_core_detail
