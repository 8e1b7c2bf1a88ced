#pragma once
// Whether a source's HUD record region is learned from the picture or set by hand. Stored by its
// raw value. (The HUD reading owns this value and its landing rules; only the value sits here until
// that subsystem exists.) A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class HUDRecROIMode {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        learned,
        manual,
    };

    constexpr HUDRecROIMode(Value value) : value_(value) {}

    // Exactly "learned" or "manual" (letter case included); none otherwise.
    static constexpr std::optional<HUDRecROIMode> fromRawValue(std::string_view rawValue) {
        if (rawValue == "learned") {
            return learned;
        }
        if (rawValue == "manual") {
            return manual;
        }
        return std::nullopt;
    }

    static constexpr std::array<HUDRecROIMode, 2> allCases() { return {learned, manual}; }

    constexpr Value value() const { return value_; }
    constexpr std::string_view rawValue() const { return value_ == learned ? "learned" : "manual"; }

    friend constexpr bool operator==(HUDRecROIMode, HUDRecROIMode) = default;

private:
    Value value_;
};

template <> struct std::hash<HUDRecROIMode> {
    std::size_t operator()(HUDRecROIMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
