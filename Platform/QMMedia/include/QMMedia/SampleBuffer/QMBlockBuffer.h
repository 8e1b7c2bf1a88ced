#pragma once
// Bytes of compressed or audio samples, shared and immutable: copies of a block buffer share one
// allocation, which lives as long as its last holder. A plain value; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QMBlockBuffer {
public:
    QMBlockBuffer() = default;
    // Takes the bytes over without a copy.
    explicit QMBlockBuffer(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    static QMBlockBuffer copying(std::span<const std::uint8_t> bytes) {
        return QMBlockBuffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    std::span<const std::uint8_t> bytes() const {
        return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
    }
    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    bool empty() const { return size() == 0; }

    // Same bytes (not necessarily the same allocation).
    friend bool operator==(const QMBlockBuffer& a, const QMBlockBuffer& b) {
        const auto left = a.bytes();
        const auto right = b.bytes();
        return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};
