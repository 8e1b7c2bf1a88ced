#include <QMMedia/QMBitmapImage.h>

QMBitmapImageRef QMBitmapImage::create(std::int32_t width, std::int32_t height,
                                       std::vector<std::uint8_t> rgba, bool hasAlpha) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
    if (rgba.size() != expected) {
        return nullptr;
    }
    return std::make_shared<const QMBitmapImage>(CreationKey{}, width, height, std::move(rgba), hasAlpha);
}
