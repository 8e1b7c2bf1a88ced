#pragma once
// Frames and contracts for the preview colour tests: pixel buffers filled sample by sample in the
// packed and bi-planar layouts, and the usual colour contracts.

#include <QMMedia/QMPixelBuffer.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace preview_test {

using Contract = QMCoreVideoFrameSignalContract;
using Matrix = Contract::Matrix;
using Range = Contract::QuantizationRange;
using Primaries = Contract::RGBPrimaries;
using Transfer = Contract::RGBTransfer;
using Disposition = Contract::PixelDisposition;

inline Contract rec709Narrow() {
    return Contract(VideoColorSpace::rec709, Matrix::rec709, Range::narrow, Primaries::rec709,
                    Transfer::rec709);
}
inline Contract pqNarrow() {
    return Contract(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                    Transfer::pq);
}
inline Contract hlg(Range range) {
    return Contract(VideoColorSpace::rec2020HLG, Matrix::rec2020, range, Primaries::rec2020, Transfer::hlg);
}

inline void put8(QMPixelBuffer& buffer, std::size_t offset, std::uint8_t value) {
    buffer.bytes()[offset] = static_cast<std::byte>(value);
}
inline void put16LE(std::span<std::byte> bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::byte>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::byte>(value >> 8);
}
inline void put32LE(std::span<std::byte> bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
    }
}

// One v210 group of six pixels at a byte offset: twelve samples in the order
// Cb0 Y0 Cr0 Y1 Cb2 Y2 Cr2 Y3 Cb4 Y4 Cr4 Y5.
inline void putV210Group(std::span<std::byte> bytes, std::size_t offset, const std::uint16_t (&samples)[12]) {
    for (std::size_t word = 0; word < 4; ++word) {
        const std::uint32_t value = static_cast<std::uint32_t>(samples[word * 3] & 0x3FF) |
                                    (static_cast<std::uint32_t>(samples[word * 3 + 1] & 0x3FF) << 10) |
                                    (static_cast<std::uint32_t>(samples[word * 3 + 2] & 0x3FF) << 20);
        put32LE(bytes, offset + word * 4, value);
    }
}

inline void expectNear(float actual, float expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

} // namespace preview_test
