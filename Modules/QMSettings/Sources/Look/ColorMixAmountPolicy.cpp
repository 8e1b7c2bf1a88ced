#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <cmath>

double ColorMixAmountPolicy::normalized(double value, double fallback) {
    return FiniteScalarPolicy::clamped(value, allowedRange, fallback);
}

bool ColorMixAmountPolicy::isValid(double value) {
    return std::isfinite(value) && allowedRange.contains(value);
}
