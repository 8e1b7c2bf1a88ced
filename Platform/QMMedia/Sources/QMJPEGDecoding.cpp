#include "QMImageDecoders.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <new>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back to
// readJPEG; the frames it leaves are libjpeg's own, so no C++ destructor is skipped.
struct JPEGErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJPEGError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JPEGErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void ignoreJPEGMessage(j_common_ptr) {}

enum class ReadOutcome { decoded, corrupt, unsupported, tooLarge };

// Everything between setjmp and a possible longjmp lives in trivially destructible locals or in the
// caller's frame (pixels, width, height), as the jump requires.
ReadOutcome readJPEG(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& pixels,
                     std::int32_t& width, std::int32_t& height) {
    jpeg_decompress_struct info{};
    JPEGErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJPEGError;
    errors.manager.output_message = ignoreJPEGMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return ReadOutcome::corrupt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return ReadOutcome::unsupported;
    }
    if (info.image_width > static_cast<JDIMENSION>(QMImageDecodingMaximumDimension) ||
        info.image_height > static_cast<JDIMENSION>(QMImageDecodingMaximumDimension)) {
        jpeg_destroy_decompress(&info);
        return ReadOutcome::tooLarge;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<std::int32_t>(info.output_width);
    height = static_cast<std::int32_t>(info.output_height);
    // A jump out of jpeg_read_scanlines leaves the sized vector to the caller, who discards it.
    // Damaged scans after a good header are filled in by libjpeg with a warning, not an error.
    try {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return ReadOutcome::tooLarge;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() +
                       static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ReadOutcome::decoded;
}

} // namespace

namespace qm_media_detail {

QMExpected<QMBitmapImageRef, QMImageDecodingError> decodeJPEG(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    switch (readJPEG(data, pixels, width, height)) {
    case ReadOutcome::decoded:
        break;
    case ReadOutcome::corrupt:
        return QMUnexpected(QMImageDecodingError::corruptData);
    case ReadOutcome::unsupported:
        return QMUnexpected(QMImageDecodingError::unsupportedFormat);
    case ReadOutcome::tooLarge:
        return QMUnexpected(QMImageDecodingError::tooLarge);
    }
    QMBitmapImageRef bitmap = QMBitmapImage::create(width, height, std::move(pixels), false);
    if (!bitmap) {
        return QMUnexpected(QMImageDecodingError::corruptData);
    }
    return bitmap;
}

} // namespace qm_media_detail
