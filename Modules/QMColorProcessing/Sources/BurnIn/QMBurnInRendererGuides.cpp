// Framing guides: painted once per configuration and frame size into a frame-sized raster, then
// blended only where painted, as runs merged into rectangles.

#include "BurnIn/BurnInGraphics.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kShadeAlpha = 0.6;

struct Segment {
    double x0;
    double y0;
    double x1;
    double y1;
};

// Each guide line is stroked twice along the same path: a dark edge under a light core, so it reads
// on bright and dark pictures alike.
void strokeLines(cairo_t* context, const std::vector<Segment>& segments) {
    if (segments.empty()) {
        return;
    }
    cairo_new_path(context);
    for (const Segment& segment : segments) {
        cairo_move_to(context, segment.x0, segment.y0);
        cairo_line_to(context, segment.x1, segment.y1);
    }
    cairo_set_source_rgba(context, 0, 0, 0, 0.6);
    cairo_set_line_width(context, 2.4);
    cairo_stroke_preserve(context);
    cairo_set_source_rgba(context, 1, 1, 1, 0.96);
    cairo_set_line_width(context, 1.2);
    cairo_stroke(context);
}

std::vector<Segment> gridLines(std::int32_t kind, double w, double h) {
    std::vector<Segment> lines;
    const int divisions = kind == QMBurnInRenderer::guideKindThirds   ? 3
                          : kind == QMBurnInRenderer::guideKindFifths ? 5
                                                                      : 0;
    for (int k = 1; k < divisions; ++k) {
        const double x = w * k / divisions;
        const double y = h * k / divisions;
        lines.push_back({x, 0, x, h});
        lines.push_back({0, y, w, y});
    }
    if (kind == QMBurnInRenderer::guideKindCrosshair) {
        lines.push_back({w / 2, 0, w / 2, h});
        lines.push_back({0, h / 2, w, h / 2});
    }
    return lines;
}

// Runs of painted pixels, row by row; a run with the same start and length as a region that reached
// the previous row extends it, any other run starts a region.
std::vector<BlendRegion> paintedRegions(const std::vector<std::uint8_t>& raster, std::int64_t width,
                                        std::int64_t height) {
    struct OpenRun {
        std::uint64_t start;
        std::uint64_t length;
        std::size_t region;
    };
    std::vector<BlendRegion> regions;
    std::vector<OpenRun> previous;
    std::vector<OpenRun> current;
    for (std::int64_t y = 0; y < height; ++y) {
        current.clear();
        const std::uint8_t* row = raster.data() + static_cast<std::size_t>(y * width * 4);
        std::size_t candidate = 0;
        std::int64_t x = 0;
        while (x < width) {
            if (row[x * 4 + 3] == 0) {
                ++x;
                continue;
            }
            const std::int64_t start = x;
            while (x < width && row[x * 4 + 3] != 0) {
                ++x;
            }
            const auto runStart = static_cast<std::uint64_t>(start);
            const auto runLength = static_cast<std::uint64_t>(x - start);
            while (candidate < previous.size() && previous[candidate].start < runStart) {
                ++candidate;
            }
            if (candidate < previous.size() && previous[candidate].start == runStart &&
                previous[candidate].length == runLength) {
                regions[previous[candidate].region].height += 1;
                current.push_back({runStart, runLength, previous[candidate].region});
                ++candidate;
            } else {
                const auto top = static_cast<std::uint64_t>(y);
                regions.push_back(BlendRegion{runStart, top, runStart, top, runLength, 1});
                current.push_back({runStart, runLength, regions.size() - 1});
            }
        }
        std::swap(previous, current);
    }
    return regions;
}

} // namespace

bool QMBurnInRenderer::drawPreviewGuides(QMPixelBuffer* frame, std::int32_t guideKind, double letterboxAspect,
                                         bool centerCross) {
    if (guideKind < guideKindOff || guideKind > guideKindCrosshair || !std::isfinite(letterboxAspect)) {
        return false;
    }
    if (guideKind == guideKindOff && letterboxAspect <= 0.001 && !centerCross) {
        return true;
    }
    if (frame == nullptr || frame->width() <= 0 || frame->height() <= 0) {
        return false;
    }
    BurnInCanvas& canvas = graphics_->guides;
    if (!canvas.surface || canvas.width != frame->width() || canvas.height != frame->height()) {
        guideCacheValid_ = false;
        guideRegions_.clear();
        if (!canvas.reset(frame->width(), frame->height())) {
            return false;
        }
    }
    if (!guideCacheValid_ || guideKind != cachedGuideKind_ || letterboxAspect != cachedLetterboxAspect_ ||
        centerCross != cachedCenterCross_) {
        rebuildGuideRaster(guideKind, letterboxAspect, centerCross);
    }
    if (guideRegions_.empty()) {
        return true;
    }
    return blendRaster(frame, canvas.bytes, static_cast<std::uint64_t>(canvas.width),
                       static_cast<std::uint64_t>(canvas.height), guideRegions_);
}

void QMBurnInRenderer::rebuildGuideRaster(std::int32_t guideKind, double letterboxAspect, bool centerCross) {
    BurnInCanvas& canvas = graphics_->guides;
    cairo_t* context = canvas.context.get();
    const auto w = static_cast<double>(canvas.width);
    const auto h = static_cast<double>(canvas.height);

    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);

    if (letterboxAspect > 0.001) {
        cairo_set_source_rgba(context, 0, 0, 0, kShadeAlpha);
        if (letterboxAspect > w / h) {
            const double bar = std::max((h - w / letterboxAspect) / 2.0, 0.0);
            cairo_rectangle(context, 0, 0, w, bar);
            cairo_rectangle(context, 0, h - bar, w, bar);
        } else {
            const double bar = std::max((w - letterboxAspect * h) / 2.0, 0.0);
            cairo_rectangle(context, 0, 0, bar, h);
            cairo_rectangle(context, w - bar, 0, bar, h);
        }
        cairo_fill(context);
    }
    strokeLines(context, gridLines(guideKind, w, h));
    if (centerCross) {
        const double m = 0.08 * std::min(w, h);
        strokeLines(context, {{w / 2 - m, h / 2, w / 2 + m, h / 2}, {w / 2, h / 2 - m, w / 2, h / 2 + m}});
    }
    cairo_restore(context);
    canvas.convertToRGBA(canvas.width, canvas.height);

    guideRegions_ = paintedRegions(canvas.bytes, canvas.width, canvas.height);
    cachedGuideKind_ = guideKind;
    cachedLetterboxAspect_ = letterboxAspect;
    cachedCenterCross_ = centerCross;
    guideCacheValid_ = true;
    ++guideRasterBuildCount_;
}
