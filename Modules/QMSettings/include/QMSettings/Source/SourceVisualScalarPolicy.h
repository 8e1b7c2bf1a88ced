#pragma once
// The bounds of a source's picture-tool scalars: the full-gate inset, the overlay metadata strip
// height (a fraction of the tile), the overlay scale and the mask rotation. Values are clamped into
// range (a non-finite value takes the fallback); the validity checks accept a finite value inside
// the exact range. (The full-gate inset rule belongs to the colour-node subsystem; it sits with the
// rest of this policy until that subsystem exists; so do the HUD record region rules, which belong
// to the camera HUD reading.)
// Pure functions; any thread.

#include <QMSettings/Recording/HUDRecROIRect.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <optional>

struct SourceVisualScalarPolicy {
    static constexpr ClosedRange<double> fullGateInsetRange{0.0, 0.4};
    static constexpr ClosedRange<double> overlayMetadataStripRange{0.0, 0.2};
    static constexpr double overlayMetadataStripFallback = 0.05;
    static constexpr ClosedRange<double> overlayScaleRange{1.0, 2.0};
    static constexpr double overlayScaleFallback = 1.0;

    // 0 for a value that is not finite; otherwise the value clamped to the full-gate range.
    static double fullGateInset(double value);
    static bool isValidFullGateInset(double value);

    static double overlayMetadataStrip(double value);
    static double overlayScale(double value);
    static bool isValidOverlayMetadataStrip(double value);
    static bool isValidOverlayScale(double value);

    // The remainder of the value divided by 360, with the value's sign (450 gives 90, -725 gives -5);
    // 0 for a non-finite value.
    static double maskRotationDegrees(double value);

    // The value of a HUD record region inset that is not set.
    static constexpr double invalidHUDRecROIInset = -1.0;
    // The region with these insets when each is finite, at least 0 and below 1, left + right is
    // below 1 and top + bottom is below 1; none otherwise.
    static std::optional<HUDRecROIRect> hudRecROI(double left, double right, double top, double bottom);
};
