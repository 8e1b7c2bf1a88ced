#pragma once
// The analog audio connector a capture device reports. Coded in JSON as its integer raw value.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class CaptureAnalogAudioConnector {
public:
    enum Value : std::int32_t {
        unavailable = 0,
        xlr = 1,
        rca = 2,
        analog = 3, // an analog input of unspecified kind
    };

    enum class DecodeError { notAnInteger, unknownRawValue };

    constexpr CaptureAnalogAudioConnector(Value value) : value_(value) {}

    // Only 0 to 3.
    static constexpr std::optional<CaptureAnalogAudioConnector> fromRawValue(std::int64_t rawValue) {
        if (rawValue < unavailable || rawValue > analog) {
            return std::nullopt;
        }
        return CaptureAnalogAudioConnector(static_cast<Value>(rawValue));
    }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    friend constexpr bool operator==(CaptureAnalogAudioConnector, CaptureAnalogAudioConnector) = default;

private:
    Value value_;
};

template <> struct std::hash<CaptureAnalogAudioConnector> {
    std::size_t operator()(CaptureAnalogAudioConnector connector) const noexcept {
        return std::hash<std::int32_t>{}(connector.rawValue());
    }
};
