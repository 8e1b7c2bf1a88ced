#include <QMSettings/Shared/ScalarRange.h>
#include <QMSettings/Viewer/MonitorAssistScalarPolicy.h>
#include <cmath>

namespace {

std::int32_t percent(double fraction) {
    return static_cast<std::int32_t>(std::lround(fraction * 100.0));
}

} // namespace

double MonitorAssistScalarPolicy::falseColorOpacity(double value) {
    return FiniteScalarPolicy::clamped(value, falseColorOpacityRange, falseColorOpacityFallback);
}

double MonitorAssistScalarPolicy::zebraIRE(double value) {
    return FiniteScalarPolicy::clamped(value, zebraIRERange, zebraIREFallback);
}

double MonitorAssistScalarPolicy::peakThreshold(double value) {
    return FiniteScalarPolicy::clamped(value, peakThresholdRange, peakThresholdFallback);
}

std::int32_t MonitorAssistScalarPolicy::falseColorPercent(double value) {
    return percent(falseColorOpacity(value));
}

std::int32_t MonitorAssistScalarPolicy::zebraPercent(double value) {
    return percent(zebraIRE(value));
}

bool MonitorAssistScalarPolicy::isValidFalseColorOpacity(double value) {
    return containsAfterFloatRoundTrip(falseColorOpacityRange, value);
}

bool MonitorAssistScalarPolicy::isValidZebraIRE(double value) {
    return containsAfterFloatRoundTrip(zebraIRERange, value);
}

bool MonitorAssistScalarPolicy::isValidPeakThreshold(double value) {
    return containsAfterFloatRoundTrip(peakThresholdRange, value);
}

bool MonitorAssistScalarPolicy::containsAfterFloatRoundTrip(ClosedRange<double> range, double value) {
    return std::isfinite(value) && value >= range.lowerBound - floatRoundTripTolerance &&
           value <= range.upperBound + floatRoundTripTolerance;
}
