#pragma once
// Text PDFs drawn with cairo for the PDF script reader's tests and benchmarks: one text line per
// entry, pages in order, or one line drawn over itself. Test support only.

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace script_pdf_test {

inline cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A PDF whose pages hold the given lines, top to bottom.
inline std::vector<std::uint8_t> makePDF(const std::vector<std::vector<std::string>>& pages) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, 595, 842);
    cairo_t* context = cairo_create(surface);
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 11);
    for (const auto& lines : pages) {
        double y = 60;
        for (const std::string& line : lines) {
            cairo_move_to(context, 60, y);
            cairo_show_text(context, line.c_str());
            y += 16;
        }
        cairo_show_page(context);
    }
    cairo_destroy(context);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// A one-page PDF whose line is drawn times times at the same spot. The PDF library's text
// extraction of such a page takes time that grows faster than quadratically with times: 10000
// draws of an eight-word line take tens of seconds.
inline std::vector<std::uint8_t> makeOverdrawnPDF(const std::string& line, int times) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, 595, 842);
    cairo_t* context = cairo_create(surface);
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 11);
    for (int draw = 0; draw < times; ++draw) {
        cairo_move_to(context, 60, 60);
        cairo_show_text(context, line.c_str());
    }
    cairo_show_page(context);
    cairo_destroy(context);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// The overdrawn page the reader's budget and cancellation tests use.
inline const std::string overdrawnLine = "a b c d e f g h";

} // namespace script_pdf_test
