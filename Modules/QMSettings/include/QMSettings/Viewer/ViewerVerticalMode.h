#pragma once
// Presenting a vertically shot (rotated) camera upright, and the overlay rotation that goes with
// it. Coded in JSON as its raw value, which is also its identity.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Viewer/OverlayFraming.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ViewerVerticalModeCases {
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        off,
        rotate90,
        rotate270,
    };
};

class ViewerVerticalMode : public QMRawValueEnum<ViewerVerticalMode, ViewerVerticalModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{off, "off"}, {rotate90, "90"}, {rotate270, "270"}};

    enum class DecodeError { notAText, unknownRawValue };

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    std::string_view id() const { return rawValue(); }
    // "viewer.vertical.off", "viewer.vertical.cw90" or "viewer.vertical.ccw90".
    std::string_view labelKey() const;
    // labelKey() in the current language, looked up on every call.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    constexpr bool isVertical() const { return value() != off; }
    constexpr OverlayRotation overlayRotation() const {
        switch (value()) {
        case off:
            return OverlayRotation::r0;
        case rotate90:
            return OverlayRotation::r90;
        case rotate270:
            return OverlayRotation::r270;
        }
        return OverlayRotation::r0;
    }
};
static_assert(ViewerVerticalMode::hasDistinctRows());
