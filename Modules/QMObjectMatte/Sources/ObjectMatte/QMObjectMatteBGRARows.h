#pragma once
// Whether a BGRA buffer's memory holds every row it describes, so its pixels may be read directly.
// Reads only the buffer's size, row bytes and memory span; any thread.

#include <QMMedia/QMPixelBuffer.h>
#include <cstddef>
#include <cstdint>

// Rows hold their width of 4-byte pixels and the memory holds every row; false for an empty size
// or a width whose row bytes cannot be counted.
inline bool QMObjectMatteBGRARowsFit(const QMPixelBuffer& buffer) {
    if (buffer.width() <= 0 || buffer.height() <= 0) {
        return false;
    }
    const auto width = static_cast<std::uint64_t>(buffer.width());
    const auto height = static_cast<std::uint64_t>(buffer.height());
    if (width >= (std::uint64_t{1} << 62) || buffer.bytesPerRow() < 4 * width) {
        return false;
    }
    const auto bytes = buffer.bytes();
    return bytes.data() != nullptr && bytes.size() >= buffer.bytesPerRow() * (height - 1) + 4 * width;
}
