#pragma once
// Pixel formats of the system's image buffers: their four-character codes and the memory layout of
// each one (planes, subsampling, bytes per block of pixels). Constants and pure functions; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Four-character pixel format codes, as the system stores them: the first character in the top byte.
constexpr std::uint32_t QMFourCC(char a, char b, char c, char d) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

// Packed (single-plane) formats.
// 8-bit 4:2:2 Cb Y0 Cr Y1, two bytes per pixel.
inline constexpr std::uint32_t kQMPixelFormat2vuy = QMFourCC('2', 'v', 'u', 'y');
// 10-bit 4:2:2, six pixels in four little-endian 32-bit words; rows are whole 48-pixel groups.
inline constexpr std::uint32_t kQMPixelFormatV210 = QMFourCC('v', '2', '1', '0');
// 16-bit 4:2:2 Cb Y0 Cr Y1, each sample a little-endian 16-bit word.
inline constexpr std::uint32_t kQMPixelFormatV216 = QMFourCC('v', '2', '1', '6');
// 8-bit B G R A, alpha last.
inline constexpr std::uint32_t kQMPixelFormatBGRA = QMFourCC('B', 'G', 'R', 'A');
// 10-bit RGB in one big-endian 32-bit word per pixel, full range.
inline constexpr std::uint32_t kQMPixelFormatR10k = QMFourCC('R', '1', '0', 'k');

// Bi-planar Y'CbCr formats: plane 0 luma, plane 1 interleaved Cb Cr.
// 8-bit 4:2:0, video range and full range.
inline constexpr std::uint32_t kQMPixelFormat420v = QMFourCC('4', '2', '0', 'v');
inline constexpr std::uint32_t kQMPixelFormat420f = QMFourCC('4', '2', '0', 'f');
// 10-bit 4:2:0 in the top bits of little-endian 16-bit words, video range and full range.
inline constexpr std::uint32_t kQMPixelFormatX420 = QMFourCC('x', '4', '2', '0');
inline constexpr std::uint32_t kQMPixelFormatXf20 = QMFourCC('x', 'f', '2', '0');
// 10-bit 4:2:2 in the top bits of little-endian 16-bit words, video range.
inline constexpr std::uint32_t kQMPixelFormatX422 = QMFourCC('x', '4', '2', '2');

// How one plane of a format lies in memory. A row of the plane holds ceil(planeWidth / pixelsPerBlock)
// blocks of bytesPerBlock bytes; the plane is ceil(width / horizontalSubsampling) samples wide and
// ceil(height / verticalSubsampling) rows high.
struct QMPixelFormatPlaneLayout {
    std::int32_t horizontalSubsampling = 1;
    std::int32_t verticalSubsampling = 1;
    std::int32_t pixelsPerBlock = 1;
    std::int32_t bytesPerBlock = 0;
    friend constexpr bool operator==(const QMPixelFormatPlaneLayout&,
                                     const QMPixelFormatPlaneLayout&) = default;
};

struct QMPixelFormatDescription {
    std::uint32_t pixelFormat = 0;
    // Bi-planar formats keep luma and chroma apart; packed formats have one plane of memory.
    bool planar = false;
    std::int32_t bitsPerComponent = 8;
    // Number of memory planes described below (1 for packed formats, 2 for bi-planar ones).
    std::size_t memoryPlaneCount = 1;
    std::array<QMPixelFormatPlaneLayout, 2> planes{};

    friend constexpr bool operator==(const QMPixelFormatDescription&,
                                     const QMPixelFormatDescription&) = default;
};

// The layout of a format this platform can allocate, or none.
std::optional<QMPixelFormatDescription> QMPixelFormatDescribe(std::uint32_t pixelFormat);

// The four characters of a code ("2vuy"); a code with a character outside printable ASCII is
// written as eight hexadecimal digits instead ("0x00000020").
std::string QMPixelFormatName(std::uint32_t pixelFormat);
