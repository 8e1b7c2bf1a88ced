#pragma once
// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF, nothing cut short.
// The decoder never reads past the given length.

#include <cstddef>
#include <cstdint>

namespace qm_core_detail {

struct Utf8Scalar {
    std::uint32_t value = 0;
    std::size_t length = 0; // bytes taken; 0 when the bytes at the offset are not valid UTF-8
};

inline Utf8Scalar decodeUtf8Scalar(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
    if (bytes == nullptr || offset >= length) {
        return {};
    }
    const std::uint8_t lead = bytes[offset];
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t count = 0;
    std::uint32_t value = 0;
    std::uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {};
    }
    if (length - offset < count) {
        return {};
    }
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint8_t next = bytes[offset + i];
        if ((next & 0xC0u) != 0x80u) {
            return {};
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, count};
}

inline bool isStrictUtf8(const std::uint8_t* bytes, std::size_t length) {
    std::size_t offset = 0;
    while (offset < length) {
        const Utf8Scalar scalar = decodeUtf8Scalar(bytes, length, offset);
        if (scalar.length == 0) {
            return false;
        }
        offset += scalar.length;
    }
    return true;
}

} // namespace qm_core_detail
