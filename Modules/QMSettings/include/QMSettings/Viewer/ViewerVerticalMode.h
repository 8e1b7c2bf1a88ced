#pragma once
// Presenting a vertically shot (rotated) camera upright, and the overlay rotation that goes with
// it. Coded in JSON as its raw value, which is also its identity.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <QMSettings/Viewer/OverlayFraming.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ViewerVerticalMode {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        rotate90,
        rotate270,
    };

    enum class DecodeError { notAText, unknownRawValue };

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    constexpr ViewerVerticalMode(Value value) : value_(value) {}

    // Exactly "off", "90" or "270"; case names such as "rotate90" are none.
    static std::optional<ViewerVerticalMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<ViewerVerticalMode, 3> allCases() { return {off, rotate90, rotate270}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "viewer.vertical.off", "viewer.vertical.cw90" or "viewer.vertical.ccw90".
    std::string_view labelKey() const;
    // labelKey() in the current language, looked up on every call.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    constexpr bool isVertical() const { return value_ != off; }
    constexpr OverlayRotation overlayRotation() const {
        switch (value_) {
        case off:
            return OverlayRotation::r0;
        case rotate90:
            return OverlayRotation::r90;
        case rotate270:
            return OverlayRotation::r270;
        }
        return OverlayRotation::r0;
    }

    friend constexpr bool operator==(ViewerVerticalMode, ViewerVerticalMode) = default;

private:
    Value value_;
};

template <> struct std::hash<ViewerVerticalMode> {
    std::size_t operator()(ViewerVerticalMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
