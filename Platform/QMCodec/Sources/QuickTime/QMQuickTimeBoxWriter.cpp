#include <QMCodec/QuickTime/QMQuickTimeBoxWriter.h>
#include <algorithm>
#include <cassert>
#include <limits>

void QMQuickTimeBoxWriter::beginBox(std::uint32_t type) {
    open_.push_back(bytes_.size());
    u32(0);
    u32(type);
}

void QMQuickTimeBoxWriter::beginFullBox(std::uint32_t type, std::uint8_t version, std::uint32_t flags) {
    beginBox(type);
    u8(version);
    u24(flags);
}

void QMQuickTimeBoxWriter::endBox() {
    assert(!open_.empty());
    const std::size_t start = open_.back();
    open_.pop_back();
    const std::uint64_t size = bytes_.size() - start;
    if (size <= std::numeric_limits<std::uint32_t>::max()) {
        patchU32(start, static_cast<std::uint32_t>(size));
        return;
    }
    // Size 1 says the real size follows the type as 64 bits.
    const std::uint32_t type = (static_cast<std::uint32_t>(bytes_[start + 4]) << 24) |
                               (static_cast<std::uint32_t>(bytes_[start + 5]) << 16) |
                               (static_cast<std::uint32_t>(bytes_[start + 6]) << 8) | bytes_[start + 7];
    const auto header = largeBoxHeader(type, size + 8);
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(start) + 8, 8, 0);
    std::copy(header.begin(), header.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(start));
}

void QMQuickTimeBoxWriter::u16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void QMQuickTimeBoxWriter::u24(std::uint32_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value >> 16));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void QMQuickTimeBoxWriter::u32(std::uint32_t value) {
    std::uint8_t out[4];
    QMStoreBigEndian32(out, value);
    bytes_.insert(bytes_.end(), out, out + 4);
}

void QMQuickTimeBoxWriter::u64(std::uint64_t value) {
    std::uint8_t out[8];
    QMStoreBigEndian64(out, value);
    bytes_.insert(bytes_.end(), out, out + 8);
}

void QMQuickTimeBoxWriter::bytes(std::span<const std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

void QMQuickTimeBoxWriter::text(std::string_view data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

void QMQuickTimeBoxWriter::zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
}

void QMQuickTimeBoxWriter::pascalString(std::string_view data) {
    const std::size_t length = std::min<std::size_t>(data.size(), 255);
    u8(static_cast<std::uint8_t>(length));
    text(data.substr(0, length));
}

void QMQuickTimeBoxWriter::fixedPascalString(std::string_view data, std::size_t fieldLength) {
    assert(fieldLength >= 1);
    const std::size_t length = std::min<std::size_t>({data.size(), fieldLength - 1, 255});
    u8(static_cast<std::uint8_t>(length));
    text(data.substr(0, length));
    zeros(fieldLength - 1 - length);
}

void QMQuickTimeBoxWriter::identityMatrix() {
    // a, b, u; c, d, v; x, y, w: 16.16 fixed point except u, v and w, which are 2.30.
    const std::uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (std::uint32_t value : matrix) {
        u32(value);
    }
}

void QMQuickTimeBoxWriter::patchU32(std::size_t offset, std::uint32_t value) {
    assert(offset + 4 <= bytes_.size());
    QMStoreBigEndian32(bytes_.data() + offset, value);
}

std::vector<std::uint8_t> QMQuickTimeBoxWriter::take() {
    assert(open_.empty());
    return std::move(bytes_);
}

std::array<std::uint8_t, 16> QMQuickTimeBoxWriter::largeBoxHeader(std::uint32_t type, std::uint64_t size) {
    std::array<std::uint8_t, 16> header{};
    QMStoreBigEndian32(header.data(), 1);
    QMStoreBigEndian32(header.data() + 4, type);
    QMStoreBigEndian64(header.data() + 8, size);
    return header;
}
