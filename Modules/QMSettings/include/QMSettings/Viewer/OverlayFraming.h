#pragma once
// The framing aids drawn over a source's picture: a grid, a letterbox mask and the overlays'
// rotation. Grid and letterbox are coded in JSON as their raw value texts, the rotation as its
// integer raw value.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct OverlayGridModeCases {
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        thirds,
        fifths,
        crosshair,
    };
};

class OverlayGridMode : public QMRawValueEnum<OverlayGridMode, OverlayGridModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {off, "off"}, {thirds, "thirds"}, {fifths, "fifths"}, {crosshair, "crosshair"}};

    enum class DecodeError { notAText, unknownRawValue };

    std::string_view id() const { return rawValue(); }
    // Fixed English: "Off", "Thirds", "Fifths", "Crosshair".
    std::string_view displayLabel() const;
};
static_assert(OverlayGridMode::hasDistinctRows());

struct OverlayLetterboxRatioCases {
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        w16x9,
        w185,
        w235,
        w239,
        w43,
    };
};

class OverlayLetterboxRatio : public QMRawValueEnum<OverlayLetterboxRatio, OverlayLetterboxRatioCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{off, "off"},   {w16x9, "16:9"}, {w185, "1.85"},
                                                          {w235, "2.35"}, {w239, "2.39"},  {w43, "4:3"}};

    enum class DecodeError { notAText, unknownRawValue };

    std::string_view id() const { return rawValue(); }
    // Fixed English: "Off", "16:9", "1.85:1", "2.35:1", "2.39:1", "4:3".
    std::string_view displayLabel() const;
    // Width divided by height of the mask's opening; none for off.
    std::optional<double> aspect() const;
};
static_assert(OverlayLetterboxRatio::hasDistinctRows());

// The rotation of a source's overlays, in degrees.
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
