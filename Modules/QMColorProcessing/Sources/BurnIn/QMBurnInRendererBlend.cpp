// Blending premultiplied RGBA overlay rasters into packed frames, pair by pair on 4:2:2 frames.

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/BurnIn/QMBurnInPackedLayout.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/BurnIn/QMBurnInV210.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct VideoRange {
    double lumaOffset;
    double chromaOffset;
    double lumaRange;
    double chromaRange;
    double maximum;
};

constexpr VideoRange kVideoRange8{16, 128, 219, 224, 255};
constexpr VideoRange kVideoRange10{64, 512, 876, 896, 1023};

int roundClamped(double value, double maximum) {
    return static_cast<int>(std::clamp(std::round(value), 0.0, maximum));
}

struct CompositedPixel {
    int y;
    int cb;
    int cr;
};

CompositedPixel compositePixel(const VideoRange& range, int y, int cb, int cr,
                               QMBurnInRenderer::OverlayPixel overlay) {
    if (overlay[3] == 0) {
        return {y, cb, cr};
    }
    const double luma = (y - range.lumaOffset) / range.lumaRange;
    const double blue = luma + 1.8556 * (cb - range.chromaOffset) / range.chromaRange;
    const double red = luma + 1.5748 * (cr - range.chromaOffset) / range.chromaRange;
    const double green = (luma - 0.2126 * red - 0.0722 * blue) / 0.7152;
    // The overlay is premultiplied: only the frame is scaled. Nothing is clamped before re-encoding.
    const double keep = 1.0 - overlay[3] / 255.0;
    const double r = red * keep + overlay[0] / 255.0;
    const double g = green * keep + overlay[1] / 255.0;
    const double b = blue * keep + overlay[2] / 255.0;
    const double newLuma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return {roundClamped(range.lumaRange * newLuma + range.lumaOffset, range.maximum),
            roundClamped(range.chromaRange * (b - newLuma) / 1.8556 + range.chromaOffset, range.maximum),
            roundClamped(range.chromaRange * (r - newLuma) / 1.5748 + range.chromaOffset, range.maximum)};
}

QMBurnInRenderer::YCbCrPair compositePair(const VideoRange& range, int y0, int y1, int cb, int cr,
                                          QMBurnInRenderer::OverlayPixel overlay0,
                                          QMBurnInRenderer::OverlayPixel overlay1) {
    const CompositedPixel first = compositePixel(range, y0, cb, cr, overlay0);
    const CompositedPixel second = compositePixel(range, y1, cb, cr, overlay1);
    return {first.y, second.y, (first.cb + second.cb + 1) / 2, (first.cr + second.cr + 1) / 2};
}

// A region already checked against the raster and the frame, clipped to both.
struct ClippedRegion {
    std::uint64_t srcX;
    std::uint64_t srcY;
    std::uint64_t dstX;
    std::uint64_t dstY;
    std::uint64_t width;
    std::uint64_t height;
};

constexpr QMBurnInRenderer::OverlayPixel kTransparent{0, 0, 0, 0};

// The overlay pixel over frame column x of a region row; transparent outside the region.
QMBurnInRenderer::OverlayPixel overlayAt(const std::uint8_t* rasterRow, const ClippedRegion& region,
                                         std::uint64_t x) {
    if (x < region.dstX || x >= region.dstX + region.width) {
        return kTransparent;
    }
    const std::uint8_t* pixel = rasterRow + (region.srcX + x - region.dstX) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void blendBGRA(std::uint8_t* frameBytes, std::size_t bytesPerRow, const std::uint8_t* raster,
               std::uint64_t rasterWidth, const ClippedRegion& region) {
    for (std::uint64_t row = 0; row < region.height; ++row) {
        std::uint8_t* frameRow = frameBytes + (region.dstY + row) * bytesPerRow;
        const std::uint8_t* rasterRow = raster + (region.srcY + row) * rasterWidth * 4;
        for (std::uint64_t column = 0; column < region.width; ++column) {
            const std::uint8_t* overlay = rasterRow + (region.srcX + column) * 4;
            if (overlay[3] == 0) {
                continue;
            }
            std::uint8_t* pixel = frameRow + (region.dstX + column) * 4;
            const double keep = 1.0 - overlay[3] / 255.0;
            // Frame bytes are blue, green, red, alpha; overlay bytes red, green, blue, alpha.
            pixel[0] = static_cast<std::uint8_t>(roundClamped(pixel[0] * keep + overlay[2], 255));
            pixel[1] = static_cast<std::uint8_t>(roundClamped(pixel[1] * keep + overlay[1], 255));
            pixel[2] = static_cast<std::uint8_t>(roundClamped(pixel[2] * keep + overlay[0], 255));
            pixel[3] = 255;
        }
    }
}

// The pairs a region touches: from its start rounded down to even to its end rounded up to even.
std::uint64_t firstPairColumn(const ClippedRegion& region) {
    return region.dstX & ~std::uint64_t{1};
}
std::uint64_t pairColumnsEnd(const ClippedRegion& region) {
    return (region.dstX + region.width + 1) & ~std::uint64_t{1};
}

// Calls blend(frameRow, x, overlay0, overlay1) for every pair x, x + 1 the region touches on each
// of its rows, except the pairs with both overlay pixels transparent: those keep their luma and
// their chroma.
template <class BlendPair>
void forEachCoveredPair(std::uint8_t* frameBytes, std::size_t bytesPerRow, const std::uint8_t* raster,
                        std::uint64_t rasterWidth, const ClippedRegion& region, const BlendPair& blend) {
    for (std::uint64_t row = 0; row < region.height; ++row) {
        std::uint8_t* frameRow = frameBytes + (region.dstY + row) * bytesPerRow;
        const std::uint8_t* rasterRow = raster + (region.srcY + row) * rasterWidth * 4;
        for (std::uint64_t x = firstPairColumn(region); x < pairColumnsEnd(region); x += 2) {
            const auto overlay0 = overlayAt(rasterRow, region, x);
            const auto overlay1 = overlayAt(rasterRow, region, x + 1);
            if (overlay0[3] == 0 && overlay1[3] == 0) {
                continue;
            }
            blend(frameRow, x, overlay0, overlay1);
        }
    }
}

using OverlayPixel = QMBurnInRenderer::OverlayPixel;

// One 2vuy pair: bytes Cb, Y0, Cr, Y1.
void blend2vuyPair(std::uint8_t* frameRow, std::uint64_t x, const OverlayPixel& overlay0,
                   const OverlayPixel& overlay1) {
    std::uint8_t* pair = frameRow + x * 2;
    const auto result = QMBurnInRenderer::compositeRec709VideoRangeYUV8Pair(pair[1], pair[3], pair[0],
                                                                            pair[2], overlay0, overlay1);
    pair[0] = static_cast<std::uint8_t>(result.cb);
    pair[1] = static_cast<std::uint8_t>(result.y0);
    pair[2] = static_cast<std::uint8_t>(result.cr);
    pair[3] = static_cast<std::uint8_t>(result.y1);
}

// One pair inside its v210 group.
void blendV210Pair(std::uint8_t* frameRow, std::uint64_t x, const OverlayPixel& overlay0,
                   const OverlayPixel& overlay1) {
    std::uint8_t* group = frameRow + (x / 6) * 16;
    burn_in_pixels::V210Group samples = burn_in_pixels::unpackV210(group);
    const std::size_t first = static_cast<std::size_t>(x % 6);
    const std::size_t pair = first / 2;
    const auto result = QMBurnInRenderer::compositeRec709VideoRangeYUV10Pair(
        samples.y[first], samples.y[first + 1], samples.cb[pair], samples.cr[pair], overlay0, overlay1);
    samples.y[first] = static_cast<std::uint16_t>(result.y0);
    samples.y[first + 1] = static_cast<std::uint16_t>(result.y1);
    samples.cb[pair] = static_cast<std::uint16_t>(result.cb);
    samples.cr[pair] = static_cast<std::uint16_t>(result.cr);
    burn_in_pixels::packV210(samples, group);
}

void blend2vuy(std::uint8_t* frameBytes, std::size_t bytesPerRow, const std::uint8_t* raster,
               std::uint64_t rasterWidth, const ClippedRegion& region) {
    forEachCoveredPair(frameBytes, bytesPerRow, raster, rasterWidth, region, blend2vuyPair);
}

void blendV210(std::uint8_t* frameBytes, std::size_t bytesPerRow, const std::uint8_t* raster,
               std::uint64_t rasterWidth, const ClippedRegion& region) {
    forEachCoveredPair(frameBytes, bytesPerRow, raster, rasterWidth, region, blendV210Pair);
}

} // namespace

QMBurnInRenderer::YCbCrPair QMBurnInRenderer::compositeRec709VideoRangeYUV8Pair(int y0, int y1, int cb,
                                                                                int cr, OverlayPixel overlay0,
                                                                                OverlayPixel overlay1) {
    return compositePair(kVideoRange8, y0, y1, cb, cr, overlay0, overlay1);
}

QMBurnInRenderer::YCbCrPair QMBurnInRenderer::compositeRec709VideoRangeYUV10Pair(int y0, int y1, int cb,
                                                                                 int cr,
                                                                                 OverlayPixel overlay0,
                                                                                 OverlayPixel overlay1) {
    return compositePair(kVideoRange10, y0, y1, cb, cr, overlay0, overlay1);
}

bool QMBurnInRenderer::blendRaster(QMPixelBuffer* frame, std::span<const std::uint8_t> raster,
                                   std::uint64_t rasterWidth, std::uint64_t rasterHeight,
                                   std::span<const BlendRegion> regions) {
    if (frame == nullptr || raster.empty() || rasterWidth == 0 || rasterHeight == 0) {
        return false;
    }
    if (regions.empty()) {
        return true;
    }
    constexpr std::uint64_t kMaximum = std::numeric_limits<std::uint64_t>::max();
    if (rasterWidth > kMaximum / rasterHeight || rasterWidth * rasterHeight > kMaximum / 4 ||
        raster.size() < rasterWidth * rasterHeight * 4) {
        return false;
    }
    if (frame->width() <= 0 || frame->height() <= 0) {
        return false;
    }
    const auto frameWidth = static_cast<std::uint64_t>(frame->width());
    const auto frameHeight = static_cast<std::uint64_t>(frame->height());

    std::vector<ClippedRegion> clipped;
    clipped.reserve(regions.size());
    for (const BlendRegion& region : regions) {
        if (region.width == 0 || region.height == 0) {
            continue;
        }
        if (region.srcX >= rasterWidth || region.srcY >= rasterHeight || region.dstX >= frameWidth ||
            region.dstY >= frameHeight) {
            return false;
        }
        const std::uint64_t width =
            std::min({frameWidth - region.dstX, rasterWidth - region.srcX, region.width});
        const std::uint64_t height =
            std::min({frameHeight - region.dstY, rasterHeight - region.srcY, region.height});
        if (width == 0 || height == 0) {
            return false;
        }
        clipped.push_back({region.srcX, region.srcY, region.dstX, region.dstY, width, height});
    }

    const auto layout =
        QMPixelBufferHasValidPackedLayout(frame, frame->width(), frame->height(), frame->pixelFormat());
    if (!layout) {
        return false;
    }
    QMPixelBufferBaseAddressLock lock(frame, QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked()) {
        return false;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    for (const ClippedRegion& region : clipped) {
        switch (frame->pixelFormat()) {
        case kQMPixelFormatBGRA:
            blendBGRA(bytes, layout->bytesPerRow, raster.data(), rasterWidth, region);
            break;
        case kQMPixelFormat2vuy:
            blend2vuy(bytes, layout->bytesPerRow, raster.data(), rasterWidth, region);
            break;
        default:
            blendV210(bytes, layout->bytesPerRow, raster.data(), rasterWidth, region);
            break;
        }
    }
    return lock.unlock();
}
