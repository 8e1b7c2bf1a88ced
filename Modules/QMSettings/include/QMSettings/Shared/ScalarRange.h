#pragma once
// A closed interval of a scalar setting and the clamping rule shared by the scalar settings: a value
// that is not finite takes the fallback; any other value is raised to the lower bound and then
// lowered to the upper bound. Scalar settings are clamped this way, never refused. (The rule belongs
// to the advanced colour subsystem; it sits here until that subsystem exists.)
// Plain values and pure functions; any thread.

#include <algorithm>
#include <cmath>
#include <functional>

// lowerBound...upperBound, both ends included.
template <class T> struct ClosedRange {
    T lowerBound;
    T upperBound;

    constexpr bool contains(T value) const { return lowerBound <= value && value <= upperBound; }

    friend constexpr bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

struct FiniteScalarPolicy {
    static double clamped(double value, ClosedRange<double> range, double fallback) {
        if (!std::isfinite(value)) {
            return fallback;
        }
        return std::min(std::max(value, range.lowerBound), range.upperBound);
    }
};
