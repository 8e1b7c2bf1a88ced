#include <QMColorProcessing/LUT3DMetalUploadLayout.h>

std::optional<LUT3DMetalUploadLayout> LUT3DMetalUploadLayout::make(std::int64_t size,
                                                                   std::int64_t rgbaFloatCount) {
    if (size < 2 || size > 256 || rgbaFloatCount < 0) {
        return std::nullopt;
    }
    const std::int64_t texelBytes = 4 * static_cast<std::int64_t>(sizeof(float));
    const auto points = size * size * size;
    if (rgbaFloatCount != points * 4) {
        return std::nullopt;
    }
    return LUT3DMetalUploadLayout{
        .expectedFloatCount = points * 4,
        .bytesPerRow = size * texelBytes,
        .bytesPerImage = size * size * texelBytes,
        .totalByteCount = points * texelBytes,
    };
}
