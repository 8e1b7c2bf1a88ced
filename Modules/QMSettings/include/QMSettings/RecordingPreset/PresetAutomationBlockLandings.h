#pragma once

// Where stored HUD REC display styles and region modes land on a live source. These belong with
// the HUD REC types; they live here until that module grows its own landings. Pure functions,
// callable on any thread.

#include <QMSettings/Recording/HUDRecDisplayStyle.h>
#include <QMSettings/Recording/HUDRecROIMode.h>
#include <optional>
#include <string_view>

struct HUDRecDisplayStyleLanding {
    HUDRecDisplayStyle style;
    bool demoted;

    // Every style draws as text today: known values land there quietly, unknown ones are demoted.
    static HUDRecDisplayStyleLanding landingForStoredValue(std::optional<std::string_view> storedValue);

    friend constexpr bool operator==(const HUDRecDisplayStyleLanding&,
                                     const HUDRecDisplayStyleLanding&) = default;
};

struct HUDRecROIModeLanding {
    HUDRecROIMode mode;
    bool demoted;

    static HUDRecROIModeLanding landingForStoredValue(std::optional<std::string_view> storedValue);

    friend constexpr bool operator==(const HUDRecROIModeLanding&, const HUDRecROIModeLanding&) = default;
};
