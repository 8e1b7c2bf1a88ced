#pragma once
// Pixel access helpers of the burn-in renderer: "v210" groups (16 bytes holding six pixels as four
// little-endian 32-bit words of three 10-bit samples: Cb0 Y0 Cr0, Y1 Cb2 Y2, Cr2 Y3 Cb4, Y4 Cr4 Y5)
// and the coordinate mapping of the preview geometry. Pure functions; any thread.

#include <array>
#include <cstdint>
#include <span>

namespace burn_in_pixels {

struct V210Group {
    std::array<std::uint16_t, 6> y{};
    // Chroma of the pairs (0, 1), (2, 3) and (4, 5).
    std::array<std::uint16_t, 3> cb{};
    std::array<std::uint16_t, 3> cr{};
    friend bool operator==(const V210Group&, const V210Group&) = default;
};

// One pixel's luma with its pair's chroma.
struct V210Sample {
    std::uint16_t y = 0;
    std::uint16_t cb = 0;
    std::uint16_t cr = 0;
    friend bool operator==(const V210Sample&, const V210Sample&) = default;
};

// Reads the group starting at `group` (at least 16 bytes).
V210Group unpackV210(const std::uint8_t* group);
// Writes the group to `group` (16 bytes); samples keep their low 10 bits and the two top bits of
// every word are 0.
void packV210(const V210Group& samples, std::uint8_t* group);

// Pixel x of one row of `width` pixels; x is clamped to 0…width − 1. `row` must hold the row's groups.
V210Sample sampleV210(const std::uint8_t* row, std::int64_t x, std::int64_t width);

// Where destination index i of an axis of n samples reads from under a zoom about the centre by
// max(scale, 1), mirrored when flipped: 0 when n ≤ 1; otherwise with c = (n − 1) / 2,
// v = c + (i − c) / max(scale, 1), n − 1 − v under a flip, rounded half away from zero and clamped
// to 0…n − 1. A scale that is not finite counts as 1.
std::int64_t mappedCoord(std::int64_t i, std::int64_t n, double scale, bool flip);

} // namespace burn_in_pixels
