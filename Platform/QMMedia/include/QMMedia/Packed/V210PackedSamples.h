#pragma once
// Packing and unpacking of packed 4:2:2 samples: "v210" (six pixels in four little-endian 32-bit
// words of three 10-bit samples at bits 0-9, 10-19 and 20-29) and "2vuy" (bytes Cb, Y0, Cr, Y1), and
// the widening of v210 rows into "v216" (16-bit little-endian Cb, Y0, Cr, Y1, the 10-bit value in the
// top bits). Pure functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One pixel pair with its shared chroma.
struct QMYCbCrPair {
    std::uint16_t y0 = 0;
    std::uint16_t y1 = 0;
    std::uint16_t cb = 0;
    std::uint16_t cr = 0;

    friend bool operator==(const QMYCbCrPair&, const QMYCbCrPair&) = default;
};

inline constexpr std::size_t kV210BytesPerGroup = 16;
inline constexpr std::size_t kV210PixelsPerGroup = 6;

// The three pairs of one v210 group: (Y0, Y1) with Cb0 and Cr0, (Y2, Y3) with Cb2 and Cr2, (Y4, Y5)
// with Cb4 and Cr4. The top two bits of every word are ignored.
std::array<QMYCbCrPair, 3> V210UnpackGroup(std::span<const std::byte, kV210BytesPerGroup> group);
// Writes the three pairs as one group; samples keep their low 10 bits and the words' top two bits are 0.
void V210PackGroup(const std::array<QMYCbCrPair, 3>& pairs, std::span<std::byte, kV210BytesPerGroup> group);

QMYCbCrPair V210UnpackUYVYPair(std::span<const std::byte, 4> pair);
// Samples keep their low 8 bits.
void V210PackUYVYPair(const QMYCbCrPair& pair, std::span<std::byte, 4> bytes);

// Widens the first `width` pixels (even) of a v210 row into a v216 row of at least width × 4 bytes.
// False, writing nothing, when either row is too short.
bool V210WidenRowToV216(std::span<const std::byte> v210Row, std::uint32_t width,
                        std::span<std::byte> v216Row);
