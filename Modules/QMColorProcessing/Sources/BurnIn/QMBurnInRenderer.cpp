// The burn-in text lines: timecode at the bottom left, source name at the top right.

#include "BurnIn/BurnInGraphics.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cmath>

namespace {

struct TextColor {
    double red;
    double green;
    double blue;
};

constexpr TextColor kTimecodeColor{1.0, 0.2, 0.2};
constexpr TextColor kSourceNameColor{1.0, 1.0, 1.0};
constexpr double kBackgroundAlpha = 0.6;
constexpr std::int64_t kMargin = 20;
constexpr double kTextInset = 8;

bool hasVisibleCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 32 && byte != 127;
    });
}

bool isBurnInFormat(std::uint32_t format) {
    return format == kQMPixelFormatBGRA || format == kQMPixelFormat2vuy || format == kQMPixelFormatV210;
}

} // namespace

QMBurnInRenderer::QMBurnInRenderer()
    : graphics_(std::make_unique<Graphics>()),
      colorSpace_(QMColorSpace::withName(kQMColorSpaceITUR_709).value_or(QMColorSpace::unnamed())) {}

QMBurnInRenderer::~QMBurnInRenderer() = default;

bool QMBurnInRenderer::ensureFont(double size) {
    auto& fonts = graphics_->fonts;
    if (fonts && fonts->overlayFont() && std::abs(size - fontSize_) < 0.1) {
        return true;
    }
    if (!graphics_->fontsLookedUp) {
        fonts = BurnInTextFonts::find();
        graphics_->fontsLookedUp = true;
    }
    if (!fonts || !fonts->setSize(size)) {
        return false;
    }
    // Lines laid out with the old fonts no longer fit the new ones.
    graphics_->timecodeLine.reset();
    graphics_->sourceNameLine.reset();
    timecodeText_.clear();
    sourceNameText_.clear();
    fontSize_ = size;
    return true;
}

bool QMBurnInRenderer::drawBurnIn(QMPixelBuffer* frame, std::string_view timecodeText,
                                  std::string_view sourceNameText, bool drawTimecode, bool drawSourceName) {
    if (!drawTimecode && !drawSourceName) {
        return true;
    }
    if (frame == nullptr || frame->width() <= 0 || frame->height() <= 0 ||
        !isBurnInFormat(frame->pixelFormat())) {
        return false;
    }
    const double size = std::max(static_cast<double>(frame->width()) / 60.0, 16.0);
    if (!ensureFont(size)) {
        return false;
    }
    if (drawTimecode && !drawTextLine(frame, timecodeText, true)) {
        return false;
    }
    return !drawSourceName || drawTextLine(frame, sourceNameText, false);
}

bool QMBurnInRenderer::drawTextLine(QMPixelBuffer* frame, std::string_view text, bool isTimecode) {
    if (!hasVisibleCharacter(text)) {
        return false;
    }
    const std::int64_t frameWidth = frame->width();
    const std::int64_t frameHeight = frame->height();
    const double size = fontSize_;
    const std::int64_t available = frameWidth > 2 * kMargin ? frameWidth - 2 * kMargin : frameWidth;
    const double widthFactor = isTimecode ? 0.72 : 0.68;
    const double wanted = std::ceil(size * static_cast<double>(text.size()) * widthFactor + 16.0);
    const std::int64_t rasterWidth =
        wanted < static_cast<double>(available) ? static_cast<std::int64_t>(wanted) : available;
    const auto rasterHeight = static_cast<std::int64_t>(std::ceil(1.5 * size));

    // Lines are laid out once per text and slot, and reused while the text stays byte for byte the same.
    std::optional<BurnInLine>& line = isTimecode ? graphics_->timecodeLine : graphics_->sourceNameLine;
    std::string& lineText = isTimecode ? timecodeText_ : sourceNameText_;
    if (!line || lineText != text) {
        line = graphics_->fonts->layOut(text);
        if (!line) {
            lineText.clear();
            return false;
        }
        lineText.assign(text);
    }

    // The scratch only grows, so a take with changing texts settles on one allocation.
    BurnInCanvas& canvas = graphics_->text;
    if (!canvas.surface || rasterWidth > canvas.width || rasterHeight > canvas.height) {
        if (!canvas.reset(std::max(rasterWidth, canvas.width), std::max(rasterHeight, canvas.height))) {
            return false;
        }
    }
    cairo_t* context = canvas.context.get();
    const TextColor color = isTimecode ? kTimecodeColor : kSourceNameColor;
    cairo_save(context);
    cairo_rectangle(context, 0, 0, static_cast<double>(rasterWidth), static_cast<double>(rasterHeight));
    cairo_clip(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(context, 0, 0, 0, kBackgroundAlpha);
    cairo_paint(context);
    cairo_set_source_rgb(context, color.red, color.green, color.blue);
    cairo_translate(context, kTextInset, static_cast<double>(rasterHeight) - (rasterHeight - size) / 2.0);
    for (const BurnInGlyphRun& run : *line) {
        cairo_set_scaled_font(context, run.font.get());
        cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    cairo_restore(context);
    canvas.convertToRGBA(rasterWidth, rasterHeight);

    std::int64_t dstX = 0;
    std::int64_t dstY = 0;
    if (isTimecode) {
        dstX = kMargin;
        dstY = rasterHeight + kMargin < frameHeight ? frameHeight - rasterHeight - kMargin : 0;
    } else {
        dstX = rasterWidth + kMargin < frameWidth ? frameWidth - rasterWidth - kMargin : 0;
        dstY = kMargin;
    }
    burnInRegions_.assign(
        1, BlendRegion{0, 0, static_cast<std::uint64_t>(dstX), static_cast<std::uint64_t>(dstY),
                       static_cast<std::uint64_t>(rasterWidth), static_cast<std::uint64_t>(rasterHeight)});
    return blendRaster(frame, canvas.bytes, static_cast<std::uint64_t>(canvas.width),
                       static_cast<std::uint64_t>(canvas.height), burnInRegions_);
}
