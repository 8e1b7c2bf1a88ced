#pragma once
// Checks and reads of the byte strings and wire blobs that cross the interface: little-endian
// fixed-width integers, and text as a 64-bit length (all ones: absent) followed by the bytes.
// Nothing is ever read past the given length.

#include <RulesCore/qm_core_export.h>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace qm_core_detail {

// A byte-string argument is usable when its length fits a signed size and a null pointer only
// comes with length 0 (the empty string).
inline bool byteStringIsValid(const void* bytes, std::size_t length) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    return bytes != nullptr || length == 0;
}

// Same length and same bytes; a null pointer is fine with length 0.
inline bool bytesEqual(const std::uint8_t* a, std::size_t aLength, const std::uint8_t* b,
                       std::size_t bLength) {
    if (aLength != bLength) {
        return false;
    }
    for (std::size_t i = 0; i < aLength; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

struct TextField {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    bool present = false;
};

class BlobReader {
public:
    BlobReader(const std::uint8_t* data, std::size_t length)
        : data_(data), length_(data != nullptr ? length : 0) {}

    std::size_t remaining() const { return length_ - offset_; }
    std::size_t offset() const { return offset_; }
    bool atEnd() const { return offset_ == length_; }

    bool readU8(std::uint8_t& value) { return readLittleEndian(value); }
    bool readU16(std::uint16_t& value) { return readLittleEndian(value); }
    bool readU32(std::uint32_t& value) { return readLittleEndian(value); }
    bool readU64(std::uint64_t& value) { return readLittleEndian(value); }
    bool readI64(std::int64_t& value) {
        std::uint64_t raw = 0;
        if (!readU64(raw)) {
            return false;
        }
        value = static_cast<std::int64_t>(raw);
        return true;
    }

    // A text field; refuses a length that runs past the blob or exceeds maximumLength.
    bool readText(TextField& field, std::size_t maximumLength = std::numeric_limits<std::size_t>::max()) {
        std::uint64_t length = 0;
        if (!readU64(length)) {
            return false;
        }
        if (length == QM_CORE_ABSENT_TEXT_LENGTH) {
            field = TextField{};
            return true;
        }
        if (length > remaining() || length > maximumLength) {
            return false;
        }
        field = TextField{data_ + offset_, static_cast<std::size_t>(length), true};
        offset_ += static_cast<std::size_t>(length);
        return true;
    }

    bool readBytes(const std::uint8_t*& bytes, std::size_t count) {
        if (count > remaining()) {
            return false;
        }
        bytes = data_ + offset_;
        offset_ += count;
        return true;
    }

private:
    template <class T> bool readLittleEndian(T& value) {
        if (remaining() < sizeof(T)) {
            return false;
        }
        T result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            result = static_cast<T>(result | (static_cast<T>(data_[offset_ + i]) << (8 * i)));
        }
        offset_ += sizeof(T);
        value = result;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t length_;
    std::size_t offset_ = 0;
};

} // namespace qm_core_detail
