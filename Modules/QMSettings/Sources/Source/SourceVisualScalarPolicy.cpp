#include <QMSettings/Shared/ScalarRange.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <cmath>

namespace {

bool finiteWithin(ClosedRange<double> range, double value) {
    return std::isfinite(value) && range.contains(value);
}

} // namespace

bool SourceVisualScalarPolicy::isValidFullGateInset(double value) {
    return finiteWithin(fullGateInsetRange, value);
}

double SourceVisualScalarPolicy::overlayMetadataStrip(double value) {
    return FiniteScalarPolicy::clamped(value, overlayMetadataStripRange, overlayMetadataStripFallback);
}

double SourceVisualScalarPolicy::overlayScale(double value) {
    return FiniteScalarPolicy::clamped(value, overlayScaleRange, overlayScaleFallback);
}

bool SourceVisualScalarPolicy::isValidOverlayMetadataStrip(double value) {
    return finiteWithin(overlayMetadataStripRange, value);
}

bool SourceVisualScalarPolicy::isValidOverlayScale(double value) {
    return finiteWithin(overlayScaleRange, value);
}

double SourceVisualScalarPolicy::maskRotationDegrees(double value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    return std::fmod(value, 360.0);
}
