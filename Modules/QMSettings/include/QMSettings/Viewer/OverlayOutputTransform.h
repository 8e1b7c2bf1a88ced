#pragma once
// The overlay geometry a source asks program output to apply: quarter-turn rotation, flips and
// scale. A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Viewer/OverlayFraming.h>

struct Source;

struct OverlayOutputTransform {
    OverlayRotation rotation = OverlayRotation::r0;
    // Mirrored left to right.
    bool flipH = false;
    // Mirrored top to bottom.
    bool flipV = false;
    // 1 means unscaled.
    double scale = 1.0;

    // r0, no flips and a scale of exactly 1.
    bool isIdentity() const { return rotation == OverlayRotation::r0 && !flipH && !flipV && scale == 1.0; }

    friend bool operator==(const OverlayOutputTransform&, const OverlayOutputTransform&) = default;
};

// The source's overlay geometry while its overlays are enabled; the identity otherwise.
OverlayOutputTransform overlayOutputTransform(const Source& source);
