#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <algorithm>
#include <cmath>

namespace {

using RGB = PreviewHDRToneMapping::RGB;
using Transfer = PreviewHDRToneMapping::RGBTransfer;

bool isFinite(RGB rgb) {
    return std::isfinite(rgb.r) && std::isfinite(rgb.g) && std::isfinite(rgb.b);
}

float pqNormalisedPower(float nits) {
    const float v = std::clamp(nits / PreviewHDRToneMapping::assumedHDRPeakNits, 0.0f, 1.0f);
    return std::pow(v, 1.0f / 2.4f);
}

} // namespace

std::optional<Transfer> PreviewHDRToneMapping::transfer(const QMCoreVideoFrameSignalContract& contract) {
    using Matrix = QMCoreVideoFrameSignalContract::Matrix;
    using Primaries = QMCoreVideoFrameSignalContract::RGBPrimaries;
    if (contract.matrix() != Matrix::rec2020 || contract.rgbPrimaries() != Primaries::rec2020) {
        return std::nullopt;
    }
    if (contract.colorSpace() == VideoColorSpace::rec2020PQ && contract.rgbTransfer() == Transfer::pq) {
        return Transfer::pq;
    }
    if (contract.colorSpace() == VideoColorSpace::rec2020HLG && contract.rgbTransfer() == Transfer::hlg) {
        return Transfer::hlg;
    }
    return std::nullopt;
}

float PreviewHDRToneMapping::pqToNits(float signal) {
    if (!std::isfinite(signal)) {
        return 0;
    }
    const float e = std::clamp(signal, 0.0f, 1.0f);
    const float p = std::pow(e, 0.012683313f);
    const float numerator = std::max(p - 0.8359375f, 0.0f);
    const float denominator = 18.8515625f - 18.6875f * p;
    return 10000.0f * std::pow(numerator / denominator, 6.2773948f);
}

float PreviewHDRToneMapping::hlgToSceneLinear(float signal) {
    if (!std::isfinite(signal) || signal <= 0) {
        return 0;
    }
    const float e = std::min(signal, 1.0f);
    if (e <= 0.5f) {
        return e * e / 3.0f;
    }
    return (std::exp((e - 0.55991073f) / 0.17883277f) + 0.28466892f) / 12.0f;
}

std::optional<RGB> PreviewHDRToneMapping::linearNits(RGB signal, RGBTransfer transfer) {
    switch (transfer) {
    case Transfer::hlg: {
        const RGB scene{hlgToSceneLinear(signal.r), hlgToSceneLinear(signal.g), hlgToSceneLinear(signal.b)};
        const float ys = 0.2627f * scene.r + 0.678f * scene.g + 0.0593f * scene.b;
        // The HLG OOTF with system gamma 1.2 at the nominal 1000 cd/m² peak.
        const float gain = assumedHDRPeakNits * std::pow(std::max(ys, 0.0f), 0.2f);
        return RGB{gain * scene.r, gain * scene.g, gain * scene.b};
    }
    case Transfer::pq:
        return RGB{pqToNits(signal.r), pqToNits(signal.g), pqToNits(signal.b)};
    case Transfer::rec709:
    case Transfer::sRGB:
        break;
    }
    return std::nullopt;
}

float PreviewHDRToneMapping::methodAMappedSignalLuma(float luma) {
    if (!std::isfinite(luma) || !(luma > 0)) {
        return 0;
    }
    const float y = std::min(luma, 1.0f);
    const float p = std::log(1.0f + (rhoHDR - 1.0f) * y) / std::log(rhoHDR);
    float c = 0;
    if (p <= 0.7399f) {
        c = 1.077f * p;
    } else if (p < 0.9909f) {
        c = -1.151f * p * p + 2.7811f * p - 0.6302f;
    } else {
        c = 0.5f * p + 0.5f;
    }
    return (std::pow(rhoSDR, c) - 1.0f) / (rhoSDR - 1.0f);
}

RGB PreviewHDRToneMapping::methodASDRSignalRec2020(RGB nits) {
    if (!isFinite(nits)) {
        return {};
    }
    const float r = pqNormalisedPower(nits.r);
    const float g = pqNormalisedPower(nits.g);
    const float b = pqNormalisedPower(nits.b);
    const float y = 0.2627f * r + 0.678f * g + 0.0593f * b;
    if (y <= 0) {
        return {};
    }
    const float ysdr = methodAMappedSignalLuma(y);
    const float f = ysdr / (1.1f * y);
    const float cb = f * (b - y) / 1.8814f;
    const float cr = f * (r - y) / 1.4746f;
    const float ytmo = ysdr - std::max(0.1f * cr, 0.0f);
    return {ytmo + 1.4746f * cr, ytmo - 0.16455f * cb - 0.57135f * cr, ytmo + 1.8814f * cb};
}

RGB PreviewHDRToneMapping::linearRec709(RGB nits) {
    const RGB s = methodASDRSignalRec2020(nits);
    const RGB linear2020{std::pow(std::max(s.r, 0.0f), 2.4f), std::pow(std::max(s.g, 0.0f), 2.4f),
                         std::pow(std::max(s.b, 0.0f), 2.4f)};
    return PreviewColorPipeline::clamp(PreviewColorPipeline::sourceLinearRGBToRec709(
        linear2020, QMCoreVideoFrameSignalContract::RGBPrimaries::rec2020));
}

std::optional<RGB> PreviewHDRToneMapping::signalRec709(RGB signal, RGBTransfer transfer) {
    const auto nits = linearNits(signal, transfer);
    if (!nits) {
        return std::nullopt;
    }
    return PreviewColorPipeline::rec709LinearToGamma(linearRec709(*nits));
}

float PreviewHDRToneMapping::mappedLuminance(float nits) {
    if (!std::isfinite(nits) || !(nits > 0)) {
        return 0;
    }
    const float y = std::pow(std::min(nits / assumedHDRPeakNits, 1.0f), 1.0f / 2.4f);
    return std::pow(methodAMappedSignalLuma(y), 2.4f);
}
