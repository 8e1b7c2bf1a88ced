#pragma once
// The packed formats the codec library's scaler cannot read or write, to and from planar forms it
// knows: 'v210' and planar 10-bit 4:2:2, 'v216' and planar 16-bit 4:2:2, 'R10k' and planar 10-bit
// G, B, R. The v210 group layout itself is the media layer's one codec. Also the bi-planar formats
// to and from three planes: the scaler drops the last chroma column of odd-width bi-planar
// pictures, and the split is a plain copy anyway. Pure functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>

// Three planes of 16-bit samples (low bits for 10-bit values), each with its row stride in bytes.
// Y'CbCr planes are in the order Y, Cb, Cr; RGB planes in the order G, B, R (the scaler's order).
struct QMPlanes16 {
    std::array<std::uint16_t*, 3> rows{};
    std::array<std::size_t, 3> strides{};
};

// 'v210' rows hold ceil(width / 6) groups of 16 bytes; samples past the width are ignored when
// unpacking and written as 0 when packing. Chroma planes are ceil(width / 2) samples wide.
void QMUnpackV210(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination);
void QMPackV210(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride);

// 'v216' rows hold ceil(width / 2) pairs Cb Y0 Cr Y1 of little-endian 16-bit words; an odd width's
// last Y1 is ignored when unpacking and repeats Y0 when packing.
void QMUnpackV216(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination);
void QMPackV216(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride);

// 'R10k' pixels are big-endian 32-bit words, R in bits 31-22, G in 21-12, B in 11-2.
void QMUnpackR10k(const std::uint8_t* source, std::size_t sourceStride, std::int32_t width,
                  std::int32_t height, const QMPlanes16& destination);
void QMPackR10k(const QMPlanes16& source, std::int32_t width, std::int32_t height, std::uint8_t* destination,
                std::size_t destinationStride);

// Bi-planar ('420v', '420f': 8-bit; 'x420', 'xf20', 'x422': 10-bit in the top bits of 16-bit words)
// to and from three planes (8-bit, or 10-bit in the low bits). `planes` holds the luma plane and the
// interleaved Cb Cr plane, each with its stride; `chromaWidth` and `chromaHeight` size the chroma.
struct QMBiplanarRows {
    std::array<std::uint8_t*, 2> rows{};
    std::array<std::size_t, 2> strides{};
};
void QMSplitBiplanar8(const QMBiplanarRows& source, std::int32_t width, std::int32_t height,
                      std::int32_t chromaWidth, std::int32_t chromaHeight,
                      const std::array<std::uint8_t*, 3>& rows, const std::array<std::size_t, 3>& strides);
void QMJoinBiplanar8(const std::array<std::uint8_t*, 3>& rows, const std::array<std::size_t, 3>& strides,
                     std::int32_t width, std::int32_t height, std::int32_t chromaWidth,
                     std::int32_t chromaHeight, const QMBiplanarRows& destination);
void QMSplitBiplanar10(const QMBiplanarRows& source, std::int32_t width, std::int32_t height,
                       std::int32_t chromaWidth, std::int32_t chromaHeight, const QMPlanes16& destination);
void QMJoinBiplanar10(const QMPlanes16& source, std::int32_t width, std::int32_t height,
                      std::int32_t chromaWidth, std::int32_t chromaHeight, const QMBiplanarRows& destination);
