#pragma once
// The camera-follow stop delay: how long a take keeps running after the camera stops, in seconds,
// from 0.1 to 10 in steps of 0.05 (1.25 when nothing valid is stored). An edited delay is clamped;
// a stored delay outside the range is replaced by the default rather than clamped.
// Pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <locale>
#include <optional>
#include <string>

struct AutoRecordStopDelayPolicy {
    static constexpr double defaultSeconds = 1.25;
    static constexpr ClosedRange<double> range{0.1, 10.0};
    static constexpr int stepsPerSecond = 20;
    static constexpr double step = 1.0 / stepsPerSecond;

    // For an edited delay: not finite gives the default; otherwise the nearest step (halves away from
    // zero), held within the range.
    static double clamped(double seconds);
    // Finite and within the range, both ends included.
    static bool isValidPersisted(double seconds);
    // For a stored delay: none, not finite or outside the range gives the default; otherwise the
    // nearest step (halves away from zero), held within the range.
    static double landingForStoredValue(std::optional<double> seconds);

    // The delay as a decimal number with 0 to 2 fraction digits and no unit, in the global C++ locale
    // (which the application sets from the user's locale at start-up): 1.25 gives "1.25", 2.0 "2".
    static std::string secondsText(double seconds);
    static std::string secondsText(double seconds, const std::locale& locale);

    AutoRecordStopDelayPolicy() = delete;
};
