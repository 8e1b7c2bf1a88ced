#pragma once
// Whether a bi-planar 4:2:0 frame ('420v', '420f', 'x420', 'xf20') can go to the preview's
// shaders as it is, and how its two planes are addressed. Reads only the buffer's size, format
// and plane geometry (never the pixels, no locking); integer arithmetic with explicit overflow
// checks. A plain value; any thread.

#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <optional>

struct PreviewPlanarBufferLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t chromaWidth = 0;  // (width + 1) / 2
    std::int64_t chromaHeight = 0; // (height + 1) / 2
    std::int64_t lumaPitch = 0;    // bytes per row of plane 0
    std::int64_t chromaPitch = 0;  // bytes per row of plane 1
    std::uint32_t bitDepth = 0;    // 8 or 10

    // What the resolver reads of a buffer.
    struct BufferGeometry {
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::uint32_t pixelFormat = 0;
        std::int64_t planeCount = 0;
        std::int64_t lumaWidth = 0;
        std::int64_t lumaHeight = 0;
        std::int64_t lumaBytesPerRow = 0;
        std::int64_t chromaPlaneWidth = 0;
        std::int64_t chromaPlaneHeight = 0;
        std::int64_t chromaBytesPerRow = 0;
        std::int64_t dataSize = 0;
    };

    // (A field holds the bit depth, so the format query has its own name.)
    // 8 for '420v' and '420f', 10 for 'x420' and 'xf20', none for every other format.
    static std::optional<std::uint32_t> bitDepthFor(std::uint32_t pixelFormat);

    // None unless the format is one of the four, the size within 1...16384 on each side, there are
    // exactly 2 planes, plane 0 is width × height, plane 1 is exactly the chroma size, the pitches
    // hold a row (chroma: the width rounded up to even samples) and the data size holds both
    // planes' rows.
    static std::optional<PreviewPlanarBufferLayout> resolve(const QMPixelBuffer& buffer);
    static std::optional<PreviewPlanarBufferLayout> resolve(const BufferGeometry& geometry);

    friend constexpr bool operator==(const PreviewPlanarBufferLayout&,
                                     const PreviewPlanarBufferLayout&) = default;
};
