#pragma once
// Owning handles of the cairo objects the burn-in renderer makes: each releases its one reference.

#include <cairo.h>
#include <memory>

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
