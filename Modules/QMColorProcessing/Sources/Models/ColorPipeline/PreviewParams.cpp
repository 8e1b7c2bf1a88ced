#include <QMColorProcessing/PreviewParams.h>
#include <QMSettings/SourceVisualScalarPolicy.h>

PreviewFullGateParams::PreviewFullGateParams(bool enabledFlag, double hudLeftFraction,
                                             double hudRightFraction)
    : enabled(enabledFlag ? 1u : 0u),
      hudLeft(static_cast<float>(SourceVisualScalarPolicy::fullGateInset(hudLeftFraction))),
      hudRight(static_cast<float>(SourceVisualScalarPolicy::fullGateInset(hudRightFraction))) {}

double PreviewFullGateParams::outputWidthScale() const {
    if (enabled == 0) {
        return 1.0;
    }
    const double kept = 1.0 - static_cast<double>(hudLeft) - static_cast<double>(hudRight);
    // Written so that a NaN difference also yields the floor.
    return kept > 0.2 ? kept : 0.2;
}
