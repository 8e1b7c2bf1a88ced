#pragma once
// The byte payloads that cross the rules core's naming interface: little-endian integers and text
// fields (an 8-byte byte count and the bytes; the all-ones count for an absent text).
// Internal to the module; a plain value builder, any thread.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class NamingRulesPayload {
public:
    using Bytes = std::vector<std::uint8_t>;

    NamingRulesPayload& byte(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    NamingRulesPayload& u32(std::uint32_t value) { return littleEndian(value, 4); }
    NamingRulesPayload& u64(std::uint64_t value) { return littleEndian(value, 8); }
    NamingRulesPayload& i64(std::int64_t value) { return u64(static_cast<std::uint64_t>(value)); }
    NamingRulesPayload& raw(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    NamingRulesPayload& raw(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    NamingRulesPayload& text(std::string_view value) { return u64(value.size()).raw(value); }
    NamingRulesPayload& text(const Bytes& value) { return u64(value.size()).raw(value); }
    NamingRulesPayload& optionalText(const std::optional<std::string_view>& value) {
        return value ? text(*value) : u64(~std::uint64_t{0});
    }

    const Bytes& bytes() const& { return bytes_; }
    Bytes&& bytes() && { return std::move(bytes_); }

private:
    NamingRulesPayload& littleEndian(std::uint64_t value, int count) {
        for (int index = 0; index < count; ++index) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
        }
        return *this;
    }

    Bytes bytes_;
};
