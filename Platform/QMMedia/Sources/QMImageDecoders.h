#pragma once
// The format decoders behind QMDecodeImageData. Each one is handed data with its own signature.

#include <QMMedia/QMImageDecoding.h>

namespace qm_media_detail {

QMExpected<QMBitmapImageRef, QMImageDecodingError> decodePNG(std::span<const std::uint8_t> data);
QMExpected<QMBitmapImageRef, QMImageDecodingError> decodeJPEG(std::span<const std::uint8_t> data);

} // namespace qm_media_detail
