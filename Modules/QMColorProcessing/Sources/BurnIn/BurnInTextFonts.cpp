#include "BurnIn/BurnInTextFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <limits>

namespace {

struct PatternDelete {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDelete>;

struct FontSetDelete {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDelete>;

// The overlay font is a bold monospaced face so that digits of a running timecode keep their places.
constexpr const char* kFontFamily = "DejaVu Sans Mono";

// One face of the list: its fontconfig pattern (which owns the character set) and, once used, its
// cairo face and the font at the current size.
struct Face {
    Pattern pattern;
    FcCharSet* characters = nullptr;
    BurnInFontFace face;
    BurnInScaledFont font;
    bool unusable = false;
};

BurnInScaledFont makeScaledFont(cairo_font_face_t* face, double size) {
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    BurnInScaledFont font(cairo_scaled_font_create(face, &fontMatrix, &identity, options));
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return font;
}

BurnInFontFace makeFace(FcPattern* pattern) {
    BurnInFontFace face(cairo_ft_font_face_create_for_pattern(pattern));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return face;
}

} // namespace

struct BurnInTextFonts::Faces {
    // The request the overlay face was matched against; the fallbacks are sorted by it.
    Pattern request;
    // [0] is the overlay face; the fallbacks follow once looked up.
    std::vector<Face> list;
    bool fallbacksLookedUp = false;

    void lookUpFallbacks() {
        fallbacksLookedUp = true;
        FcResult result = FcResultNoMatch;
        // Trimmed: only faces that add characters the better ones lack.
        FontSet sorted(FcFontSort(nullptr, request.get(), FcTrue, nullptr, &result));
        if (!sorted) {
            return;
        }
        for (int index = 0; index < sorted->nfont; ++index) {
            Face fallback;
            fallback.pattern.reset(FcFontRenderPrepare(nullptr, request.get(), sorted->fonts[index]));
            if (!fallback.pattern || FcPatternGetCharSet(fallback.pattern.get(), FC_CHARSET, 0,
                                                         &fallback.characters) != FcResultMatch) {
                continue;
            }
            list.push_back(std::move(fallback));
        }
    }
};

std::optional<BurnInTextFonts> BurnInTextFonts::find() {
    Pattern request(FcPatternCreate());
    if (!request) {
        return std::nullopt;
    }
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddInteger(request.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(request.get(), FC_SPACING, FC_MONO);
    if (!FcConfigSubstitute(nullptr, request.get(), FcMatchPattern)) {
        return std::nullopt;
    }
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, request.get(), &result));
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    // fontconfig answers its best substitute when the family is missing; only the family itself will do.
    FcChar8* family = nullptr;
    int spacing = 0;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(kFontFamily)) != 0 ||
        FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch || spacing != FC_MONO) {
        return std::nullopt;
    }
    Face overlay;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &overlay.characters) != FcResultMatch) {
        return std::nullopt;
    }
    overlay.face = makeFace(match.get());
    if (!overlay.face) {
        return std::nullopt;
    }
    overlay.pattern = std::move(match);
    auto faces = std::make_unique<Faces>();
    faces->request = std::move(request);
    faces->list.push_back(std::move(overlay));
    return BurnInTextFonts(std::move(faces));
}

BurnInTextFonts::BurnInTextFonts(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {}
BurnInTextFonts::BurnInTextFonts(BurnInTextFonts&&) noexcept = default;
BurnInTextFonts& BurnInTextFonts::operator=(BurnInTextFonts&&) noexcept = default;
BurnInTextFonts::~BurnInTextFonts() = default;

bool BurnInTextFonts::setSize(double size) {
    auto overlay = makeScaledFont(faces_->list.front().face.get(), size);
    if (!overlay) {
        return false;
    }
    faces_->list.front().font = std::move(overlay);
    // Fallback fonts are made again at the new size when a line next needs them.
    for (std::size_t index = 1; index < faces_->list.size(); ++index) {
        faces_->list[index].font.reset();
    }
    size_ = size;
    return true;
}

cairo_scaled_font_t* BurnInTextFonts::overlayFont() const {
    return faces_->list.front().font.get();
}

std::size_t BurnInTextFonts::faceFor(char32_t character) {
    if (FcCharSetHasChar(faces_->list.front().characters, character)) {
        return 0;
    }
    if (!faces_->fallbacksLookedUp) {
        faces_->lookUpFallbacks();
    }
    for (std::size_t index = 1; index < faces_->list.size(); ++index) {
        Face& candidate = faces_->list[index];
        if (candidate.unusable || !FcCharSetHasChar(candidate.characters, character)) {
            continue;
        }
        if (!candidate.face) {
            candidate.face = makeFace(candidate.pattern.get());
        }
        if (candidate.face && !candidate.font) {
            candidate.font = makeScaledFont(candidate.face.get(), size_);
        }
        if (!candidate.font) {
            candidate.unusable = true;
            continue;
        }
        return index;
    }
    // No installed face has it: the overlay face draws its missing-glyph box.
    return 0;
}

std::optional<BurnInLine> BurnInTextFonts::layOut(std::string_view text) {
    if (!overlayFont() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const FcChar8*>(text.data());
    const int length = static_cast<int>(text.size());
    BurnInLine line;
    double penX = 0;
    int runStart = 0;
    std::size_t runFace = 0;
    // Closes the run [runStart, end): its glyphs start at the pen, which then moves past them.
    const auto closeRun = [&](int end) {
        if (end == runStart) {
            return true;
        }
        cairo_scaled_font_t* font = faces_->list[runFace].font.get();
        cairo_glyph_t* glyphs = nullptr;
        int glyphCount = 0;
        if (cairo_scaled_font_text_to_glyphs(font, penX, 0, text.data() + runStart, end - runStart, &glyphs,
                                             &glyphCount, nullptr, nullptr,
                                             nullptr) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
        BurnInGlyphRun run{BurnInScaledFont(cairo_scaled_font_reference(font)),
                           std::vector<cairo_glyph_t>(glyphs, glyphs + glyphCount)};
        cairo_glyph_free(glyphs);
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, run.glyphs.data(), glyphCount, &extents);
        penX += extents.x_advance;
        line.push_back(std::move(run));
        return true;
    };
    int offset = 0;
    while (offset < length) {
        FcChar32 character = 0;
        const int consumed = FcUtf8ToUcs4(bytes + offset, &character, length - offset);
        if (consumed <= 0) {
            return std::nullopt;
        }
        const std::size_t face = faceFor(character);
        if (face != runFace) {
            if (!closeRun(offset)) {
                return std::nullopt;
            }
            runStart = offset;
            runFace = face;
        }
        offset += consumed;
    }
    if (!closeRun(length)) {
        return std::nullopt;
    }
    return line;
}
