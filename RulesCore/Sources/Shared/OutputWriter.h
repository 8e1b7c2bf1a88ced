#pragma once
// The measure-then-fill writer: stores a byte only where the caller's buffer has room, counts every
// byte either way, and saturates instead of wrapping. A null buffer (or capacity 0) only measures.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace qm_core_detail {

class OutputWriter {
public:
    OutputWriter(std::uint8_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(std::uint8_t byte) {
        if (buffer_ != nullptr && position_ < capacity_) {
            buffer_[position_] = byte;
        }
        if (position_ != std::numeric_limits<std::size_t>::max()) {
            ++position_;
        }
    }

    void put(const void* bytes, std::size_t length) {
        const auto* source = static_cast<const std::uint8_t*>(bytes);
        for (std::size_t i = 0; i < length; ++i) {
            put(source[i]);
        }
    }

    // A zero-terminated literal, without its terminator.
    void putText(const char* text) {
        for (; *text != '\0'; ++text) {
            put(static_cast<std::uint8_t>(*text));
        }
    }

    // Decimal digits of an unsigned number.
    void putUnsigned(std::uint64_t value) {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            put(static_cast<std::uint8_t>(digits[--count]));
        }
    }

    void putSigned(std::int64_t value) {
        if (value < 0) {
            put('-');
            putUnsigned(0 - static_cast<std::uint64_t>(value));
        } else {
            putUnsigned(static_cast<std::uint64_t>(value));
        }
    }

    std::size_t position() const { return position_; }

    // The total as the interface returns it: -1 when it exceeds the largest signed size.
    std::int64_t total() const {
        return position_ > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())
                   ? -1
                   : static_cast<std::int64_t>(position_);
    }

private:
    std::uint8_t* buffer_;
    std::size_t capacity_;
    std::size_t position_ = 0;
};

} // namespace qm_core_detail
