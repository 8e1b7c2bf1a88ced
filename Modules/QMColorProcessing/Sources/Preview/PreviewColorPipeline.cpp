#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using RGB = PreviewColorPipeline::RGB;
using Matrix = PreviewColorPipeline::Matrix;
using Range = PreviewColorPipeline::QuantizationRange;
using Primaries = PreviewColorPipeline::RGBPrimaries;
using Transfer = PreviewColorPipeline::RGBTransfer;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Cr to R, Cb to G, Cr to G, Cb to B.
struct MatrixCoefficients {
    float a;
    float b;
    float c;
    float d;
};

MatrixCoefficients coefficients(Matrix matrix) {
    switch (matrix) {
    case Matrix::rec601:
        return {1.402f, 0.344136f, 0.714136f, 1.772f};
    case Matrix::rec2020:
        return {1.4746f, 0.16455f, 0.57135f, 1.8814f};
    case Matrix::rec709:
        break;
    }
    return {1.5748f, 0.1873f, 0.4681f, 1.8556f};
}

RGB combine(float y, float cb, float cr, const MatrixCoefficients& k) {
    return {y + k.a * cr, y - k.b * cb - k.c * cr, y + k.d * cb};
}

// Rows give output R, G, B; columns are input R, G, B.
using Matrix3 = float[3][3];

constexpr Matrix3 smpteCToRec709 = {{0.9395421f, 0.0501814f, 0.0102766f},
                                    {0.0177722f, 0.9657929f, 0.0164349f},
                                    {-0.0016216f, -0.0043697f, 1.0059913f}};
constexpr Matrix3 ebu3213ToRec709 = {
    {1.0440432f, -0.0440432f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0117934f, 0.9882066f}};
constexpr Matrix3 rec2020ToRec709 = {{1.660491f, -0.5876411f, -0.0728499f},
                                     {-0.1245505f, 1.1328999f, -0.0083494f},
                                     {-0.0181508f, -0.1005789f, 1.1187297f}};
constexpr Matrix3 p3D65ToRec709 = {
    {1.2249402f, -0.2249402f, 0.0f}, {-0.0420569f, 1.0420569f, 0.0f}, {-0.0196376f, -0.0786361f, 1.0982736f}};

RGB multiply(const Matrix3& m, RGB v) {
    return {m[0][0] * v.r + m[0][1] * v.g + m[0][2] * v.b, m[1][0] * v.r + m[1][1] * v.g + m[1][2] * v.b,
            m[2][0] * v.r + m[2][1] * v.g + m[2][2] * v.b};
}

bool readSwitch(const char* name) {
    return PreviewColorPipeline::switchValueIsOn(std::getenv(name));
}

} // namespace

bool PreviewColorPipeline::switchValueIsOn(const char* value) {
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool PreviewColorPipeline::rgbDumpEnabled() {
    // Read once: a diagnostic run keeps one setting from its first frame to its last.
    static const bool enabled = readSwitch("QM_PREVIEW_RGB_DUMP");
    return enabled;
}

bool PreviewColorPipeline::legacyGammaEnabled() {
    static const bool enabled = readSwitch("QM_PREVIEW_LEGACY_GAMMA");
    return enabled;
}

RGB PreviewColorPipeline::yCbCr10ToRGB709(float y10, float cb10, float cr10) {
    const float y = (y10 / 1023.0f - 0.062561095f) * 1.1678082f;
    const float cb = (cb10 / 1023.0f - 0.50048876f) * 1.141741f;
    const float cr = (cr10 / 1023.0f - 0.50048876f) * 1.141741f;
    return clamp(combine(y, cb, cr, coefficients(Matrix::rec709)));
}

RGB PreviewColorPipeline::yCbCr8ToRGB709(float y8, float cb8, float cr8) {
    const float y = (y8 - 16.0f) * 0.00456621f;
    const float cb = (cb8 - 128.0f) * 0.004464286f;
    const float cr = (cr8 - 128.0f) * 0.004464286f;
    return clamp(combine(y, cb, cr, coefficients(Matrix::rec709)));
}

RGB PreviewColorPipeline::yCbCrToRGBSignal(float y, float cb, float cr, std::int32_t bitDepth, Matrix matrix,
                                           QuantizationRange range, bool preserveExcursions) {
    const float m = bitDepth == 10 ? 4.0f : 1.0f;
    const float fullMaximum = bitDepth == 10 ? 1023.0f : 255.0f;
    float luma = 0, blue = 0, red = 0;
    if (range == Range::full) {
        luma = y / fullMaximum;
        blue = (cb - 128.0f * m) / fullMaximum;
        red = (cr - 128.0f * m) / fullMaximum;
    } else {
        luma = (y - 16.0f * m) / (219.0f * m);
        blue = (cb - 128.0f * m) / (224.0f * m);
        red = (cr - 128.0f * m) / (224.0f * m);
    }
    const RGB rgb = combine(luma, blue, red, coefficients(matrix));
    // Only the Rec.709 matrix is clamped: Rec.601 and Rec.2020 signals keep their excursions for
    // the primaries conversion that follows.
    if (matrix == Matrix::rec709 && !preserveExcursions) {
        return clamp(rgb);
    }
    return rgb;
}

RGB PreviewColorPipeline::sourceLinearRGBToRec709(RGB rgb, RGBPrimaries primaries) {
    switch (primaries) {
    case Primaries::rec709:
        return rgb;
    case Primaries::smpteC:
        return multiply(smpteCToRec709, rgb);
    case Primaries::ebu3213:
        return multiply(ebu3213ToRec709, rgb);
    case Primaries::rec2020:
        return multiply(rec2020ToRec709, rgb);
    case Primaries::p3D65:
        return multiply(p3D65ToRec709, rgb);
    }
    return rgb;
}

std::optional<RGB> PreviewColorPipeline::sourceSignalRGBToRec709(RGB rgb, RGBPrimaries primaries) {
    switch (primaries) {
    case Primaries::rec709:
        return rgb;
    case Primaries::smpteC:
    case Primaries::ebu3213:
    case Primaries::rec2020:
        return rec709LinearToGamma(sourceLinearRGBToRec709(rec709GammaToLinear(rgb), primaries));
    case Primaries::p3D65:
        break;
    }
    return std::nullopt;
}

std::optional<RGB> PreviewColorPipeline::sourceBGRASignalRGBToRec709(RGB rgb, RGBPrimaries primaries,
                                                                     RGBTransfer transfer) {
    if (transfer == Transfer::rec709) {
        return sourceSignalRGBToRec709(rgb, primaries);
    }
    if (transfer == Transfer::sRGB && primaries == Primaries::p3D65) {
        return rec709LinearToGamma(sourceLinearRGBToRec709(sRGBGammaToLinear(rgb), primaries));
    }
    return std::nullopt;
}

float PreviewColorPipeline::rec709GammaToLinear(float x) {
    if (x <= 0.081f) {
        return x / 4.5f;
    }
    const float t = std::max((x + 0.099f) / 1.099f, 0.0f);
    return std::pow(t, 2.2222223f);
}

float PreviewColorPipeline::rec709LinearToGamma(float x) {
    const float v = std::max(x, 0.0f);
    const float encoded = v <= 0.018f ? 4.5f * v : 1.099f * std::pow(v, 0.45f) - 0.099f;
    return std::min(encoded, 1.0f);
}

float PreviewColorPipeline::sRGBGammaToLinear(float x) {
    if (x <= 0.04045f) {
        return x / 12.92f;
    }
    return std::pow(std::max((x + 0.055f) / 1.055f, 0.0f), 2.4f);
}

float PreviewColorPipeline::sRGBEncode(float x) {
    const float v = clamp01(x);
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

RGB PreviewColorPipeline::rec709GammaToLinear(RGB rgb) {
    return {rec709GammaToLinear(rgb.r), rec709GammaToLinear(rgb.g), rec709GammaToLinear(rgb.b)};
}

RGB PreviewColorPipeline::rec709LinearToGamma(RGB rgb) {
    return {rec709LinearToGamma(rgb.r), rec709LinearToGamma(rgb.g), rec709LinearToGamma(rgb.b)};
}

RGB PreviewColorPipeline::sRGBGammaToLinear(RGB rgb) {
    return {sRGBGammaToLinear(rgb.r), sRGBGammaToLinear(rgb.g), sRGBGammaToLinear(rgb.b)};
}

RGB PreviewColorPipeline::sRGBEncode(RGB rgb) {
    return {sRGBEncode(rgb.r), sRGBEncode(rgb.g), sRGBEncode(rgb.b)};
}

RGB PreviewColorPipeline::clamp(RGB rgb) {
    return {clamp01(rgb.r), clamp01(rgb.g), clamp01(rgb.b)};
}

RGB PreviewColorPipeline::shaderReturnRGB(RGB gammaEncoded709, bool legacyGamma) {
    // An sRGB-encoding drawable encodes what the fragment stage returns, so the legacy path hands
    // it linear light.
    return legacyGamma ? rec709GammaToLinear(gammaEncoded709) : clamp(gammaEncoded709);
}

RGB PreviewColorPipeline::drawableEncodedRGB(RGB gammaEncoded709, bool legacyGamma) {
    return legacyGamma ? sRGBEncode(rec709GammaToLinear(gammaEncoded709)) : clamp(gammaEncoded709);
}
