#include <QMMedia/QMBitmapImageDrawing.h>

namespace {

// Rounded x * alpha / 255 for 8-bit values.
std::uint8_t premultiply(std::uint8_t value, std::uint8_t alpha) {
    const unsigned product = static_cast<unsigned>(value) * alpha + 128u;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

} // namespace

QMPixelBufferRef QMCreateBGRAPixelBuffer(const QMBitmapImage& image) {
    QMPixelBufferRef buffer = QMPixelBuffer::create(image.width(), image.height(), kQMPixelFormatBGRA);
    if (!buffer) {
        return nullptr;
    }
    const std::span<const std::uint8_t> source = image.rgba();
    const std::span<std::byte> destination = buffer->bytes();
    const auto width = static_cast<std::size_t>(image.width());
    for (std::size_t row = 0; row < static_cast<std::size_t>(image.height()); ++row) {
        const std::uint8_t* in = source.data() + row * image.bytesPerRow();
        auto* out = reinterpret_cast<std::uint8_t*>(destination.data() + row * buffer->bytesPerRow());
        for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
            const std::uint8_t alpha = in[3];
            out[0] = premultiply(in[2], alpha);
            out[1] = premultiply(in[1], alpha);
            out[2] = premultiply(in[0], alpha);
            out[3] = alpha;
        }
    }
    return buffer;
}
