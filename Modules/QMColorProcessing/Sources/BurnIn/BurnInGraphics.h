#pragma once
// The cairo side of the burn-in renderer: the fonts, the laid-out text lines and the two scratch
// rasters with their drawing contexts. Rasters live in our own byte arrays (rows of
// width × 4 bytes) so that, once painted and turned into red, green, blue, alpha byte order, they can
// be blended straight from there. Owned by one renderer; used on its thread only.

#include "BurnIn/BurnInCairo.h"
#include "BurnIn/BurnInTextFonts.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <cairo.h>
#include <cstdint>
#include <optional>
#include <vector>

// A raster in our own memory with a cairo context drawing into it.
struct BurnInCanvas {
    std::vector<std::uint8_t> bytes;
    BurnInSurface surface;
    BurnInContext context;
    std::int64_t width = 0;
    std::int64_t height = 0;

    // Replaces the canvas by a cleared one of the given size; false (and an empty canvas) when memory
    // or the drawing context cannot be had.
    bool reset(std::int64_t newWidth, std::int64_t newHeight);
    // Hands cairo's drawing of the rectangle (0, 0, w, h) over as premultiplied RGBA bytes in place.
    void convertToRGBA(std::int64_t w, std::int64_t h);
};

struct QMBurnInRenderer::Graphics {
    bool fontsLookedUp = false;
    std::optional<BurnInTextFonts> fonts;
    // Lines laid out at the origin, per colour slot; none until the slot's text is laid out.
    std::optional<BurnInLine> timecodeLine;
    std::optional<BurnInLine> sourceNameLine;
    BurnInCanvas text;
    BurnInCanvas guides;
};
