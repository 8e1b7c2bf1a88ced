#pragma once
// The writer of naming outputs: the shared measure-then-fill writer plus the pieces the naming
// outputs are made of (little-endian integers, tagged records, a header rewritten in place).

#include "Shared/OutputWriter.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

class Writer {
public:
    Writer(std::uint8_t* buffer, std::size_t capacity)
        : buffer_(buffer), capacity_(capacity), out_(buffer, capacity) {}

    void put(std::uint8_t byte) { out_.put(byte); }
    void put(const std::uint8_t* bytes, std::size_t length) { out_.put(bytes, length); }
    void putText(const char* text) { out_.putText(text); }
    void putUnsigned(std::uint64_t value) { out_.putUnsigned(value); }
    void putRepeated(std::uint8_t byte, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            out_.put(byte);
        }
    }

    void putU64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            out_.put(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    // One tape record: tag, 64-bit length, payload.
    void putRecord(std::uint8_t tag, const std::uint8_t* bytes, std::size_t length) {
        put(tag);
        putU64(length);
        put(bytes, length);
    }

    // Rewrites an already counted byte, where the caller's buffer holds it.
    void overwrite(std::size_t position, std::uint8_t byte) {
        if (buffer_ != nullptr && position < capacity_ && position < out_.position()) {
            buffer_[position] = byte;
        }
    }

    void overwriteU64(std::size_t position, std::uint64_t value) {
        for (std::size_t i = 0; i < 8; ++i) {
            overwrite(position + i, static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::size_t position() const { return out_.position(); }
    std::int64_t total() const { return out_.total(); }

private:
    std::uint8_t* buffer_;
    std::size_t capacity_;
    OutputWriter out_;
};

} // namespace qm_core_detail::naming_rules
