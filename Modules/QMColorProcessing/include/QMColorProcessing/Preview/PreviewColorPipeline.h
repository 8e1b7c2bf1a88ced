#pragma once
// The colour decisions of the live preview, one pixel at a time on the processor: how a source
// frame's signal (8/10-bit Y'CbCr or 8-bit BGRA, described by its frame colour signal contract)
// becomes gamma-encoded Rec.709 R'G'B' for an SDR display, how other primaries are converted, and
// what the preview's drawable holds with and without the legacy-gamma switch.
//
// A namespace of pure functions: no instances, no state beyond the two diagnostic switches, which
// are read from the environment once per process and never change. Nothing throws; an input that
// cannot be handled gives an absent result and the caller falls back. All arithmetic is 32-bit
// float, without allocation (the strip renderer calls these for every pixel it converts).
// Threads: every function is reentrant and may run on any thread at once. The sampling functions
// only read the pixel buffer they are given; they never write it.

#include <QMMedia/QMPixelBuffer.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <cstdint>
#include <optional>

class PreviewColorPipeline {
public:
    using Matrix = QMCoreVideoFrameSignalContract::Matrix;
    using QuantizationRange = QMCoreVideoFrameSignalContract::QuantizationRange;
    using RGBPrimaries = QMCoreVideoFrameSignalContract::RGBPrimaries;
    using RGBTransfer = QMCoreVideoFrameSignalContract::RGBTransfer;

    // Three 32-bit floats, R, G, B. Unless a function says otherwise: gamma-encoded Rec.709
    // (BT.709 primaries and white, BT.709 curve), nominal range 0 to 1.
    struct RGB {
        float r = 0;
        float g = 0;
        float b = 0;
        friend constexpr bool operator==(const RGB&, const RGB&) = default;
    };

    PreviewColorPipeline() = delete;

    // Diagnostic switches: on only when "QM_PREVIEW_RGB_DUMP" / "QM_PREVIEW_LEGACY_GAMMA" is
    // exactly "1" in the environment at first use.
    static bool rgbDumpEnabled();
    static bool legacyGammaEnabled();
    // The rule the switches apply to a variable's value (none when the variable is unset).
    static bool switchValueIsOn(const char* value);

    // Fixed BT.709 narrow-range decoders; the result is clamped to 0...1. Codes are the integer
    // code values held as floats.
    static RGB yCbCr10ToRGB709(float y10, float cb10, float cr10);
    static RGB yCbCr8ToRGB709(float y8, float cb8, float cr8);

    // General decoder: R'G'B' in the source's primaries. Bit depth 10 scales codes by 4 (maximum
    // 1023); every other depth decodes as 8 bits. Unknown range decodes as narrow. Clamped only for
    // the rec709 matrix without preserveExcursions.
    static RGB yCbCrToRGBSignal(float y, float cb, float cr, std::int32_t bitDepth, Matrix matrix,
                                QuantizationRange range, bool preserveExcursions);

    // R'G'B' (BT.709 curve) in the given primaries to gamma-encoded Rec.709. rec709 returns the
    // input unchanged and unclamped; p3D65 gives none.
    static std::optional<RGB> sourceSignalRGBToRec709(RGB rgb, RGBPrimaries primaries);
    // The R'G'B' of an 8-bit BGRA pixel (bytes / 255) to gamma-encoded Rec.709, for the pairs
    // (rec709, rec709), (smpteC | ebu3213 | rec2020, rec709) and (p3D65, sRGB); none otherwise.
    static std::optional<RGB> sourceBGRASignalRGBToRec709(RGB rgb, RGBPrimaries primaries,
                                                          RGBTransfer transfer);
    // Linear RGB in the given primaries to linear Rec.709; not clamped.
    static RGB sourceLinearRGBToRec709(RGB rgb, RGBPrimaries primaries);

    // Transfer curves, per channel.
    static float rec709GammaToLinear(float x);
    static float rec709LinearToGamma(float x);
    static float sRGBGammaToLinear(float x);
    static float sRGBEncode(float x);
    static RGB rec709GammaToLinear(RGB rgb);
    static RGB rec709LinearToGamma(RGB rgb);
    static RGB sRGBGammaToLinear(RGB rgb);
    // Clamps to 0...1 first.
    static RGB sRGBEncode(RGB rgb);
    // Each channel to 0...1.
    static RGB clamp(RGB rgb);

    // What the preview's fragment stage returns for a gamma-encoded Rec.709 value: with legacy gamma
    // (an sRGB-encoding drawable) its linear light, otherwise the clamped value.
    static RGB shaderReturnRGB(RGB gammaEncoded709, bool legacyGamma);
    // What the drawable then holds.
    static RGB drawableEncodedRGB(RGB gammaEncoded709, bool legacyGamma);

    // One pixel of a '2vuy', 'v210' or 'BGRA' buffer; x and y are clamped into the frame. With
    // preserveInputSignal the decoded signal comes back unconverted (for BGRA without consulting
    // the contract); otherwise it is converted to gamma-encoded Rec.709. None for another format,
    // a buffer without pixel memory, or a contract the preview cannot convert from.
    static std::optional<RGB> sampleGammaEncodedRGB(const QMPixelBuffer& buffer, std::int64_t x,
                                                    std::int64_t y,
                                                    const QMCoreVideoFrameSignalContract& signalContract,
                                                    bool preserveInputSignal);
    // The drawable value of the centre pixel (width / 2, height / 2); none without a contract, for
    // an empty frame or when the pixel cannot be sampled. The first form uses legacyGammaEnabled().
    static std::optional<RGB>
    sampleCenterDrawableRGB(const QMPixelBuffer& buffer,
                            const std::optional<QMCoreVideoFrameSignalContract>& signalContract);
    static std::optional<RGB>
    sampleCenterDrawableRGB(const QMPixelBuffer& buffer,
                            const std::optional<QMCoreVideoFrameSignalContract>& signalContract,
                            bool legacyGamma);
};
