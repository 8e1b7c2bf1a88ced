#pragma once
// Frames for the burn-in and deinterlace tests: filled with one colour, read back per pixel, and
// compared before and after an operation.

#include <QMColorProcessing/BurnIn/QMBurnInV210.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/QMPixelFormat.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace burn_in_test {

inline std::uint8_t* pixelBytes(QMPixelBuffer& frame) {
    return reinterpret_cast<std::uint8_t*>(frame.bytes().data());
}

inline std::vector<std::uint8_t> snapshot(const QMPixelBuffer& frame) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.bytes().data());
    return {bytes, bytes + frame.bytes().size()};
}

// One pixel in the frame's own terms: B, G, R, A for "BGRA"; Y, Cb, Cr (its pair's chroma) otherwise.
struct Pixel {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline Pixel pixelAt(const std::uint8_t* bytes, std::size_t bytesPerRow, std::uint32_t format,
                     std::int64_t width, std::int64_t x, std::int64_t y) {
    const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * bytesPerRow;
    if (format == kQMPixelFormatBGRA) {
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    if (format == kQMPixelFormat2vuy) {
        const std::uint8_t* pair = row + (x / 2) * 4;
        return {pair[(x % 2 == 0) ? 1 : 3], pair[0], pair[2], 0};
    }
    const auto sample = burn_in_pixels::sampleV210(row, x, width);
    return {sample.y, sample.cb, sample.cr, 0};
}

inline Pixel pixelAt(const QMPixelBuffer& frame, std::int64_t x, std::int64_t y) {
    return pixelAt(reinterpret_cast<const std::uint8_t*>(frame.bytes().data()), frame.bytesPerRow(),
                   frame.pixelFormat(), frame.width(), x, y);
}

inline Pixel pixelAt(const std::vector<std::uint8_t>& bytes, const QMPixelBuffer& frame, std::int64_t x,
                     std::int64_t y) {
    return pixelAt(bytes.data(), frame.bytesPerRow(), frame.pixelFormat(), frame.width(), x, y);
}

// Writes one pixel: B, G, R, A for "BGRA"; for 4:2:2 the luma of the pixel and the chroma of its pair.
inline void setPixel(QMPixelBuffer& frame, std::int64_t x, std::int64_t y, Pixel value) {
    std::uint8_t* row = pixelBytes(frame) + static_cast<std::size_t>(y) * frame.bytesPerRow();
    if (frame.pixelFormat() == kQMPixelFormatBGRA) {
        std::uint8_t* p = row + x * 4;
        p[0] = static_cast<std::uint8_t>(value.a);
        p[1] = static_cast<std::uint8_t>(value.b);
        p[2] = static_cast<std::uint8_t>(value.c);
        p[3] = static_cast<std::uint8_t>(value.d);
    } else if (frame.pixelFormat() == kQMPixelFormat2vuy) {
        std::uint8_t* pair = row + (x / 2) * 4;
        pair[(x % 2 == 0) ? 1 : 3] = static_cast<std::uint8_t>(value.a);
        pair[0] = static_cast<std::uint8_t>(value.b);
        pair[2] = static_cast<std::uint8_t>(value.c);
    } else {
        std::uint8_t* group = row + (x / 6) * 16;
        auto samples = burn_in_pixels::unpackV210(group);
        samples.y[static_cast<std::size_t>(x % 6)] = static_cast<std::uint16_t>(value.a);
        samples.cb[static_cast<std::size_t>(x % 6) / 2] = static_cast<std::uint16_t>(value.b);
        samples.cr[static_cast<std::size_t>(x % 6) / 2] = static_cast<std::uint16_t>(value.c);
        burn_in_pixels::packV210(samples, group);
    }
}

// A mid-grey frame: BGRA (128, 128, 128, 255); 2vuy Y 126, chroma 128; v210 Y 502, chroma 512. Every
// pixel of the row groups is set, padding pixels of v210 groups included.
inline QMPixelBufferRef makeGreyFrame(std::uint32_t format, std::int32_t width, std::int32_t height) {
    QMPixelBufferRef frame = QMPixelBuffer::create(width, height, format);
    if (!frame) {
        return frame;
    }
    const std::int64_t columns = format == kQMPixelFormatV210 ? (width + 5) / 6 * 6 : width;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < columns; ++x) {
            if (format == kQMPixelFormatBGRA) {
                setPixel(*frame, x, y, {128, 128, 128, 255});
            } else if (format == kQMPixelFormat2vuy) {
                setPixel(*frame, x, y, {126, 128, 128, 0});
            } else {
                setPixel(*frame, x, y, {502, 512, 512, 0});
            }
        }
    }
    return frame;
}

struct Box {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;  // exclusive
    std::int64_t bottom = 0; // exclusive
    friend bool operator==(const Box&, const Box&) = default;
};

// The smallest box holding every pixel that differs from the snapshot; all zero when none does.
inline Box changedBox(const std::vector<std::uint8_t>& before, const QMPixelBuffer& frame) {
    Box box{frame.width(), frame.height(), 0, 0};
    bool any = false;
    for (std::int64_t y = 0; y < frame.height(); ++y) {
        for (std::int64_t x = 0; x < frame.width(); ++x) {
            if (pixelAt(before, frame, x, y) != pixelAt(frame, x, y)) {
                any = true;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return any ? box : Box{};
}

inline std::string formatName(std::uint32_t format) {
    return QMPixelFormatName(format);
}

} // namespace burn_in_test
