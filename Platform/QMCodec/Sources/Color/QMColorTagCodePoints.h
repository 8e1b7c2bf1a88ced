#pragma once
// The colour tag texts of QMImageBufferKeys.h as the code points of ITU-T H.273, which encoders
// write into streams and movie files write into their colour boxes (the codec library's colour
// enumerations use the same numbers). Private to QMCodec; any thread.

#include <cstdint>
#include <string_view>

// Code point 2 means "unspecified" in all three tables; an empty or unknown tag gives it.
inline constexpr std::uint16_t kQMColorCodePointUnspecified = 2;

std::uint16_t QMColorPrimariesCodePoint(std::string_view tag);
std::uint16_t QMTransferFunctionCodePoint(std::string_view tag);
std::uint16_t QMYCbCrMatrixCodePoint(std::string_view tag);
