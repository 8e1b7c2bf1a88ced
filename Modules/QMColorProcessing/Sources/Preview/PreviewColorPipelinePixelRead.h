#pragma once
// Reading single Y'CbCr and BGRA pixels out of packed and bi-planar frame memory, with bounds
// checks against the buffer's bytes: a read that would leave the memory gives none.
// Shared by the preview sampling and the spot meter. Pure functions; any thread.

#include <QMMedia/Packed/V210PackedSamples.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace preview_pixel_read {

// Code values held as floats, as the decoders take them.
struct YCbCrCodes {
    float y = 0;
    float cb = 0;
    float cr = 0;
};

inline bool holds(std::span<const std::byte> bytes, std::size_t offset, std::size_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

inline std::uint16_t littleEndian16(const std::byte* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(p[0]) |
                                      (static_cast<std::uint16_t>(p[1]) << 8));
}

// Pixel x of a '2vuy' row (Cb Y0 Cr Y1 per pair of pixels) starting at rowStart.
inline std::optional<YCbCrCodes> read2vuy(std::span<const std::byte> bytes, std::size_t rowStart,
                                          std::size_t x) {
    const std::size_t offset = rowStart + (x / 2) * 4;
    if (!holds(bytes, offset, 4)) {
        return std::nullopt;
    }
    const QMYCbCrPair pair = V210UnpackUYVYPair(bytes.subspan(offset).first<4>());
    return YCbCrCodes{static_cast<float>(x % 2 == 0 ? pair.y0 : pair.y1), static_cast<float>(pair.cb),
                      static_cast<float>(pair.cr)};
}

// Pixel x of a 'v210' row: pixel k of its six-pixel group takes Yk and the chroma of its pair
// (k / 2).
inline std::optional<YCbCrCodes> readV210(std::span<const std::byte> bytes, std::size_t rowStart,
                                          std::size_t x) {
    const std::size_t offset = rowStart + (x / kV210PixelsPerGroup) * kV210BytesPerGroup;
    if (!holds(bytes, offset, kV210BytesPerGroup)) {
        return std::nullopt;
    }
    const auto pairs = V210UnpackGroup(bytes.subspan(offset).first<kV210BytesPerGroup>());
    const QMYCbCrPair& pair = pairs[(x % kV210PixelsPerGroup) / 2];
    return YCbCrCodes{static_cast<float>(x % 2 == 0 ? pair.y0 : pair.y1), static_cast<float>(pair.cb),
                      static_cast<float>(pair.cr)};
}

} // namespace preview_pixel_read
