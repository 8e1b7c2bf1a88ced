#pragma once
// Through which door a demoted custom record-flag mask came in: a saved configuration (also the
// session autosave) or a recording configuration preset. Its raw value is one part of the identity
// that makes the operator be told once about each demotion.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class RecordFlagCustomMaskDemotionDoor {
public:
    enum Value : std::int32_t {
        savedConfiguration,
        recordingConfigurationPreset,
    };

    constexpr RecordFlagCustomMaskDemotionDoor(Value value) : value_(value) {}

    static constexpr std::array<RecordFlagCustomMaskDemotionDoor, 2> allCases() {
        return {savedConfiguration, recordingConfigurationPreset};
    }

    constexpr Value value() const { return value_; }
    // "config" or "preset".
    constexpr std::string_view rawValue() const { return value_ == savedConfiguration ? "config" : "preset"; }

    friend constexpr bool operator==(RecordFlagCustomMaskDemotionDoor,
                                     RecordFlagCustomMaskDemotionDoor) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagCustomMaskDemotionDoor> {
    std::size_t operator()(RecordFlagCustomMaskDemotionDoor door) const noexcept {
        return std::hash<std::int32_t>{}(door.value());
    }
};
