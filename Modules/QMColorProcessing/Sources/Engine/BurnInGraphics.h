#pragma once
// The cairo and fontconfig side of the burn-in renderer: the font, the laid-out text lines and the
// two scratch rasters with their drawing contexts. Rasters live in our own byte arrays (rows of
// width × 4 bytes) so that, once painted and turned into red, green, blue, alpha byte order, they can
// be blended straight from there. Owned by one renderer; used on its thread only.

#include <QMColorProcessing/QMBurnInRenderer.h>
#include <cairo.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct BurnInCairoDelete {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

using BurnInSurface = std::unique_ptr<cairo_surface_t, BurnInCairoDelete>;
using BurnInContext = std::unique_ptr<cairo_t, BurnInCairoDelete>;
using BurnInFontFace = std::unique_ptr<cairo_font_face_t, BurnInCairoDelete>;
using BurnInScaledFont = std::unique_ptr<cairo_scaled_font_t, BurnInCairoDelete>;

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

// The bold monospaced face used for burn-in text, found through fontconfig, or null when the system
// has none.
BurnInFontFace burnInFindFontFace();

struct QMBurnInRenderer::Graphics {
    bool fontFaceLookedUp = false;
    BurnInFontFace fontFace;
    BurnInScaledFont font;
    // Glyph runs laid out at the origin, per colour slot; none until the slot's text is laid out.
    std::optional<std::vector<cairo_glyph_t>> timecodeLine;
    std::optional<std::vector<cairo_glyph_t>> sourceNameLine;
    BurnInCanvas text;
    BurnInCanvas guides;
};
