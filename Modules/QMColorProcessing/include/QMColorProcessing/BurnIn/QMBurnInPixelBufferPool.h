#pragma once
// A reusable pool of frames of one width, height and pixel format, from which the burn-in renderer's
// `copyPixelBuffer` takes the copies that writers draw their effects into. A frame handed out comes
// back to the pool when its last holder lets it go, and is handed out again, so a writer that keeps
// up with its frames allocates only a few buffers per take.
// The caller owns the pool (its "pool slot") and uses it from one thread at a time.

#include <QMMedia/QMPixelBuffer.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QMBurnInPixelBufferPool {
public:
    // At most this many buffers are kept for reuse; frames asked for beyond them are made unpooled.
    static constexpr std::size_t maximumRetainedBuffers = 8;

    // None when the size is outside 1…QMPixelBuffer::maximumDimension or the format cannot be
    // allocated on this platform.
    static std::optional<QMBurnInPixelBufferPool> make(std::int32_t width, std::int32_t height,
                                                       std::uint32_t pixelFormat);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::uint32_t pixelFormat() const { return pixelFormat_; }

    // A frame no one else holds, with no attachments, or null when memory cannot be had. Its pixels
    // are whatever the last user left there (zeros for a new one).
    QMPixelBufferRef makeBuffer();
    // How many buffers the pool keeps (handed out or idle).
    std::size_t retainedBufferCount() const { return buffers_.size(); }

private:
    QMBurnInPixelBufferPool(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat)
        : width_(width), height_(height), pixelFormat_(pixelFormat) {}

    std::int32_t width_;
    std::int32_t height_;
    std::uint32_t pixelFormat_;
    std::vector<QMPixelBufferRef> buffers_;
};
