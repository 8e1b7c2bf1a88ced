#pragma once
// Builders for the naming blobs and the caller's measure-then-fill road, shared by the naming tests.

#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace naming_test {

using Bytes = std::vector<std::uint8_t>;

class Blob {
public:
    Blob& u8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    Blob& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    Blob& u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    Blob& i64(std::int64_t value) { return u64(static_cast<std::uint64_t>(value)); }
    Blob& raw(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Blob& raw(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Blob& text(const std::string& value) { return u64(value.size()).raw(value); }
    Blob& text(const Bytes& value) { return u64(value.size()).raw(value); }
    Blob& absent() { return u64(QM_CORE_ABSENT_TEXT_LENGTH); }
    Blob& optionalText(const std::optional<std::string>& value) { return value ? text(*value) : absent(); }

    const Bytes& bytes() const { return bytes_; }
    Bytes withoutLast(std::size_t count = 1) const { return Bytes(bytes_.begin(), bytes_.end() - count); }
    Bytes withExtra(std::uint8_t extra = 0) const {
        Bytes copy = bytes_;
        copy.push_back(extra);
        return copy;
    }

private:
    Bytes bytes_;
};

inline const std::uint8_t* data(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Brace marks of a template where every "{" and "}" is a brace of its own.
inline Bytes braceMarks(const std::string& text) {
    Bytes marks;
    for (char c : text) {
        marks.push_back(c == '{' ? 1 : (c == '}' ? 2 : 0));
    }
    return marks;
}

inline std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The caller's road: measure with no buffer, fill an exact buffer, and require both totals to agree;
// also checks that a buffer one byte short gets every byte but the last and the same total.
inline std::optional<Bytes> runBytes(std::uint32_t operation, const Bytes& input, std::int64_t a = 0,
                                     std::int64_t b = 0) {
    const std::int64_t measured =
        qm_core_naming_text(operation, input.data(), input.size(), a, b, nullptr, 0);
    if (measured < 0) {
        return std::nullopt;
    }
    Bytes output(static_cast<std::size_t>(measured) + 1, 0xEE);
    const std::int64_t filled =
        qm_core_naming_text(operation, input.data(), input.size(), a, b, output.data(), output.size() - 1);
    EXPECT_EQ(filled, measured) << "operation " << operation;
    EXPECT_EQ(output.back(), 0xEE) << "nothing past the capacity";
    output.pop_back();
    if (measured > 0) {
        Bytes shortBuffer(static_cast<std::size_t>(measured), 0xEE);
        EXPECT_EQ(qm_core_naming_text(operation, input.data(), input.size(), a, b, shortBuffer.data(),
                                      shortBuffer.size() - 1),
                  measured);
        EXPECT_TRUE(std::equal(shortBuffer.begin(), shortBuffer.end() - 1, output.begin()));
        EXPECT_EQ(shortBuffer.back(), 0xEE);
    }
    return output;
}

inline std::optional<std::string> runText(std::uint32_t operation, const std::string& input,
                                          std::int64_t a = 0, std::int64_t b = 0) {
    const auto result = runBytes(operation, Bytes(input.begin(), input.end()), a, b);
    return result ? std::optional<std::string>(asText(*result)) : std::nullopt;
}

inline std::optional<std::string> runBlob(std::uint32_t operation, const Blob& blob, std::int64_t a = 0,
                                          std::int64_t b = 0) {
    const auto result = runBytes(operation, blob.bytes(), a, b);
    return result ? std::optional<std::string>(asText(*result)) : std::nullopt;
}

} // namespace naming_test
