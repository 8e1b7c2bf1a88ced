#pragma once
// The I/O state a capture device reports, with the engine's integer codes. A live value: it is
// never saved. fileIORunning is what "recording" means to the audio monitor.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class DeviceIOState {
public:
    enum Value : std::int32_t {
        idle = 0,
        running = 1,
        error = 2,
        unknown = 3,
        fileIORunning = 4,
        fileIOError = 5,
    };

    // Implicit so that `DeviceIOState state = DeviceIOState::running;` reads like the enumeration.
    constexpr DeviceIOState(Value value) : value_(value) {}

    // Only 0 to 5 name a state; the device-state handler substitutes unknown for anything else.
    static constexpr std::optional<DeviceIOState> fromRawValue(std::int64_t rawValue) {
        if (rawValue < idle || rawValue > fileIOError) {
            return std::nullopt;
        }
        return DeviceIOState(static_cast<Value>(rawValue));
    }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    friend constexpr bool operator==(DeviceIOState, DeviceIOState) = default;

private:
    Value value_;
};

template <> struct std::hash<DeviceIOState> {
    std::size_t operator()(DeviceIOState state) const noexcept {
        return std::hash<std::int32_t>{}(state.rawValue());
    }
};
