#include <QMObjectMatte/QMObjectMattePlane.h>
#include <limits>

std::size_t QMObjectMattePlane::bytesPerSample(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case kQMPixelFormatOneComponent8:
        return 1;
    case kQMPixelFormatOneComponent16:
        return 2;
    case kQMPixelFormatOneComponent32Float:
        return 4;
    default:
        return 0;
    }
}

std::optional<QMObjectMattePlane> QMObjectMattePlane::create(std::int64_t width, std::int64_t height,
                                                             std::uint32_t pixelFormat,
                                                             std::optional<std::size_t> bytesPerRow) {
    const std::size_t sample = bytesPerSample(pixelFormat);
    // Keeps every row and byte count far from overflow: no plane near this size is ever wanted.
    constexpr std::int64_t maximumSide = 1 << 20;
    if (sample == 0 || width <= 0 || height <= 0 || width > maximumSide || height > maximumSide) {
        return std::nullopt;
    }
    const std::size_t minimumRow = static_cast<std::size_t>(width) * sample;
    const std::size_t row = bytesPerRow.value_or(minimumRow);
    if (row < minimumRow ||
        row > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height)) {
        return std::nullopt;
    }
    return QMObjectMattePlane(width, height, pixelFormat, row,
                              std::vector<std::byte>(row * static_cast<std::size_t>(height)));
}

QMObjectMattePlane QMObjectMattePlane::raw(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat,
                                           std::size_t bytesPerRow, std::vector<std::byte> bytes) {
    return QMObjectMattePlane(width, height, pixelFormat, bytesPerRow, std::move(bytes));
}

template <class T> std::span<T> QMObjectMattePlane::row(std::int64_t y) {
    if (y < 0 || y >= height_ || width_ <= 0 ||
        sizeof(std::remove_const_t<T>) != bytesPerSample(pixelFormat_)) {
        return {};
    }
    const std::size_t start = static_cast<std::size_t>(y) * bytesPerRow_;
    const std::size_t length = static_cast<std::size_t>(width_) * sizeof(T);
    if (length > bytesPerRow_ || start > bytes_.size() || bytes_.size() - start < length) {
        return {};
    }
    return {reinterpret_cast<T*>(bytes_.data() + start), static_cast<std::size_t>(width_)};
}

std::span<float> QMObjectMattePlane::floatRow(std::int64_t y) {
    return row<float>(y);
}
std::span<const float> QMObjectMattePlane::floatRow(std::int64_t y) const {
    return const_cast<QMObjectMattePlane*>(this)->row<float>(y);
}
std::span<std::uint8_t> QMObjectMattePlane::byteRow(std::int64_t y) {
    return row<std::uint8_t>(y);
}
std::span<const std::uint8_t> QMObjectMattePlane::byteRow(std::int64_t y) const {
    return const_cast<QMObjectMattePlane*>(this)->row<std::uint8_t>(y);
}
std::span<std::uint16_t> QMObjectMattePlane::shortRow(std::int64_t y) {
    return row<std::uint16_t>(y);
}
std::span<const std::uint16_t> QMObjectMattePlane::shortRow(std::int64_t y) const {
    return const_cast<QMObjectMattePlane*>(this)->row<std::uint16_t>(y);
}
