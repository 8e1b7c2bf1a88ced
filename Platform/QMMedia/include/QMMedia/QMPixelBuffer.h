#pragma once
// A reference-counted image buffer. QMPixelBufferRef is the shared handle that frames travel in:
// every holder keeps the buffer alive, and the last one frees it. The buffer's size and format are
// fixed at creation; its bytes may be written by the one producer that created it before it is
// shared, and only read afterwards. Any thread may hold and read a buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Four-character pixel format codes, as the system stores them.
constexpr std::uint32_t QMFourCC(char a, char b, char c, char d) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

inline constexpr std::uint32_t kQMPixelFormat2vuy = QMFourCC('2', 'v', 'u', 'y');
inline constexpr std::uint32_t kQMPixelFormatBGRA = QMFourCC('B', 'G', 'R', 'A');

class QMPixelBuffer;
using QMPixelBufferRef = std::shared_ptr<QMPixelBuffer>;

class QMPixelBuffer {
public:
    // A zero-filled single-plane buffer, or null for a zero size or an unsupported format.
    static QMPixelBufferRef create(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::uint32_t pixelFormat() const { return pixelFormat_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }

    std::span<std::byte> bytes() {
        return {storage_.get(), bytesPerRow_ * static_cast<std::size_t>(height_)};
    }
    std::span<const std::byte> bytes() const {
        return {storage_.get(), bytesPerRow_ * static_cast<std::size_t>(height_)};
    }

    QMPixelBuffer(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat,
                  std::size_t bytesPerRow);

private:
    std::int32_t width_;
    std::int32_t height_;
    std::uint32_t pixelFormat_;
    std::size_t bytesPerRow_;
    std::unique_ptr<std::byte[]> storage_;
};
