#pragma once
// The rotation of a source's overlays, in degrees. Coded in JSON as its integer raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class OverlayRotation {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        r0 = 0,
        r90 = 90,
        r180 = 180,
        r270 = 270,
    };

    enum class DecodeError { notAnInteger, unknownRawValue };

    constexpr OverlayRotation(Value value) : value_(value) {}

    // Only 0, 90, 180 and 270.
    static constexpr std::optional<OverlayRotation> fromRawValue(std::int64_t rawValue) {
        for (OverlayRotation rotation : allCases()) {
            if (rotation.rawValue() == rawValue) {
                return rotation;
            }
        }
        return std::nullopt;
    }

    static constexpr std::array<OverlayRotation, 4> allCases() { return {r0, r90, r180, r270}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }
    constexpr std::int32_t id() const { return value_; }
    constexpr double degrees() const { return static_cast<double>(value_); }
    // The degrees and a degree sign, such as "90°".
    std::string displayLabel() const;

    friend constexpr bool operator==(OverlayRotation, OverlayRotation) = default;

private:
    Value value_;
};

template <> struct std::hash<OverlayRotation> {
    std::size_t operator()(OverlayRotation rotation) const noexcept {
        return std::hash<std::int32_t>{}(rotation.rawValue());
    }
};
