#pragma once
// The parameter record of the deinterlace kernels, as they read it (a std140 uniform block of four
// 32-bit words). Plain value; any thread.

#include <cstdint>

struct QMDeinterlaceParams {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Packed frames: 32-bit words per row for "v210", bytes per row for "2vuy". 0 for "BGRA".
    std::uint32_t rowStride = 0;
    std::uint32_t reserved = 0;
};

static_assert(sizeof(QMDeinterlaceParams) == 16);
