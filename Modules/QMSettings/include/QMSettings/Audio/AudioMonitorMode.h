#pragma once
// When a source is heard on the monitor mix. Integer raw values. "Recording" means the device state
// fileIORunning and nothing else. A plain value: copy it freely; any thread.

#include <QMSettings/Capture/DeviceIOState.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class AudioMonitorMode {
public:
    enum Value : std::int32_t {
        muted = 0,
        always = 1,
        recordOnly = 2,
        standbyOnly = 3,
    };

    constexpr AudioMonitorMode(Value value) : value_(value) {}

    // Only 0 to 3.
    static constexpr std::optional<AudioMonitorMode> fromRawValue(std::int64_t rawValue) {
        if (rawValue < muted || rawValue > standbyOnly) {
            return std::nullopt;
        }
        return AudioMonitorMode(static_cast<Value>(rawValue));
    }

    // A source keeps the mode as three flags; muted wins, then record-only, then standby-only.
    static constexpr AudioMonitorMode resolve(bool isMuted, bool isRecordOnly, bool isStandbyOnly) {
        if (isMuted) {
            return muted;
        }
        if (isRecordOnly) {
            return recordOnly;
        }
        if (isStandbyOnly) {
            return standbyOnly;
        }
        return always;
    }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    // The order a monitor button cycles through: muted, always, recordOnly, standbyOnly, muted.
    constexpr AudioMonitorMode next() const {
        switch (value_) {
        case muted:
            return always;
        case always:
            return recordOnly;
        case recordOnly:
            return standbyOnly;
        case standbyOnly:
            break;
        }
        return muted;
    }

    constexpr bool isEffectivelyMuted(DeviceIOState state) const {
        const bool recording = state == DeviceIOState::fileIORunning;
        switch (value_) {
        case muted:
            return true;
        case always:
            return false;
        case recordOnly:
            return !recording;
        case standbyOnly:
            break;
        }
        return recording;
    }

    friend constexpr bool operator==(AudioMonitorMode, AudioMonitorMode) = default;

private:
    Value value_;
};

template <> struct std::hash<AudioMonitorMode> {
    std::size_t operator()(AudioMonitorMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.rawValue());
    }
};
