#pragma once
// A framing grid drawn over a source's picture. Coded in JSON as its raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class OverlayGridMode {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        thirds,
        fifths,
        crosshair,
    };

    enum class DecodeError { notAText, unknownRawValue };

    constexpr OverlayGridMode(Value value) : value_(value) {}

    // Exactly "off", "thirds", "fifths" or "crosshair"; none otherwise.
    static std::optional<OverlayGridMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<OverlayGridMode, 4> allCases() { return {off, thirds, fifths, crosshair}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Fixed English: "Off", "Thirds", "Fifths", "Crosshair".
    std::string_view displayLabel() const;

    friend constexpr bool operator==(OverlayGridMode, OverlayGridMode) = default;

private:
    Value value_;
};

template <> struct std::hash<OverlayGridMode> {
    std::size_t operator()(OverlayGridMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
