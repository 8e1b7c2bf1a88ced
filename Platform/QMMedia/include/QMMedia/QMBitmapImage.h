#pragma once
// A decoded still image: 8-bit R G B A pixels with straight (not premultiplied) alpha, rows packed
// without padding, top row first. Immutable once made; QMBitmapImageRef shares it between threads,
// and any thread may read it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QMBitmapImage;
using QMBitmapImageRef = std::shared_ptr<const QMBitmapImage>;

class QMBitmapImage {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    static constexpr std::size_t bytesPerPixel = 4;

    // An image of the given size from width x height x 4 bytes of RGBA; null for a size below 1 or
    // a byte count that does not match. hasAlpha tells whether the source had an alpha channel
    // (an opaque source has every alpha byte at 255).
    static QMBitmapImageRef create(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba,
                                   bool hasAlpha);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::size_t bytesPerRow() const { return static_cast<std::size_t>(width_) * bytesPerPixel; }
    bool hasAlpha() const { return hasAlpha_; }
    std::span<const std::uint8_t> rgba() const { return rgba_; }

    QMBitmapImage(CreationKey, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba,
                  bool hasAlpha)
        : width_(width), height_(height), hasAlpha_(hasAlpha), rgba_(std::move(rgba)) {}

private:
    std::int32_t width_;
    std::int32_t height_;
    bool hasAlpha_;
    std::vector<std::uint8_t> rgba_;
};
