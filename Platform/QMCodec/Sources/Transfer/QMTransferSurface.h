#pragma once
// What the transfer engines see of a picture: its layout, memory and colour, whether it came from a
// pixel buffer or a planar image; and the colour plan of one transfer. Private to the transfer;
// plain values, any thread.

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class QMTransferLayout : std::uint8_t {
    v210,
    v216,
    r10k,
    uyvy8, // '2vuy'
    bgra8, // 'BGRA'
    nv12,  // '420v', '420f'
    p010,  // 'x420', 'xf20'
    p210,  // 'x422'
    yuv420p,
    yuv422p,
    yuv420p10,
    yuv422p10,
    yuv444p10,
};

struct QMTransferLayoutTraits {
    bool rgb = false;
    // Significant bits of a sample.
    std::int32_t bits = 8;
    std::int32_t chromaShiftX = 1; // chroma is width >> shift (rounded up) wide
    std::int32_t chromaShiftY = 0;
};

QMTransferLayoutTraits QMTransferTraits(QMTransferLayout layout);

struct QMTransferSurface {
    QMTransferLayout layout = QMTransferLayout::v210;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Memory planes: one for packed layouts, two for bi-planar, three for planar.
    std::array<std::uint8_t*, 3> planes{};
    std::array<std::size_t, 3> strides{};
    bool fullRange = false;
    // The picture's own name for its format ("v210", "yuv420p10"), for messages.
    std::string name;
};

// The Y'CbCr matrices the transfer applies.
enum class QMTransferMatrix : std::uint8_t { bt709, bt601, bt2020 };

struct QMTransferMatrixCoefficients {
    double kr = 0;
    double kb = 0;
};
QMTransferMatrixCoefficients QMTransferCoefficients(QMTransferMatrix matrix);

// How one transfer treats colour: the source's matrix and range, the destination's.
struct QMTransferColorPlan {
    QMTransferMatrix sourceMatrix = QMTransferMatrix::bt709;
    QMTransferMatrix destinationMatrix = QMTransferMatrix::bt709;
    bool sourceFull = false;
    bool destinationFull = false;
};

// The matrix a tag names; Rec. 709 for an empty tag; none for a tag the transfer does not apply.
std::optional<QMTransferMatrix> QMTransferMatrixForTag(const std::string& tag);

// Surfaces of pixel buffers and planar images, or why they cannot be used.
QMExpected<QMTransferSurface, QMPixelTransferError> QMTransferSurfaceOf(const QMPixelBuffer& buffer);
QMExpected<QMTransferSurface, QMPixelTransferError> QMTransferSurfaceOf(const QMPlanarImage& image);
