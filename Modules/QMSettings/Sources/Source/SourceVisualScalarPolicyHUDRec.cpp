#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <cmath>

namespace {

bool isValidInset(double inset) {
    return std::isfinite(inset) && inset >= 0.0 && inset < 1.0;
}

} // namespace

std::optional<HUDRecROIRect> SourceVisualScalarPolicy::hudRecROI(double left, double right, double top,
                                                                 double bottom) {
    // The insets of each axis must leave some of the picture between them.
    if (!isValidInset(left) || !isValidInset(right) || !isValidInset(top) || !isValidInset(bottom) ||
        !(left + right < 1.0) || !(top + bottom < 1.0)) {
        return std::nullopt;
    }
    return HUDRecROIRect{left, right, top, bottom};
}
