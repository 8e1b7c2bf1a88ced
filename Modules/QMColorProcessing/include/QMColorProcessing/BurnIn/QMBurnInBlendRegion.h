#pragma once
// One rectangle to blend from an overlay raster into a frame. Plain value; any thread.

#include <cstdint>

struct BlendRegion {
    // Top-left corner in the raster.
    std::uint64_t srcX = 0;
    std::uint64_t srcY = 0;
    // Top-left corner in the frame.
    std::uint64_t dstX = 0;
    std::uint64_t dstY = 0;
    // A width or height of 0 makes the region skipped.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    friend bool operator==(const BlendRegion&, const BlendRegion&) = default;
};
