#pragma once
// Which input of the capture device carries a source's audio. Coded in JSON as its raw value.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CaptureAudioInputSource {
public:
    enum Value : std::int32_t {
        embedded, // the audio embedded in the video signal
        analog,   // the device's analog audio input
    };

    enum class DecodeError { notAText, unknownRawValue };

    constexpr CaptureAudioInputSource(Value value) : value_(value) {}

    // Exactly "embedded" or "analog".
    static constexpr std::optional<CaptureAudioInputSource> fromRawValue(std::string_view rawValue) {
        if (rawValue == "embedded") {
            return embedded;
        }
        if (rawValue == "analog") {
            return analog;
        }
        return std::nullopt;
    }

    constexpr Value value() const { return value_; }
    constexpr std::string_view rawValue() const { return value_ == embedded ? "embedded" : "analog"; }

    friend constexpr bool operator==(CaptureAudioInputSource, CaptureAudioInputSource) = default;

private:
    Value value_;
};

template <> struct std::hash<CaptureAudioInputSource> {
    std::size_t operator()(CaptureAudioInputSource source) const noexcept {
        return std::hash<std::int32_t>{}(source.value());
    }
};
