#pragma once
// Why camera-follow on a source is held until the camera is seen stopped. When several reasons
// arrive during one hold, the one of higher precedence is kept.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class RecordFlagFollowLatchReason {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        appStop,       // the take was stopped in the application while the camera kept rolling
        terminalError, // the take ended on an error while the camera kept rolling
        signalLoss,    // the camera kept rolling through a loss of the input signal
        triggerChange, // the trigger mode or preset changed while the camera was rolling
        followEnabled, // auto-record was turned on while the camera was rolling
    };

    constexpr RecordFlagFollowLatchReason(Value value) : value_(value) {}

    // The case whose raw value (its name) is exactly the text; none otherwise.
    static std::optional<RecordFlagFollowLatchReason> fromRawValue(std::string_view rawValue);

    static constexpr std::array<RecordFlagFollowLatchReason, 5> allCases() {
        return {appStop, terminalError, signalLoss, triggerChange, followEnabled};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    // appStop 5, terminalError 4, triggerChange 3, signalLoss 2, followEnabled 1.
    std::int32_t precedence() const;

    friend constexpr bool operator==(RecordFlagFollowLatchReason, RecordFlagFollowLatchReason) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagFollowLatchReason> {
    std::size_t operator()(RecordFlagFollowLatchReason reason) const noexcept {
        return std::hash<std::int32_t>{}(reason.value());
    }
};
