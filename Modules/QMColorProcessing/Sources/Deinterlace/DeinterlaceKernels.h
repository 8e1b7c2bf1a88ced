#pragma once
// The deinterlace kernels on the processor: one row of the bottom field at a time, from the rows
// above and below (the same row twice at the bottom edge), exactly as the GPU kernels compute it.
// Pure functions; any thread.

#include <cstddef>
#include <cstdint>

namespace deinterlace_kernels {

inline constexpr std::uint32_t threshold8 = 6;
inline constexpr std::uint32_t threshold10 = 24;

// Whether a sample lies outside the range of its neighbours above and below by more than threshold.
constexpr bool combs(std::uint32_t value, std::uint32_t above, std::uint32_t below, std::uint32_t threshold) {
    const std::uint32_t low = above < below ? above : below;
    const std::uint32_t high = above < below ? below : above;
    return value + threshold < low || value > high + threshold;
}

constexpr std::uint32_t mean(std::uint32_t above, std::uint32_t below) {
    return (above + below + 1) >> 1;
}

// `width` pixels of B, G, R, A bytes.
void bgraRow(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t width);
// `pairs` pairs of Cb, Y0, Cr, Y1 bytes.
void uyvyRow(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t pairs);
// `groups` 16-byte groups.
void v210Row(std::uint8_t* row, const std::uint8_t* above, const std::uint8_t* below, std::size_t groups);

} // namespace deinterlace_kernels
