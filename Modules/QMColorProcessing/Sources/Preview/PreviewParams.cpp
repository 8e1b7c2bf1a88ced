#include <QMColorProcessing/Preview/PreviewParams.h>

CDLGrade PreviewCDLParams::grade() const {
    return {{slope.x, slope.y, slope.z},
            {offset.x, offset.y, offset.z},
            {power.x, power.y, power.z},
            saturation,
            CDLGrade::styleOfRawValue(processingStyle)};
}

PreviewFullGateParams::PreviewFullGateParams(bool enabledFlag, double hudLeftFraction,
                                             double hudRightFraction)
    : enabled(enabledFlag ? 1u : 0u), hudLeft(static_cast<float>(hudLeftFraction)),
      hudRight(static_cast<float>(hudRightFraction)) {}

double PreviewFullGateParams::outputWidthScale() const {
    if (enabled == 0) {
        return 1.0;
    }
    const double kept = 1.0 - static_cast<double>(hudLeft) - static_cast<double>(hudRight);
    // Written so that a NaN difference also yields the floor.
    return kept > 0.2 ? kept : 0.2;
}
