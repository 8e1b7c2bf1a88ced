#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <algorithm>
#include <cmath>

namespace {

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// pow with the edge cases spelled out, so that every path agrees on 0 raised to 0 or below (and on
// the common exponent 1, which the kernels' pow would only approximate).
float power(float value, float exponent) {
    if (exponent == 1.0f) {
        return value;
    }
    if (value == 0.0f) {
        return exponent > 0.0f ? 0.0f : (exponent == 0.0f ? 1.0f : INFINITY);
    }
    return std::pow(value, exponent);
}

// The power part of the grade's first step, by processing style.
float powerStep(float value, float exponent, float style) {
    if (style == 2.0f) {
        return value < 0.0f ? value : power(value, exponent);
    }
    if (style == 1.0f) {
        return power(clamp01(value), exponent);
    }
    return power(value <= 0.0f ? 0.0f : value, exponent);
}

QMLUTBaker::RGB gradePixel(const QMLUTBaker::RGB& input, const QMCDLParams& grade) {
    QMLUTBaker::RGB graded{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const float value = std::fma(input[channel], grade.slope[channel], grade.offset[channel]);
        graded[channel] = powerStep(value, grade.power[channel], grade.processingStyle);
    }
    const float luma = 0.2126f * graded[0] + 0.7152f * graded[1] + 0.0722f * graded[2];
    for (float& channel : graded) {
        channel = luma + grade.saturation * (channel - luma);
        if (grade.processingStyle != 2.0f) {
            channel = clamp01(channel);
        }
    }
    const float t = clamp01(grade.strengthInv);
    QMLUTBaker::RGB blended{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        blended[channel] = input[channel] + (1.0f - t) * (graded[channel] - input[channel]);
        if (!std::isfinite(blended[channel])) {
            return {0.0f, 0.0f, 0.0f};
        }
    }
    return blended;
}

float lerp(float a, float b, float f) {
    return std::fma(b - a, f, a);
}

std::uint16_t code(float value, float maximum) {
    const float rounded = std::round(value); // half away from zero
    if (!(rounded > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint16_t>(std::min(rounded, maximum));
}

QMLUTBaker::RGB toRGB(float y, float cb, float cr, float lumaOffset, float lumaRange, float chromaOffset,
                      float chromaRange, const QMProcessingColorContract& contract) {
    const float yn = (y - lumaOffset) / lumaRange;
    const float cbn = (cb - chromaOffset) / chromaRange;
    const float crn = (cr - chromaOffset) / chromaRange;
    return {clamp01(yn + contract.crToRed * crn),
            clamp01(yn - contract.cbToGreen * cbn - contract.crToGreen * crn),
            clamp01(yn + contract.cbToBlue * cbn)};
}

QMLUTBaker::YCbCr toYCbCr(const QMLUTBaker::RGB& rgb, float lumaOffset, float lumaRange, float chromaOffset,
                          float chromaRange, float maximum, const QMProcessingColorContract& contract) {
    const float yp = contract.lumaRed * rgb[0] + contract.lumaGreen * rgb[1] + contract.lumaBlue * rgb[2];
    return {code(lumaRange * yp + lumaOffset, maximum),
            code(chromaRange * (rgb[2] - yp) / contract.cbToBlue + chromaOffset, maximum),
            code(chromaRange * (rgb[0] - yp) / contract.crToRed + chromaOffset, maximum)};
}

} // namespace

QMPackedMetalApplyOutcome QMResolvePackedMetalApplyReceipt(bool /*completed*/, bool copiedBack,
                                                           bool unlocked) {
    // Once the result was copied into the frame, the frame is changed whatever else is reported: the
    // processor path must not run over it a second time.
    if (copiedBack && unlocked) {
        return QMPackedMetalApplyOutcome::applied;
    }
    if (!unlocked) {
        return QMPackedMetalApplyOutcome::failed;
    }
    return QMPackedMetalApplyOutcome::notApplied;
}

QMLUTBaker::RGB QMLUTBaker::yuv8ToRGB(std::uint8_t y, std::uint8_t cb, std::uint8_t cr,
                                      const QMProcessingColorContract& contract) {
    return toRGB(y, cb, cr, contract.lumaOffset8, contract.lumaRange8, contract.chromaOffset8,
                 contract.chromaRange8, contract);
}

QMLUTBaker::RGB QMLUTBaker::yuv10ToRGB(std::uint16_t y, std::uint16_t cb, std::uint16_t cr,
                                       const QMProcessingColorContract& contract) {
    return toRGB(y, cb, cr, contract.lumaOffset10, contract.lumaRange10, contract.chromaOffset10,
                 contract.chromaRange10, contract);
}

QMLUTBaker::YCbCr QMLUTBaker::rgbToYUV8(const RGB& rgb, const QMProcessingColorContract& contract) {
    return toYCbCr(rgb, contract.lumaOffset8, contract.lumaRange8, contract.chromaOffset8,
                   contract.chromaRange8, 255.0f, contract);
}

QMLUTBaker::YCbCr QMLUTBaker::rgbToYUV10(const RGB& rgb, const QMProcessingColorContract& contract) {
    return toYCbCr(rgb, contract.lumaOffset10, contract.lumaRange10, contract.chromaOffset10,
                   contract.chromaRange10, 1023.0f, contract);
}

QMLUTBaker::RGB QMLUTBaker::sample(const RGB& rgb) const {
    const RGB clamped{clamp01(rgb[0]), clamp01(rgb[1]), clamp01(rgb[2])};
    const int n = lutSize_;
    if (n < 2 || entries_.size() != static_cast<std::size_t>(n) * n * n * 3) {
        return clamped;
    }
    int i0[3];
    int i1[3];
    float f[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float x = clamped[static_cast<std::size_t>(axis)] * static_cast<float>(n - 1);
        i0[axis] = static_cast<int>(std::floor(x));
        i1[axis] = std::min(i0[axis] + 1, n - 1);
        f[axis] = x - static_cast<float>(i0[axis]);
    }
    const auto entry = [&](int i, int j, int k, int channel) {
        return entries_[(static_cast<std::size_t>(k * n + j) * n + i) * 3 +
                        static_cast<std::size_t>(channel)];
    };
    RGB result{};
    for (int channel = 0; channel < 3; ++channel) {
        const float c00 =
            lerp(entry(i0[0], i0[1], i0[2], channel), entry(i1[0], i0[1], i0[2], channel), f[0]);
        const float c10 =
            lerp(entry(i0[0], i1[1], i0[2], channel), entry(i1[0], i1[1], i0[2], channel), f[0]);
        const float c01 =
            lerp(entry(i0[0], i0[1], i1[2], channel), entry(i1[0], i0[1], i1[2], channel), f[0]);
        const float c11 =
            lerp(entry(i0[0], i1[1], i1[2], channel), entry(i1[0], i1[1], i1[2], channel), f[0]);
        result[static_cast<std::size_t>(channel)] = lerp(lerp(c00, c10, f[1]), lerp(c01, c11, f[1]), f[2]);
    }
    return result;
}

QMLUTBaker::RGB QMLUTBaker::applyToRGB(const RGB& rgb) const {
    RGB graded = rgb;
    if (grade_.enabled >= 0.5f) {
        if (grade_.enabled >= 1.5f) {
            graded = {0.0f, 0.0f, 0.0f};
        } else if (grade_.strengthInv < 1.0f) {
            graded = gradePixel(rgb, grade_);
        }
    }
    const RGB clamped{clamp01(graded[0]), clamp01(graded[1]), clamp01(graded[2])};
    const RGB looked = sample(clamped);
    const float strength = clamp01(static_cast<float>(strength_));
    RGB result{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        result[channel] = clamped[channel] + strength * (looked[channel] - clamped[channel]);
    }
    return result;
}

bool QMLUTBaker::admitsGrade(const QMCDLParams& grade) {
    // Off, without effect, clamped before the power (ASC forward), or rendered black: nothing can
    // overflow.
    if (!(grade.enabled >= 0.5f) || grade.enabled >= 1.5f || grade.strengthInv >= 1.0f ||
        grade.processingStyle == 1.0f) {
        return true;
    }
    float bounds[3];
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const float lo = powerStep(grade.offset[channel], grade.power[channel], grade.processingStyle);
        const float hi = powerStep(grade.slope[channel] + grade.offset[channel], grade.power[channel],
                                   grade.processingStyle);
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
            return false;
        }
        bounds[channel] = std::max(std::fabs(lo), std::fabs(hi));
    }
    const float luma = 0.2126f * bounds[0] + 0.7152f * bounds[1] + 0.0722f * bounds[2];
    const float largest = std::max({bounds[0], bounds[1], bounds[2]});
    const float bound = std::fabs(1.0f - grade.saturation) * luma + std::fabs(grade.saturation) * largest;
    return std::isfinite(bound) && bound < maximumGradeBound;
}
