#include "Preview/PreviewColorPipelinePixelRead.h"

#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>

// Our pixel buffers keep their memory mapped for their whole life, so the read-only base-address
// lock of a platform with paged-out surfaces has nothing to do here and cannot fail; a buffer
// without pixel memory is still refused as one without a base address.

namespace {

using RGB = PreviewColorPipeline::RGB;
using Matrix = PreviewColorPipeline::Matrix;
namespace read = preview_pixel_read;

std::optional<RGB> convertYCbCr(const read::YCbCrCodes& codes, std::int32_t bitDepth,
                                const QMCoreVideoFrameSignalContract& contract, bool preserveInputSignal) {
    const auto matrix = contract.matrix();
    const auto primaries = contract.sourcePrimariesForRec709SDRPreview();
    if (!matrix || !primaries) {
        return std::nullopt;
    }
    const RGB decoded = PreviewColorPipeline::yCbCrToRGBSignal(codes.y, codes.cb, codes.cr, bitDepth, *matrix,
                                                               contract.range(), true);
    if (preserveInputSignal) {
        return decoded;
    }
    if (*matrix == Matrix::rec709) {
        return PreviewColorPipeline::sourceSignalRGBToRec709(PreviewColorPipeline::clamp(decoded),
                                                             *primaries);
    }
    return PreviewColorPipeline::sourceSignalRGBToRec709(decoded, *primaries);
}

std::optional<RGB> sampleMapped(const QMPixelBuffer& buffer, std::int64_t x, std::int64_t y,
                                const QMCoreVideoFrameSignalContract& contract, bool preserveInputSignal) {
    const auto bytes = buffer.bytes();
    if (bytes.empty() || buffer.width() < 1 || buffer.height() < 1) {
        return std::nullopt;
    }
    const auto column = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, buffer.width() - 1));
    const auto row = static_cast<std::size_t>(std::clamp<std::int64_t>(y, 0, buffer.height() - 1));
    const std::size_t rowStart = row * buffer.bytesPerRow();

    switch (buffer.pixelFormat()) {
    case kQMPixelFormat2vuy: {
        const auto codes = read::read2vuy(bytes, rowStart, column);
        if (!codes) {
            return std::nullopt;
        }
        return convertYCbCr(*codes, 8, contract, preserveInputSignal);
    }
    case kQMPixelFormatV210: {
        const auto codes = read::readV210(bytes, rowStart, column);
        if (!codes) {
            return std::nullopt;
        }
        return convertYCbCr(*codes, 10, contract, preserveInputSignal);
    }
    case kQMPixelFormatBGRA: {
        const std::size_t offset = rowStart + column * 4;
        if (!read::holds(bytes, offset, 4)) {
            return std::nullopt;
        }
        const std::byte* pixel = bytes.data() + offset;
        const RGB rgb{static_cast<float>(pixel[2]) / 255.0f, static_cast<float>(pixel[1]) / 255.0f,
                      static_cast<float>(pixel[0]) / 255.0f};
        if (preserveInputSignal) {
            return rgb;
        }
        const auto axes = contract.sourceBGRAAxesForRec709SDRPreview();
        if (!axes) {
            return std::nullopt;
        }
        return PreviewColorPipeline::sourceBGRASignalRGBToRec709(rgb, axes->primaries, axes->transfer);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<RGB>
PreviewColorPipeline::sampleGammaEncodedRGB(const QMPixelBuffer& buffer, std::int64_t x, std::int64_t y,
                                            const QMCoreVideoFrameSignalContract& signalContract,
                                            bool preserveInputSignal) {
    return sampleMapped(buffer, x, y, signalContract, preserveInputSignal);
}

std::optional<RGB> PreviewColorPipeline::sampleCenterDrawableRGB(
    const QMPixelBuffer& buffer, const std::optional<QMCoreVideoFrameSignalContract>& signalContract) {
    return sampleCenterDrawableRGB(buffer, signalContract, legacyGammaEnabled());
}

std::optional<RGB> PreviewColorPipeline::sampleCenterDrawableRGB(
    const QMPixelBuffer& buffer, const std::optional<QMCoreVideoFrameSignalContract>& signalContract,
    bool legacyGamma) {
    if (buffer.width() < 1 || buffer.height() < 1 || !signalContract) {
        return std::nullopt;
    }
    const auto sample = sampleMapped(buffer, buffer.width() / 2, buffer.height() / 2, *signalContract, false);
    if (!sample) {
        return std::nullopt;
    }
    return drawableEncodedRGB(*sample, legacyGamma);
}
