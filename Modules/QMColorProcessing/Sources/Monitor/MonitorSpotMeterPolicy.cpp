#include "Preview/PreviewColorPipelinePixelRead.h"

#include <QMColorProcessing/CDL/CDLMath.h>
#include <QMColorProcessing/Monitor/MonitorSpotMeterPolicy.h>
#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <QMColorProcessing/Preview/PreviewMetalPackedBufferLayout.h>
#include <QMColorProcessing/Preview/PreviewPlanarBufferLayout.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Policy = MonitorSpotMeterPolicy;
using RGB = Policy::RGB;
using Transfer = QMCoreVideoFrameSignalContract::RGBTransfer;
using Range = QMCoreVideoFrameSignalContract::QuantizationRange;
namespace read = preview_pixel_read;

bool isFinite(RGB rgb) {
    return std::isfinite(rgb.r) && std::isfinite(rgb.g) && std::isfinite(rgb.b);
}

// The preserved exact PQ/HLG transfer of a contract, or none.
std::optional<Transfer> preservedHDRTransfer(const QMCoreVideoFrameSignalContract& contract) {
    if (contract.disposition() != QMCoreVideoFrameSignalContract::PixelDisposition::preserved) {
        return std::nullopt;
    }
    return PreviewHDRToneMapping::transfer(contract);
}

std::int64_t pixelFromFraction(double fraction, std::int64_t extent) {
    const auto index = static_cast<std::int64_t>(fraction * static_cast<double>(extent));
    return std::clamp<std::int64_t>(index, 0, extent - 1);
}

// The codes of one pixel of a 10-bit bi-planar frame: 16-bit little-endian words holding the
// sample in their top 10 bits.
std::optional<read::YCbCrCodes> readPlanar10(const QMPixelBuffer& buffer,
                                             const PreviewPlanarBufferLayout& layout, std::size_t x,
                                             std::size_t y) {
    const auto luma = buffer.planeBytes(0);
    const auto chroma = buffer.planeBytes(1);
    if (luma.empty() || chroma.empty()) {
        return std::nullopt;
    }
    const std::size_t lumaOffset = y * static_cast<std::size_t>(layout.lumaPitch) + 2 * x;
    const std::size_t chromaOffset = (y / 2) * static_cast<std::size_t>(layout.chromaPitch) + (x / 2) * 4;
    if (!read::holds(luma, lumaOffset, 2) || !read::holds(chroma, chromaOffset, 4)) {
        return std::nullopt;
    }
    return read::YCbCrCodes{static_cast<float>(read::littleEndian16(luma.data() + lumaOffset) >> 6),
                            static_cast<float>(read::littleEndian16(chroma.data() + chromaOffset) >> 6),
                            static_cast<float>(read::littleEndian16(chroma.data() + chromaOffset + 2) >> 6)};
}

} // namespace

Policy::Domain MonitorSpotMeterPolicy::domain(bool falseColorIgnoreLook) {
    return falseColorIgnoreLook ? Domain::inputSignal : Domain::displayedLook;
}

bool MonitorSpotMeterPolicy::lookCanBeMeasured(double lutStrength, bool compositeActive,
                                               bool advancedColorEnabled) {
    if (!(lutStrength <= 0) || compositeActive) {
        return false;
    }
    return !advancedColorEnabled;
}

std::optional<Policy::PixelIndex> MonitorSpotMeterPolicy::pixelIndex(Point tilePoint, Size tileSize,
                                                                     std::int64_t bufferWidth,
                                                                     std::int64_t bufferHeight,
                                                                     DisplayTransform displayTransform) {
    if (!(tileSize.width > 1) || !(tileSize.height > 1) || bufferWidth < 1 || bufferHeight < 1 ||
        !std::isfinite(tilePoint.x) || !std::isfinite(tilePoint.y) ||
        !std::isfinite(displayTransform.rotationDegrees) || !std::isfinite(displayTransform.scaleX) ||
        !std::isfinite(displayTransform.scaleY) || displayTransform.scaleX == 0 ||
        displayTransform.scaleY == 0) {
        return std::nullopt;
    }
    double x = tilePoint.x;
    double y = tilePoint.y;
    if (!displayTransform.isIdentity()) {
        const double cx = tileSize.width / 2;
        const double cy = tileSize.height / 2;
        const double u = (x - cx) / displayTransform.scaleX;
        const double v = (y - cy) / displayTransform.scaleY;
        const double r = std::fmod(displayTransform.rotationDegrees, 360.0);
        // Quarter turns are exact, so a rotated tile maps edge pixels without rounding drift.
        double c = 0, s = 0;
        if (r == 0) {
            c = 1, s = 0;
        } else if (r == 90 || r == -270) {
            c = 0, s = 1;
        } else if (r == 180 || r == -180) {
            c = -1, s = 0;
        } else if (r == 270 || r == -90) {
            c = 0, s = -1;
        } else {
            const double radians = r * std::numbers::pi / 180.0;
            c = std::cos(radians);
            s = std::sin(radians);
        }
        x = cx + u * c + v * s;
        y = cy - u * s + v * c;
    }
    const double bufferAspect = static_cast<double>(bufferWidth) / static_cast<double>(bufferHeight);
    double fittedWidth = 0, fittedHeight = 0;
    if (tileSize.width / tileSize.height < bufferAspect) {
        fittedWidth = tileSize.width;
        fittedHeight = tileSize.width / bufferAspect;
    } else {
        fittedHeight = tileSize.height;
        fittedWidth = tileSize.height * bufferAspect;
    }
    const double nx = (x - (tileSize.width - fittedWidth) / 2) / fittedWidth;
    const double ny = (y - (tileSize.height - fittedHeight) / 2) / fittedHeight;
    if (!(nx >= 0 && nx <= 1 && ny >= 0 && ny <= 1)) {
        return std::nullopt;
    }
    return PixelIndex{pixelFromFraction(nx, bufferWidth), pixelFromFraction(ny, bufferHeight)};
}

float MonitorSpotMeterPolicy::lumaIRE(RGB rgb, Matrix matrix) {
    float kr = 0.2126f, kg = 0.7152f, kb = 0.0722f;
    if (matrix == Matrix::rec601) {
        kr = 0.299f, kg = 0.587f, kb = 0.114f;
    } else if (matrix == Matrix::rec2020) {
        kr = 0.2627f, kg = 0.678f, kb = 0.0593f;
    }
    return 100.0f * (kr * rgb.r + kg * rgb.g + kb * rgb.b);
}

RGB MonitorSpotMeterPolicy::applyCDL(RGB rgb, const PreviewCDLParams& params) {
    if (!(params.enabled >= 0.5f)) {
        return rgb;
    }
    const CDLMath::RGB graded =
        CDLMath::apply({rgb.r, rgb.g, rgb.b}, params.grade(), 1.0f - params.strengthInv);
    return {graded[0], graded[1], graded[2]};
}

std::optional<Policy::HDRMetrics>
MonitorSpotMeterPolicy::hdrMetrics(RGB signal, const QMCoreVideoFrameSignalContract& contract) {
    const auto transfer = preservedHDRTransfer(contract);
    if (!transfer || !isFinite(signal)) {
        return std::nullopt;
    }
    const HDRBasis basis = *transfer == Transfer::pq ? HDRBasis::pqAbsolute : HDRBasis::hlgNominal1000;
    const auto inRange = [](float v) { return v >= 0 && v <= 1; };
    if (!inRange(signal.r) || !inRange(signal.g) || !inRange(signal.b)) {
        return HDRMetrics{basis, std::nullopt};
    }
    const auto nits = PreviewHDRToneMapping::linearNits(signal, *transfer);
    if (!nits) {
        return std::nullopt;
    }
    const float luminance = 0.2627f * nits->r + 0.678f * nits->g + 0.0593f * nits->b;
    if (!std::isfinite(luminance) || luminance < 0) {
        return std::nullopt;
    }
    return HDRMetrics{basis, luminance};
}

std::optional<Policy::Sample>
MonitorSpotMeterPolicy::sampleHDR(const QMPixelBuffer& buffer, std::int64_t x, std::int64_t y,
                                  const QMCoreVideoFrameSignalContract& contract, Domain sampleDomain) {
    if (!preservedHDRTransfer(contract) || QMCoreVideoFrameSignalContract::resolve(buffer) != contract) {
        return std::nullopt;
    }
    if (sampleDomain == Domain::displayedLook) {
        // The meter never re-creates a look on HDR frames.
        return Sample{Domain::displayedLook, LookUnavailable{}, std::nullopt};
    }
    if (x < 0 || x > buffer.width() - 1 || y < 0 || y > buffer.height() - 1) {
        return std::nullopt;
    }
    // Our buffers stay mapped for their whole life: the read-only lock a paged platform takes around
    // this read has no counterpart and cannot fail.
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(y);
    std::optional<read::YCbCrCodes> codes;
    switch (buffer.pixelFormat()) {
    case kQMPixelFormatXf20:
    case kQMPixelFormatX420: {
        const Range required = buffer.pixelFormat() == kQMPixelFormatXf20 ? Range::full : Range::narrow;
        if (!buffer.isPlanar() || contract.range() != required) {
            return std::nullopt;
        }
        const auto layout = PreviewPlanarBufferLayout::resolve(buffer);
        if (!layout || layout->bitDepth != 10) {
            return std::nullopt;
        }
        codes = readPlanar10(buffer, *layout, column, row);
        break;
    }
    case kQMPixelFormatV210: {
        if (buffer.isPlanar() || contract.range() == Range::full) {
            return std::nullopt;
        }
        const auto bytes = buffer.bytes();
        const auto layout = PreviewMetalPackedBufferLayout::resolve(
            buffer.width(), buffer.height(), static_cast<std::int64_t>(buffer.bytesPerRow()),
            static_cast<std::int64_t>(bytes.size()), true);
        if (!layout || bytes.empty()) {
            return std::nullopt;
        }
        codes = read::readV210(bytes, row * buffer.bytesPerRow(), column);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!codes) {
        return std::nullopt;
    }
    const RGB signal = PreviewColorPipeline::yCbCrToRGBSignal(codes->y, codes->cb, codes->cr, 10,
                                                              Matrix::rec2020, contract.range(), true);
    const auto metrics = hdrMetrics(signal, contract);
    if (!metrics) {
        return std::nullopt;
    }
    return Sample{Domain::inputSignal,
                  Measured{signal, lumaIRE(signal, Matrix::rec2020), x, y, buffer.width(), buffer.height()},
                  metrics};
}
