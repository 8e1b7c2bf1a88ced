#pragma once
// Strict UTF-8 over the rules core's byte views, on the platform's one decoder (QMText): shortest
// forms only, no surrogates, nothing above U+10FFFF, nothing cut short. Never reads past the length.

#include <QMText/QMUTF8.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm_core_detail {

struct Utf8Scalar {
    std::uint32_t value = 0;
    std::size_t length = 0; // bytes taken; 0 when the bytes at the offset are not valid UTF-8
};

inline std::string_view utf8View(const std::uint8_t* bytes, std::size_t length) {
    return bytes == nullptr ? std::string_view()
                            : std::string_view(reinterpret_cast<const char*>(bytes), length);
}

inline Utf8Scalar decodeUtf8Scalar(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
    const QMUTF8Decoded decoded = QMUTF8DecodeNext(utf8View(bytes, length), offset);
    if (!decoded.isValid()) {
        return {};
    }
    return {decoded.scalar, decoded.length};
}

inline bool isStrictUtf8(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr) {
        return length == 0;
    }
    return QMUTF8IsValid(utf8View(bytes, length));
}

} // namespace qm_core_detail
