#pragma once
// A pixel transfer session: copies a picture into another format and raster, converting its
// samples and applying the Y'CbCr matrix and sample range of each side.
//
// Formats: every pixel buffer format ('v210', '2vuy', 'v216', 'BGRA', 'R10k', '420v', '420f',
// 'x420', 'xf20', 'x422') and the planar formats the encoders take (QMPlanarImage), in any pair.
// libswscale converts and scales; the packed formats it cannot read or write ('v210', 'v216',
// 'R10k') go through kernels of our own to and from a planar form it knows. The reference path
// does the same arithmetic plainly on the CPU in double precision, so tests can hold the fast path
// to it.
//
// Colour: the source's matrix (its Y'CbCr matrix tag; untagged pictures are Rec. 709) and range
// (the format's: '420f', 'xf20', 'BGRA' and 'R10k' are full range, the other pixel buffer formats
// video range; a planar image says so itself) are read, and the destination is written in its own
// range with the destination matrix (setDestinationColor, else the source's). Only 709, 601 and 2020
// matrices are applied. Primaries and transfer function are tags, never converted: the output
// carries the source's (the destination setting only fills a tag the source lacks), so a picture is
// never labelled as something it is not. The output's colour tags are set on a pixel buffer
// destination (propagated attachments) and returned for every destination.
//
// Memory: buffers for intermediate forms and the scaler contexts are kept for the next call, so a
// session converting one geometry allocates nothing per picture once it has run.
//
// Ownership and threads: the creator owns the session; one thread at a time may use it. The
// source is only read; the destination must not be the source.

#include <QMBase/QMExpected.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Planar Y'CbCr layouts (three planes: Y, Cb, Cr); 10-bit samples sit in the low bits of
// little-endian 16-bit words.
enum class QMPlanarPixelFormat : std::uint8_t { yuv420p, yuv422p, yuv420p10, yuv422p10, yuv444p10 };

// A planar picture in memory the caller owns, such as an encoder's input frame. The planes must
// hold the format's rows at the given strides; the session reads or writes them only during a call.
struct QMPlanarImage {
    QMPlanarPixelFormat format = QMPlanarPixelFormat::yuv422p10;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<std::byte*, 3> planes{};
    std::array<std::size_t, 3> bytesPerRow{};
    // The picture's colour tags; `fullRange` absent means video range.
    QMVideoColorExtensions color;
};

struct QMPixelTransferError {
    enum class Kind : std::uint8_t {
        // A picture the session cannot read or write: missing planes, rows too short, a raster
        // out of range, the destination being the source.
        invalidImage,
        // A matrix that would have to be applied but is not Rec. 709, 601 or 2020.
        unsupportedColor,
        // The conversion library refused the pair of formats or rasters.
        unsupportedPair,
    };
    Kind kind = Kind::invalidImage;
    // What went wrong, naming the formats, for logs.
    std::string message;
};

enum class QMPixelTransferPath : std::uint8_t { fast, reference };

using QMPixelTransferResult = QMExpected<QMVideoColorExtensions, QMPixelTransferError>;

class QMPixelTransferSession {
public:
    explicit QMPixelTransferSession(QMPixelTransferPath path = QMPixelTransferPath::fast);
    ~QMPixelTransferSession();
    QMPixelTransferSession(const QMPixelTransferSession&) = delete;
    QMPixelTransferSession& operator=(const QMPixelTransferSession&) = delete;

    // The destination's colour: the matrix applied to Y'CbCr destinations, and primaries and
    // transfer function for outputs whose source has none. Empty fields follow the source;
    // `fullRange` is not read (the destination's format or image decides the range).
    void setDestinationColor(QMVideoColorExtensions color) { destinationColor_ = std::move(color); }
    const QMVideoColorExtensions& destinationColor() const { return destinationColor_; }

    // Converts and scales the whole source into the whole destination. Answers the output's
    // colour tags and range, or why nothing was written.
    QMPixelTransferResult transfer(const QMPixelBuffer& source, QMPixelBuffer& destination);
    QMPixelTransferResult transfer(const QMPixelBuffer& source, const QMPlanarImage& destination);
    QMPixelTransferResult transfer(const QMPlanarImage& source, QMPixelBuffer& destination);

    class Engine;

private:
    QMVideoColorExtensions destinationColor_;
    std::unique_ptr<Engine> engine_;
};

// The transfer's name for a planar format ("yuv422p10"), for messages.
std::string QMPlanarPixelFormatName(QMPlanarPixelFormat format);
