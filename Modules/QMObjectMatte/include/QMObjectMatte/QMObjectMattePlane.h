#pragma once
// A one-component image: an instance label mask (8-bit 'L008' or 16-bit 'L016' labels) or a
// matte (32-bit float 'L00f', 0 = background, 1 = subject). Rows are bytesPerRow apart; the
// samples are native-endian. The image buffers of the media layer carry only video formats, so
// the matte module keeps its masks in this small owned value.
// Value type (copies copy the samples); any thread, one writer at a time.

#include <QMMedia/QMPixelFormat.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::uint32_t kQMPixelFormatOneComponent8 = QMFourCC('L', '0', '0', '8');
inline constexpr std::uint32_t kQMPixelFormatOneComponent16 = QMFourCC('L', '0', '1', '6');
inline constexpr std::uint32_t kQMPixelFormatOneComponent32Float = QMFourCC('L', '0', '0', 'f');

class QMObjectMattePlane {
public:
    // A zero-filled plane with tightly packed rows (or rows of the given byte count, when it is at
    // least one row of samples); none for a zero or negative size, an unknown format or a size
    // whose bytes do not fit in memory arithmetic.
    static std::optional<QMObjectMattePlane> create(std::int64_t width, std::int64_t height,
                                                    std::uint32_t pixelFormat,
                                                    std::optional<std::size_t> bytesPerRow = std::nullopt);
    // A plane described by the caller without checks of its own, so tests and readers can meet
    // planes whose row bytes are shorter than the width needs.
    static QMObjectMattePlane raw(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat,
                                  std::size_t bytesPerRow, std::vector<std::byte> bytes);

    // Bytes per sample of a one-component format, or 0 for any other format.
    static std::size_t bytesPerSample(std::uint32_t pixelFormat);

    std::int64_t width() const { return width_; }
    std::int64_t height() const { return height_; }
    std::uint32_t pixelFormat() const { return pixelFormat_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    std::span<std::byte> bytes() { return bytes_; }
    std::span<const std::byte> bytes() const { return bytes_; }

    // Row y as samples; empty when y is out of range or the row does not fit in the bytes.
    std::span<float> floatRow(std::int64_t y);
    std::span<const float> floatRow(std::int64_t y) const;
    std::span<std::uint8_t> byteRow(std::int64_t y);
    std::span<const std::uint8_t> byteRow(std::int64_t y) const;
    std::span<std::uint16_t> shortRow(std::int64_t y);
    std::span<const std::uint16_t> shortRow(std::int64_t y) const;

private:
    QMObjectMattePlane(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat,
                       std::size_t bytesPerRow, std::vector<std::byte> bytes)
        : width_(width), height_(height), pixelFormat_(pixelFormat), bytesPerRow_(bytesPerRow),
          bytes_(std::move(bytes)) {}

    template <class T> std::span<T> row(std::int64_t y);

    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::uint32_t pixelFormat_ = 0;
    std::size_t bytesPerRow_ = 0;
    std::vector<std::byte> bytes_;
};
