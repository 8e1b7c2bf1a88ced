#include "QMImageDecoders.h"

#include <new>
#include <png.h>

namespace qm_media_detail {

// libpng's simplified reader: it expands every bit depth, palette and grey form to 8-bit RGBA and
// keeps its error jumps inside its own frames.
QMExpected<QMBitmapImageRef, QMImageDecodingError> decodePNG(std::span<const std::uint8_t> data) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        png_image_free(&image);
        return QMUnexpected(QMImageDecodingError::corruptData);
    }
    if (image.width > static_cast<png_uint_32>(QMImageDecodingMaximumDimension) ||
        image.height > static_cast<png_uint_32>(QMImageDecodingMaximumDimension)) {
        png_image_free(&image);
        return QMUnexpected(QMImageDecodingError::tooLarge);
    }
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return QMUnexpected(QMImageDecodingError::tooLarge);
    }
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return QMUnexpected(QMImageDecodingError::corruptData);
    }
    QMBitmapImageRef bitmap =
        QMBitmapImage::create(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                              std::move(pixels), hasAlpha);
    if (!bitmap) {
        return QMUnexpected(QMImageDecodingError::corruptData);
    }
    return bitmap;
}

} // namespace qm_media_detail
