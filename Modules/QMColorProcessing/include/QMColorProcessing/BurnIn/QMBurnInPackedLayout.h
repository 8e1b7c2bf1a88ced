#pragma once
// The packed-frame layout check shared by the burn-in renderer's operations: whether a frame is one
// of the three packed formats it draws into, with the expected size, and whether its memory holds
// every row it claims. Pure function; any thread (it only reads the frame's description).

#include <QMMedia/QMPixelBuffer.h>
#include <cstddef>
#include <cstdint>
#include <optional>

struct QMPixelBufferPackedLayout {
    std::size_t bytesPerRow = 0;
    // bytesPerRow × height.
    std::size_t totalBytes = 0;
    friend bool operator==(const QMPixelBufferPackedLayout&, const QMPixelBufferPackedLayout&) = default;
};

// The layout of a packed "2vuy", "v210" or "BGRA" frame of the expected width, height and format, or
// none when the frame is absent or planar, differs from what is expected, has a width of 0, an odd
// width for "2vuy", rows shorter than its pixels need, a size that overflows, or less memory than
// bytesPerRow × height.
std::optional<QMPixelBufferPackedLayout> QMPixelBufferHasValidPackedLayout(const QMPixelBuffer* frame,
                                                                           std::int64_t expectedWidth,
                                                                           std::int64_t expectedHeight,
                                                                           std::uint32_t expectedFormat);
