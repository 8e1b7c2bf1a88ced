#pragma once
// The ASC CDL grade of the colour module: slope, offset and power per channel (red, green, blue), a
// saturation and the style the grade is computed in. The CDL maths, the GPU grade records of the
// preview and the LUT baker, and the ACES processor all take this one value; callers convert what
// they store into it.
// Value type; any thread.

#include <array>
#include <cstdint>

// How a grade is computed; the raw values are those the GPU records carry.
enum class CDLStyle : std::int32_t {
    // max(v, 0) raised to the power, the result clamped to 0...1.
    legacy = 0,
    // v clamped to 0...1 raised to the power, the result clamped to 0...1.
    ascFwd = 1,
    // A negative v passes unchanged; nothing is clamped.
    ascNoClamp = 2,
};

struct CDLGrade {
    using Triple = std::array<double, 3>;

    Triple slope{1.0, 1.0, 1.0};
    Triple offset{0.0, 0.0, 0.0};
    Triple power{1.0, 1.0, 1.0};
    double saturation = 1.0;
    CDLStyle style = CDLStyle::ascFwd;

    // The style of a GPU record's raw value: 1 and 2 as themselves, anything else legacy.
    static constexpr CDLStyle styleOfRawValue(float rawValue) {
        if (rawValue == 1.0f) {
            return CDLStyle::ascFwd;
        }
        return rawValue == 2.0f ? CDLStyle::ascNoClamp : CDLStyle::legacy;
    }

    friend bool operator==(const CDLGrade&, const CDLGrade&) = default;
};
