#pragma once
// 'v210' to planar 10-bit 4:2:2 (one 16-bit sample per value, low bits), on the CPU. The scaler of
// the codec library does not read 'v210', and the ProRes and DNxHR encoders take planar 10-bit
// input, so this is the one path from a capture card's 10-bit frame to them. Pure function; any
// thread.

#include <cstddef>
#include <cstdint>

struct QMPlanar422Destination {
    std::uint16_t* luma = nullptr;
    std::uint16_t* cb = nullptr;
    std::uint16_t* cr = nullptr;
    // Row strides in bytes.
    std::size_t lumaStride = 0;
    std::size_t chromaStride = 0;
};

// Unpacks `height` rows of `width` pixels. Each source row holds ceil(width / 6) groups of 16 bytes
// (six pixels in four little-endian words) at `sourceStride`; samples past the width are ignored.
void QMUnpackV210(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanar422Destination& destination);
