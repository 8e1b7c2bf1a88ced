#pragma once
// The region of the picture where a camera draws its REC indicator, as four insets from the
// picture's edges, each a fraction of the picture's width (left, right) or height (top, bottom).
// Valid regions come from SourceVisualScalarPolicy::hudRecROI. (The HUD reading owns this value;
// only the value sits here until that subsystem exists.) A plain value: copy it freely; any thread.

struct HUDRecROIRect {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    friend constexpr bool operator==(const HUDRecROIRect&, const HUDRecROIRect&) = default;
};
