#pragma once
// The image buffer attachment keys the system reads and writes, and the text values of its colour
// tags (primaries, transfer function, Y'CbCr matrix, chroma location). Compare tag values with
// these constants by exact text. Constants; any thread.

#include <string_view>

// Colour tags: text values (see below).
inline constexpr std::string_view kQMImageBufferColorPrimariesKey = "ColorPrimaries";
inline constexpr std::string_view kQMImageBufferTransferFunctionKey = "TransferFunction";
inline constexpr std::string_view kQMImageBufferYCbCrMatrixKey = "YCbCrMatrix";
// A QMColorSpace value.
inline constexpr std::string_view kQMImageBufferColorSpaceKey = "CGColorSpace";
// Other colour authorities: ICC profile (data), gamma level (number), mastering display colour
// volume (data), content light level (data), log transfer function (text), ambient viewing
// environment (data).
inline constexpr std::string_view kQMImageBufferICCProfileKey = "ICCProfile";
inline constexpr std::string_view kQMImageBufferGammaLevelKey = "GammaLevel";
inline constexpr std::string_view kQMImageBufferMasteringDisplayColorVolumeKey =
    "MasteringDisplayColorVolume";
inline constexpr std::string_view kQMImageBufferContentLightLevelInfoKey = "ContentLightLevelInfo";
inline constexpr std::string_view kQMImageBufferLogTransferFunctionKey = "LogTransferFunction";
inline constexpr std::string_view kQMImageBufferAmbientViewingEnvironmentKey = "AmbientViewingEnvironment";
// The component range a pixel buffer's producer declares: text values (see below).
inline constexpr std::string_view kQMPixelFormatComponentRangeKey = "ComponentRange";
// Chroma siting of each field: text values.
inline constexpr std::string_view kQMImageBufferChromaLocationTopFieldKey = "ChromaLocationTopField";
inline constexpr std::string_view kQMImageBufferChromaLocationBottomFieldKey = "ChromaLocationBottomField";

// Colour primaries.
inline constexpr std::string_view kQMImageBufferColorPrimaries_ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view kQMImageBufferColorPrimaries_ITU_R_2020 = "ITU_R_2020";
inline constexpr std::string_view kQMImageBufferColorPrimaries_SMPTE_C = "SMPTE_C";
inline constexpr std::string_view kQMImageBufferColorPrimaries_EBU_3213 = "EBU_3213";
inline constexpr std::string_view kQMImageBufferColorPrimaries_P3_D65 = "P3_D65";
inline constexpr std::string_view kQMImageBufferColorPrimaries_DCI_P3 = "DCI_P3";

// Transfer functions.
inline constexpr std::string_view kQMImageBufferTransferFunction_ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view kQMImageBufferTransferFunction_ITU_R_2020 = "ITU_R_2020";
inline constexpr std::string_view kQMImageBufferTransferFunction_sRGB = "IEC_sRGB";
inline constexpr std::string_view kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ = "SMPTE_ST_2084_PQ";
inline constexpr std::string_view kQMImageBufferTransferFunction_ITU_R_2100_HLG = "ITU_R_2100_HLG";
inline constexpr std::string_view kQMImageBufferTransferFunction_Linear = "Linear";

// Y'CbCr matrices.
inline constexpr std::string_view kQMImageBufferYCbCrMatrix_ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view kQMImageBufferYCbCrMatrix_ITU_R_601_4 = "ITU_R_601_4";
inline constexpr std::string_view kQMImageBufferYCbCrMatrix_ITU_R_2020 = "ITU_R_2020";

// Chroma locations.
inline constexpr std::string_view kQMImageBufferChromaLocation_Left = "Left";

// Component ranges.
inline constexpr std::string_view kQMPixelFormatComponentRange_VideoRange = "VideoRange";
inline constexpr std::string_view kQMPixelFormatComponentRange_FullRange = "FullRange";
inline constexpr std::string_view kQMPixelFormatComponentRange_WideRange = "WideRange";
