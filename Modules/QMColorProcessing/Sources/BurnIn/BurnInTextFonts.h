#pragma once
// The fonts burn-in text is drawn with, and the laying out of a line with them. The bold monospaced
// overlay face draws every character it has, so a running timecode keeps its digits in place; a
// character it lacks (a Korean, Japanese or Chinese source name, say) is drawn with the first
// installed face, in fontconfig's order of preference, that has it. A line is therefore a list of
// runs, each in one font. Owned by one renderer; used on its thread only.

#include "BurnIn/BurnInCairo.h"

#include <cairo.h>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Glyphs of one font, positioned from the line's origin. The run holds its own reference to the font.
struct BurnInGlyphRun {
    BurnInScaledFont font;
    std::vector<cairo_glyph_t> glyphs;
};

using BurnInLine = std::vector<BurnInGlyphRun>;

class BurnInTextFonts {
public:
    // The overlay face found through fontconfig; none when the system lacks it (text cannot then be
    // drawn at all). The fallback faces are looked up only when a line first needs one.
    static std::optional<BurnInTextFonts> find();

    BurnInTextFonts(BurnInTextFonts&&) noexcept;
    BurnInTextFonts& operator=(BurnInTextFonts&&) noexcept;
    ~BurnInTextFonts();

    // Makes every font at `size` pixels; false when cairo cannot (the previous size then stays).
    bool setSize(double size);
    double size() const { return size_; }

    // The UTF-8 text laid out from the origin in runs of one font each; none before a size is set or
    // when the text is not valid UTF-8 or cannot be laid out. A character no installed face has is
    // left to the overlay face.
    std::optional<BurnInLine> layOut(std::string_view text);

    // The overlay face's font at the current size (null before a size is set).
    cairo_scaled_font_t* overlayFont() const;

private:
    struct Faces;
    explicit BurnInTextFonts(std::unique_ptr<Faces> faces);

    // Which face draws the character, its font made at the current size: 0 for the overlay face, k for
    // the k-th fallback.
    std::size_t faceFor(char32_t character);

    std::unique_ptr<Faces> faces_;
    double size_ = 0;
};
