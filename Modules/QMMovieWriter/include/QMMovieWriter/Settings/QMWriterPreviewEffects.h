#pragma once
// The preview's picture effects a take may bake into its frames (geometry, metadata strip, guides),
// as the writer settings give them and as the writer keeps them for its take.
// A plain value; any thread.

#include <cstdint>

struct QMWriterPreviewEffects {
    bool enabled = false;
    double scale = 1.0;
    bool flipH = false;
    bool flipV = false;
    bool metadataPinned = false;
    // Fraction of the picture height.
    double metadataStrip = 0.05;
    std::int32_t gridMode = 0;
    // 0: no letterbox.
    double letterboxAspect = 0;
    bool centerCross = false;

    friend bool operator==(const QMWriterPreviewEffects&, const QMWriterPreviewEffects&) = default;
};
