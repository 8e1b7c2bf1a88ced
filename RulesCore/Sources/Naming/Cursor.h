#pragma once
// The reader of the naming blobs: the shared little-endian blob reader plus the checks every naming
// format repeats (flag bytes, counts weighed against the bytes left, required text fields).

#include "Shared/ByteString.h"

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

using qm_core_detail::bytesEqual;
using qm_core_detail::TextField;

class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t length) : reader_(data, length) {}

    std::size_t remaining() const { return reader_.remaining(); }
    std::size_t offset() const { return reader_.offset(); }
    bool atEnd() const { return reader_.atEnd(); }

    bool readByte(std::uint8_t& value) { return reader_.readU8(value); }
    bool readU32(std::uint32_t& value) { return reader_.readU32(value); }
    bool readU64(std::uint64_t& value) { return reader_.readU64(value); }
    bool readI64(std::int64_t& value) { return reader_.readI64(value); }

    // A flag byte that must be 0 or 1.
    bool readFlag(bool& value) {
        std::uint8_t raw = 0;
        if (!reader_.readU8(raw) || raw > 1) {
            return false;
        }
        value = raw == 1;
        return true;
    }

    // A text field that may be absent.
    bool readText(TextField& field, std::size_t maximumLength = SIZE_MAX) {
        return reader_.readText(field, maximumLength);
    }

    // A text field that must be present.
    bool readPresentText(TextField& field, std::size_t maximumLength = SIZE_MAX) {
        return reader_.readText(field, maximumLength) && field.present;
    }

    // A count whose items take at least minimumItemSize bytes each, checked against the bytes left.
    bool readCount(std::uint64_t& count, std::size_t minimumItemSize) {
        if (!reader_.readU64(count)) {
            return false;
        }
        return count <= remaining() / minimumItemSize;
    }

    bool skip(std::size_t count) {
        const std::uint8_t* ignored = nullptr;
        return reader_.readBytes(ignored, count);
    }

    bool readBytes(const std::uint8_t*& bytes, std::size_t count) { return reader_.readBytes(bytes, count); }

private:
    BlobReader reader_;
};

inline bool textEquals(const TextField& field, const char* literal, std::size_t literalLength) {
    return field.present && bytesEqual(field.bytes, field.length,
                                       reinterpret_cast<const std::uint8_t*>(literal), literalLength);
}

} // namespace qm_core_detail::naming_rules
