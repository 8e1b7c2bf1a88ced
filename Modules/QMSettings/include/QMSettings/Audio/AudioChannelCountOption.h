#pragma once
// How many channels a source records. Integer raw values (the channel count), also the identity;
// the declaration order is the picker order. A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class AudioChannelCountOption {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        mono = 1,
        stereo = 2,
        ch4 = 4,
        ch8 = 8,
        ch16 = 16,
    };

    constexpr AudioChannelCountOption(Value value) : value_(value) {}

    // Only 1, 2, 4, 8 and 16.
    static constexpr std::optional<AudioChannelCountOption> fromRawValue(std::int64_t rawValue) {
        for (AudioChannelCountOption option : allCases()) {
            if (option.rawValue() == rawValue) {
                return option;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<AudioChannelCountOption, 5> allCases() {
        return {mono, stereo, ch4, ch8, ch16};
    }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }

    // "Mono (1)", "Stereo (2)", "4 Channels", "8 Channels", "16 Channels".
    std::string displayLabel() const;
    // "Mono", "Stereo · L/R", then "Discrete 4ch", "Discrete 8ch", "Discrete 16ch".
    std::string layoutLabel() const;

    friend constexpr bool operator==(AudioChannelCountOption, AudioChannelCountOption) = default;

private:
    Value value_;
};

template <> struct std::hash<AudioChannelCountOption> {
    std::size_t operator()(AudioChannelCountOption option) const noexcept {
        return std::hash<std::int32_t>{}(option.rawValue());
    }
};
