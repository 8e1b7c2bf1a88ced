#pragma once
// The recorded sample width. Integer raw values (the width in bits), also the identity. Recordings
// are always 24-bit: whatever width is named, normalizedForRecording() is bits24.
// A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class AudioSampleBits {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        bits16 = 16,
        bits24 = 24,
        bits32 = 32,
    };

    constexpr AudioSampleBits(Value value) : value_(value) {}

    // Only 16, 24 and 32.
    static constexpr std::optional<AudioSampleBits> fromRawValue(std::int64_t rawValue) {
        for (AudioSampleBits bits : allCases()) {
            if (bits.rawValue() == rawValue) {
                return bits;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<AudioSampleBits, 3> allCases() { return {bits16, bits24, bits32}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }

    // The width followed by "-bit", such as "24-bit".
    std::string displayLabel() const { return std::to_string(rawValue()) + "-bit"; }

    constexpr AudioSampleBits normalizedForRecording() const { return bits24; }

    friend constexpr bool operator==(AudioSampleBits, AudioSampleBits) = default;

private:
    Value value_;
};

template <> struct std::hash<AudioSampleBits> {
    std::size_t operator()(AudioSampleBits bits) const noexcept {
        return std::hash<std::int32_t>{}(bits.rawValue());
    }
};
