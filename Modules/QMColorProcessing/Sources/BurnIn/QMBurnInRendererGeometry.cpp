// The preview geometry: zoom about the centre and flips, read from a per-thread copy of the frame.

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/BurnIn/QMBurnInPackedLayout.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/BurnIn/QMBurnInV210.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A copy of the frame being transformed; kept per thread so writers on different threads never share
// it, and reused so a take does not allocate a frame-sized buffer per frame.
thread_local std::vector<std::uint8_t> sourceScratch;

// Where one destination row or column reads from.
struct AxisMap {
    std::int64_t size;
    double scale;
    bool flip;

    std::int64_t zoomed(std::int64_t index) const {
        return burn_in_pixels::mappedCoord(index, size, scale, flip);
    }
    // The unzoomed position of the HUD strips: the same index, mirrored under a flip, kept on the axis.
    std::int64_t unzoomed(std::int64_t index) const {
        return std::clamp<std::int64_t>(flip ? size - 1 - index : index, 0, size - 1);
    }
    // Unzoomed inside the HUD strips, zoomed elsewhere.
    std::int64_t source(std::int64_t index, bool strip) const {
        return strip ? unzoomed(index) : zoomed(index);
    }
};

// Calls transformRow(out, in, strip) for every destination row with the source row it reads from;
// strip is true for the rows of the HUD strips at the top and the bottom.
template <class TransformRow>
void forEachRow(std::uint8_t* frame, const std::uint8_t* source, std::size_t bytesPerRow, std::int64_t height,
                const AxisMap& rows, std::int64_t stripRows, const TransformRow& transformRow) {
    for (std::int64_t y = 0; y < height; ++y) {
        const bool strip = y < stripRows || y >= height - stripRows;
        std::uint8_t* out = frame + static_cast<std::size_t>(y) * bytesPerRow;
        const std::uint8_t* in = source + static_cast<std::size_t>(rows.source(y, strip)) * bytesPerRow;
        transformRow(out, in, strip);
    }
}

void transformBGRA(std::uint8_t* frame, const std::uint8_t* source, std::size_t bytesPerRow,
                   std::int64_t width, std::int64_t height, const AxisMap& rows, const AxisMap& columns,
                   std::int64_t stripRows) {
    forEachRow(frame, source, bytesPerRow, height, rows, stripRows,
               [&](std::uint8_t* out, const std::uint8_t* in, bool strip) {
                   for (std::int64_t x = 0; x < width; ++x) {
                       std::memcpy(out + x * 4, in + columns.source(x, strip) * 4, 4);
                   }
               });
}

void transform2vuy(std::uint8_t* frame, const std::uint8_t* source, std::size_t bytesPerRow,
                   std::int64_t width, std::int64_t height, const AxisMap& rows, const AxisMap& columns,
                   std::int64_t stripRows) {
    forEachRow(frame, source, bytesPerRow, height, rows, stripRows,
               [&](std::uint8_t* out, const std::uint8_t* in, bool strip) {
                   for (std::int64_t x = 0; x < width; x += 2) {
                       const std::int64_t sx0 = std::min(columns.source(x, strip), width - 1);
                       const std::int64_t sx1 = std::min(columns.source(x + 1, strip), width - 1);
                       const std::uint8_t* pair0 = in + (sx0 / 2) * 4;
                       const std::uint8_t* pair1 = in + (sx1 / 2) * 4;
                       std::uint8_t* pair = out + x * 2;
                       pair[0] = static_cast<std::uint8_t>((pair0[0] + pair1[0]) / 2);
                       pair[1] = pair0[(sx0 % 2 == 0) ? 1 : 3];
                       pair[2] = static_cast<std::uint8_t>((pair0[2] + pair1[2]) / 2);
                       pair[3] = pair1[(sx1 % 2 == 0) ? 1 : 3];
                   }
               });
}

void transformV210(std::uint8_t* frame, const std::uint8_t* source, std::size_t bytesPerRow,
                   std::int64_t width, std::int64_t height, const AxisMap& rows, const AxisMap& columns,
                   std::int64_t stripRows) {
    const std::int64_t groups = (width + 5) / 6;
    // Every pixel of the last group is written, padding included, from its mapped position clamped
    // to the row.
    forEachRow(frame, source, bytesPerRow, height, rows, stripRows,
               [&](std::uint8_t* out, const std::uint8_t* in, bool strip) {
                   for (std::int64_t group = 0; group < groups; ++group) {
                       burn_in_pixels::V210Group samples;
                       for (std::size_t pair = 0; pair < 3; ++pair) {
                           const std::int64_t x = group * 6 + static_cast<std::int64_t>(pair) * 2;
                           const auto first = burn_in_pixels::sampleV210(in, columns.source(x, strip), width);
                           const auto second =
                               burn_in_pixels::sampleV210(in, columns.source(x + 1, strip), width);
                           samples.y[pair * 2] = first.y;
                           samples.y[pair * 2 + 1] = second.y;
                           samples.cb[pair] = static_cast<std::uint16_t>((first.cb + second.cb) / 2);
                           samples.cr[pair] = static_cast<std::uint16_t>((first.cr + second.cr) / 2);
                       }
                       burn_in_pixels::packV210(samples, out + group * 16);
                   }
               });
}

} // namespace

bool QMBurnInRenderer::applyPreviewGeometry(QMPixelBuffer* frame, double scale, bool flipHorizontal,
                                            bool flipVertical, bool pinHUDStrips, double stripFraction) {
    if (frame == nullptr) {
        return false;
    }
    // A scale that is not finite zooms nothing (as mappedCoord treats it).
    const double zoom = std::isfinite(scale) ? scale : 1.0;
    if (zoom <= 1.0001 && !flipHorizontal && !flipVertical) {
        return true;
    }
    const std::int64_t width = frame->width();
    const std::int64_t height = frame->height();
    const std::uint32_t format = frame->pixelFormat();
    if (width <= 0 || height <= 0 ||
        (format != kQMPixelFormatBGRA && format != kQMPixelFormat2vuy && format != kQMPixelFormatV210)) {
        return false;
    }
    const auto layout = QMPixelBufferHasValidPackedLayout(frame, width, height, format);
    if (!layout) {
        return false;
    }
    QMPixelBufferBaseAddressLock lock(frame, QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked() || frame->bytes().data() == nullptr) {
        return false;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    try {
        sourceScratch.resize(layout->totalBytes);
    } catch (const std::bad_alloc&) {
        lock.unlock();
        return false;
    }
    std::memcpy(sourceScratch.data(), bytes, layout->totalBytes);

    std::int64_t stripRows = 0;
    if (pinHUDStrips) {
        const double fraction = std::isfinite(stripFraction) ? std::clamp(stripFraction, 0.0, 0.2) : 0.0;
        stripRows = static_cast<std::int64_t>(std::round(fraction * static_cast<double>(height)));
    }
    const AxisMap rows{height, zoom, flipVertical};
    const AxisMap columns{width, zoom, flipHorizontal};
    switch (format) {
    case kQMPixelFormatBGRA:
        transformBGRA(bytes, sourceScratch.data(), layout->bytesPerRow, width, height, rows, columns,
                      stripRows);
        break;
    case kQMPixelFormat2vuy:
        transform2vuy(bytes, sourceScratch.data(), layout->bytesPerRow, width, height, rows, columns,
                      stripRows);
        break;
    default:
        transformV210(bytes, sourceScratch.data(), layout->bytesPerRow, width, height, rows, columns,
                      stripRows);
        break;
    }
    return lock.unlock();
}
