#pragma once
// The sample rate of a destination's recorded audio, in hertz. Coded in JSON as its integer raw
// value; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class RecordingAudioSampleRate {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        hz44100 = 44100,
        hz48000 = 48000,
    };

    constexpr RecordingAudioSampleRate(Value value) : value_(value) {}

    // 44100 and 48000 only.
    static constexpr std::optional<RecordingAudioSampleRate> fromRawValue(std::int64_t rawValue) {
        for (RecordingAudioSampleRate rate : allCases()) {
            if (rate.rawValue() == rawValue) {
                return rate;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<RecordingAudioSampleRate, 2> allCases() { return {hz44100, hz48000}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }
    // The rate in kilohertz with one decimal: "44.1 kHz", "48.0 kHz".
    std::string displayLabel() const;

    enum class DecodeError { notAnInteger, unknownRawValue };

    friend constexpr bool operator==(RecordingAudioSampleRate, RecordingAudioSampleRate) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordingAudioSampleRate> {
    std::size_t operator()(RecordingAudioSampleRate rate) const noexcept {
        return std::hash<std::int32_t>{}(rate.rawValue());
    }
};
