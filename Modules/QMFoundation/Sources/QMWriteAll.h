#pragma once
// Writes every byte to a descriptor, going on after interrupted and short writes. It calls nothing
// but write(2), so a signal handler may use it. Any thread; the caller owns the descriptor.

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// 0 when every byte was written; else the errno of the failing write (errno keeps it too), or EIO
// for a write that wrote nothing (errno untouched).
inline int QMWriteAll(int descriptor, const void* bytes, std::size_t length) noexcept {
    const auto* cursor = static_cast<const char*>(bytes);
    std::size_t written = 0;
    while (written < length) {
        const ssize_t count = ::write(descriptor, cursor + written, length - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return EIO;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}
