#pragma once
// The AAC bit rate of a destination's recorded audio, in kilobits per second. Coded in JSON as its
// integer raw value; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class RecordingAudioBitrate {
public:
    // Declaration order is the order of allCases() (ascending).
    enum Value : std::int32_t {
        kbps96 = 96,
        kbps128 = 128,
        kbps192 = 192,
        kbps256 = 256,
        kbps320 = 320,
    };

    constexpr RecordingAudioBitrate(Value value) : value_(value) {}

    // Exactly the five rates.
    static constexpr std::optional<RecordingAudioBitrate> fromRawValue(std::int64_t rawValue) {
        for (RecordingAudioBitrate rate : allCases()) {
            if (rate.rawValue() == rawValue) {
                return rate;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<RecordingAudioBitrate, 5> allCases() {
        return {kbps96, kbps128, kbps192, kbps256, kbps320};
    }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }
    // "96 kbps" and so on.
    std::string displayLabel() const { return std::to_string(rawValue()) + " kbps"; }

    enum class DecodeError { notAnInteger, unknownRawValue };

    friend constexpr bool operator==(RecordingAudioBitrate, RecordingAudioBitrate) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordingAudioBitrate> {
    std::size_t operator()(RecordingAudioBitrate rate) const noexcept {
        return std::hash<std::int32_t>{}(rate.rawValue());
    }
};
