#pragma once
// Whether a packed 4:2:2 frame (8-bit '2vuy' or 10-bit 'v210') can go to the preview's unpacking
// shader as it is, and how its rows are addressed. Integer arithmetic with explicit overflow
// checks; reads no pixels, allocates nothing. A plain value; any thread.

#include <cstdint>
#include <optional>

struct PreviewMetalPackedBufferLayout {
    std::uint32_t width = 0; // pixels, always even
    std::uint32_t height = 0;
    std::uint32_t byteRowStride = 0; // bytes per row of the buffer
    // The row stride in the unit the shader addresses: 32-bit words for v210, bytes otherwise.
    std::uint32_t unpackRowStride = 0;
    std::int64_t groupCount = 0; // pixel groups per row (6 pixels in 16 bytes, or 2 in 4)
    std::int64_t totalBytes = 0; // bytes per row × height

    // None when the width is odd or outside 1...16384, the height outside 1...16384, the bytes per
    // row or data size below 1, the bytes per row above 2^32 − 1 or too short for the row's
    // groups (or, for v210, not a multiple of 4), or when the rows' total overflows, lies outside
    // 1...2^32 − 1 or exceeds the data size.
    static std::optional<PreviewMetalPackedBufferLayout> resolve(std::int64_t width, std::int64_t height,
                                                                 std::int64_t bytesPerRow,
                                                                 std::int64_t dataSize, bool isV210);

    friend constexpr bool operator==(const PreviewMetalPackedBufferLayout&,
                                     const PreviewMetalPackedBufferLayout&) = default;
};
