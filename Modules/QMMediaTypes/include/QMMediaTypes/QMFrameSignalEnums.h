#pragma once
// The small vocabularies of a frame's colour signal contract: Y'CbCr matrix, quantization range,
// RGB primaries, transfer function and pixel disposition, with the 32-bit raw values the rules core
// exchanges; and the kinds used by preview monitoring and Rec.709 SDR conversion input checks.
// Constants and pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string_view>

enum class QMFrameSignalMatrix : std::uint32_t {
    rec709 = 0,
    rec601 = 1,
    rec2020 = 2,
};

enum class QMFrameSignalQuantizationRange : std::uint32_t {
    narrow = 0,
    full = 1,
    unknown = 2,
};

enum class QMFrameSignalRGBPrimaries : std::uint32_t {
    rec709 = 0,
    smpteC = 1,
    ebu3213 = 2,
    rec2020 = 3,
    p3D65 = 4,
};

enum class QMFrameSignalRGBTransfer : std::uint32_t {
    rec709 = 0,
    sRGB = 1,
    pq = 2,
    hlg = 3,
};

// Whether the pixels are still the source's own or were already processed into Rec.709.
enum class QMFrameSignalPixelDisposition : std::uint32_t {
    preserved = 1,
    processedRec709 = 2,
};

// Decoding raw values: every value but the listed ones is refused.
std::optional<QMFrameSignalMatrix> QMFrameSignalMatrixFromRawValue(std::uint32_t rawValue);
std::optional<QMFrameSignalQuantizationRange>
QMFrameSignalQuantizationRangeFromRawValue(std::uint32_t rawValue);
std::optional<QMFrameSignalRGBPrimaries> QMFrameSignalRGBPrimariesFromRawValue(std::uint32_t rawValue);
std::optional<QMFrameSignalRGBTransfer> QMFrameSignalRGBTransferFromRawValue(std::uint32_t rawValue);
std::optional<QMFrameSignalPixelDisposition>
QMFrameSignalPixelDispositionFromRawValue(std::uint32_t rawValue);

template <class Enumeration> constexpr std::uint32_t QMFrameSignalRawValue(Enumeration value) {
    return static_cast<std::uint32_t>(value);
}

// The value the packed-YUV preview shader takes for a range: 1 for full, 0 otherwise.
std::uint32_t QMFrameSignalPackedYUVShaderValue(QMFrameSignalQuantizationRange range);

// Who vouches for a preview's colour: the frame's own evidence, or only an AJA card's register
// estimate.
enum class QMFrameSignalPreviewMonitoringAuthority {
    frameColorContract,
    unconfirmedAJARegister,
};

// What an AJA register estimate rests on: the register's declaration, or the standard assumed for
// the raster.
enum class QMFrameSignalRegisterEstimateBasis {
    declaredRegister,
    assumedStandard,
};

// How much a Rec.709 SDR conversion input admits: Rec.709 only, or also Rec.601, Rec.2020 SDR and
// P3 D65 with the sRGB curve.
enum class QMFrameSignalSDRConversionInputBreadth {
    rec709Only,
    widenedSDR,
};

// Colour authorities other than the tags that the contract does not interpret.
enum class QMFrameSignalAlternateAuthority {
    iccProfile,
    gammaLevel,
    masteringDisplay,
    contentLightLevel,
    logTransferFunction,
};

// The case name ("iccProfile", ...).
std::string_view QMFrameSignalAlternateAuthorityRawValue(QMFrameSignalAlternateAuthority authority);
