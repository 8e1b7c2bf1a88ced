#pragma once
// The clamping rule shared by the scalar settings: a value that is not finite takes the fallback;
// any other value is raised to the lower bound and then lowered to the upper bound. Scalar settings
// are clamped this way, never refused. (The rule belongs to the advanced colour subsystem; it sits
// here until that subsystem exists.) Pure; any thread.

#include <QMSettings/Shared/ClosedRange.h>
#include <algorithm>
#include <cmath>

struct FiniteScalarPolicy {
    static double clamped(double value, ClosedRange<double> range, double fallback) {
        if (!std::isfinite(value)) {
            return fallback;
        }
        return std::min(std::max(value, range.lowerBound), range.upperBound);
    }
};
