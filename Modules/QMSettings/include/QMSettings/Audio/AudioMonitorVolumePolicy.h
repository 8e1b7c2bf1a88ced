#pragma once
// The bounds of the monitor volumes: a source volume in 0...1.5 (1.0 for a non-finite value) and
// the master volume in 0...1 (0.8 for a non-finite value). Clamped, never refused. Pure; any thread.

#include <QMSettings/Shared/ClosedRange.h>

struct AudioMonitorVolumePolicy {
    static constexpr ClosedRange<double> sourceRange{0.0, 1.5};
    static constexpr ClosedRange<double> masterRange{0.0, 1.0};
    static constexpr double sourceFallback = 1.0;
    static constexpr double masterFallback = 0.8;

    static double normalizedSource(double volume);
    static double normalizedMaster(double volume);
    // A finite value within sourceRange.
    static bool isValidSource(double volume);
    // The gain the monitor mixer applies: the product of both normalised volumes.
    static float effective(double source, double master);
};
