#pragma once
// Whether a packed 4:2:2 frame ("2vuy" or "v210") can be handed to a compute kernel, and how the
// kernel addresses it. Pure function of its arguments; any thread. Reads nothing of the frame: callers
// compare totalBytes with the frame's data size where they need to.

#include <cstddef>
#include <cstdint>

struct QMMetalPackedBufferLayout {
    // Pixel groups per row: 6 pixels in 16 bytes for v210, 2 pixels in 4 bytes otherwise.
    std::uint32_t groupsPerRow = 0;
    // Bytes per row × height.
    std::uint32_t totalBytes = 0;
    // The row stride in the kernels' unit: 32-bit words for v210, bytes otherwise.
    std::uint32_t rowStride = 0;

    friend bool operator==(const QMMetalPackedBufferLayout&, const QMMetalPackedBufferLayout&) = default;
};

// Fills the layout and answers true; answers false with the layout zeroed when the width or height is 0
// or above 4,294,967,295, the bytes per row are 0 or not below 2^32, the width is odd, a row is shorter
// than its groups, v210 rows are not whole 32-bit words, or all rows together exceed 4,294,967,295
// bytes.
bool QMMetalResolvePackedBufferLayout(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerRow,
                                      bool isV210, QMMetalPackedBufferLayout& layout);
