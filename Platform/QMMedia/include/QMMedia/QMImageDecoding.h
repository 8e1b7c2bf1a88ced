#pragma once
// Decoding of still image files (PNG and JPEG, told apart by their signature) into bitmap images.
// Pure functions of their input; any thread, several at once.

#include <QMBase/QMExpected.h>
#include <QMMedia/QMBitmapImage.h>
#include <cstdint>
#include <filesystem>
#include <span>

enum class QMImageDecodingError {
    // The file could not be opened or read.
    unreadableFile,
    // Neither a PNG nor a JPEG signature, or a kind of image the decoders do not handle (CMYK JPEG).
    unsupportedFormat,
    // The data is damaged or truncated.
    corruptData,
    // Width or height above QMImageDecodingMaximumDimension, or pixels that do not fit in memory.
    tooLarge,
};

// The largest width or height decoded; larger images are refused before their pixels are read.
inline constexpr std::int32_t QMImageDecodingMaximumDimension = 16384;

QMExpected<QMBitmapImageRef, QMImageDecodingError> QMDecodeImageData(std::span<const std::uint8_t> data);
QMExpected<QMBitmapImageRef, QMImageDecodingError> QMDecodeImageFile(const std::filesystem::path& path);
