#pragma once
// When a tile overlay (timecode badge, audio meters, information tags) is drawn. Integer raw
// values, as the saved overlay preferences store them.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class OverlayDisplay {
public:
    // Declaration order is the order of allCases() and of cycle().
    enum Value : std::int32_t {
        off = 0,
        onHover = 1,
        always = 2,
    };

    constexpr OverlayDisplay(Value value) : value_(value) {}

    // Only 0, 1 and 2.
    static constexpr std::optional<OverlayDisplay> fromRawValue(std::int64_t rawValue) {
        if (rawValue < off || rawValue > always) {
            return std::nullopt;
        }
        return OverlayDisplay(static_cast<Value>(rawValue));
    }

    static constexpr std::array<OverlayDisplay, 3> allCases() { return {off, onHover, always}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    // Advances in place: off, onHover, always, then off again.
    constexpr void cycle() {
        switch (value_) {
        case off:
            value_ = onHover;
            return;
        case onHover:
            value_ = always;
            return;
        case always:
            value_ = off;
            return;
        }
    }

    constexpr bool shouldShow(bool isHovering) const {
        switch (value_) {
        case off:
            return false;
        case onHover:
            return isHovering;
        case always:
            return true;
        }
        return false;
    }

    // The colour role of the overlay's toggle: "secondary", "primary" or "accent"; the views map
    // roles to their toolkit's colours.
    std::string_view iconColor() const;

    friend constexpr bool operator==(OverlayDisplay, OverlayDisplay) = default;

private:
    Value value_;
};

template <> struct std::hash<OverlayDisplay> {
    std::size_t operator()(OverlayDisplay display) const noexcept {
        return std::hash<std::int32_t>{}(display.rawValue());
    }
};
