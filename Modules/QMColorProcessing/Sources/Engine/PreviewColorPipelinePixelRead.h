#pragma once
// Reading single Y'CbCr and BGRA pixels out of packed and bi-planar frame memory, with bounds
// checks against the buffer's bytes: a read that would leave the memory gives none.
// Shared by the preview sampling and the spot meter. Pure functions; any thread.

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

inline std::uint32_t littleEndian32(const std::byte* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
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
    const std::byte* pair = bytes.data() + offset;
    return YCbCrCodes{static_cast<float>(pair[x % 2 == 0 ? 1 : 3]), static_cast<float>(pair[0]),
                      static_cast<float>(pair[2])};
}

// Pixel x of a 'v210' row: six pixels in four little-endian words, each holding three 10-bit
// samples at bits 0, 10 and 20, in the order Cb0 Y0 Cr0 | Y1 Cb2 Y2 | Cr2 Y3 Cb4 | Y4 Cr4 Y5.
// Pixel k of the group takes Yk and the chroma of its pair (k / 2).
inline std::optional<YCbCrCodes> readV210(std::span<const std::byte> bytes, std::size_t rowStart,
                                          std::size_t x) {
    const std::size_t offset = rowStart + (x / 6) * 16;
    if (!holds(bytes, offset, 16)) {
        return std::nullopt;
    }
    std::uint32_t samples[12];
    for (std::size_t word = 0; word < 4; ++word) {
        const std::uint32_t value = littleEndian32(bytes.data() + offset + word * 4);
        samples[word * 3] = value & 0x3FF;
        samples[word * 3 + 1] = (value >> 10) & 0x3FF;
        samples[word * 3 + 2] = (value >> 20) & 0x3FF;
    }
    const std::size_t k = x % 6;
    const std::size_t pair = k / 2;
    return YCbCrCodes{static_cast<float>(samples[2 * k + 1]), static_cast<float>(samples[4 * pair]),
                      static_cast<float>(samples[4 * pair + 2])};
}

} // namespace preview_pixel_read
