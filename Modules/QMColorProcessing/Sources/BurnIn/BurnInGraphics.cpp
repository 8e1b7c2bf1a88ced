#include "BurnIn/BurnInGraphics.h"

#include <cstring>
#include <new>

bool BurnInCanvas::reset(std::int64_t newWidth, std::int64_t newHeight) {
    context.reset();
    surface.reset();
    bytes.clear();
    width = 0;
    height = 0;
    if (newWidth <= 0 || newHeight <= 0 || newWidth > INT32_MAX || newHeight > INT32_MAX) {
        return false;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(newWidth));
    if (stride != newWidth * 4) {
        return false;
    }
    try {
        bytes.assign(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4, 0);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    BurnInSurface made(cairo_image_surface_create_for_data(
        bytes.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(newWidth), static_cast<int>(newHeight), stride));
    if (cairo_surface_status(made.get()) != CAIRO_STATUS_SUCCESS) {
        bytes.clear();
        return false;
    }
    BurnInContext madeContext(cairo_create(made.get()));
    if (cairo_status(madeContext.get()) != CAIRO_STATUS_SUCCESS) {
        bytes.clear();
        return false;
    }
    surface = std::move(made);
    context = std::move(madeContext);
    width = newWidth;
    height = newHeight;
    return true;
}

void BurnInCanvas::convertToRGBA(std::int64_t w, std::int64_t h) {
    cairo_surface_flush(surface.get());
    // cairo keeps each pixel as one native-endian 32-bit word, alpha in the top byte.
    for (std::int64_t y = 0; y < h; ++y) {
        std::uint8_t* row = bytes.data() + static_cast<std::size_t>(y * width * 4);
        for (std::int64_t x = 0; x < w; ++x) {
            std::uint8_t* pixel = row + x * 4;
            std::uint32_t word = 0;
            std::memcpy(&word, pixel, 4);
            pixel[0] = static_cast<std::uint8_t>(word >> 16);
            pixel[1] = static_cast<std::uint8_t>(word >> 8);
            pixel[2] = static_cast<std::uint8_t>(word);
            pixel[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    cairo_surface_mark_dirty(surface.get());
}
