#pragma once
// The "valid text" rule that names and snapshot values must follow, on the shared strict decoder.

#include "Shared/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

// Strict UTF-8 with no code point below U+0020, no U+007F, no U+2028 and no U+2029.
inline bool isValidText(const std::uint8_t* bytes, std::size_t length) {
    std::size_t offset = 0;
    while (offset < length) {
        const Utf8Scalar scalar = decodeUtf8Scalar(bytes, length, offset);
        if (scalar.length == 0 || scalar.value < 0x20 || scalar.value == 0x7F || scalar.value == 0x2028 ||
            scalar.value == 0x2029) {
            return false;
        }
        offset += scalar.length;
    }
    return true;
}

} // namespace qm_core_detail::naming_rules
