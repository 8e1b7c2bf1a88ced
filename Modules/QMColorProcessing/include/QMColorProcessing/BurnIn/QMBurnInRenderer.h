#pragma once
// Operator overlays drawn into recorded frames in place, on the CPU: a timecode line and a
// source-name line (burn-in), framing guides (thirds, fifths, crosshair, letterbox or pillarbox bars,
// centre cross) and the preview geometry (zoom about the centre, flips, optionally unzoomed HUD
// strips). Frames are "BGRA", "2vuy" (bytes Cb, Y0, Cr, Y1) or "v210"; Y'CbCr frames are treated as
// Rec.709 video range.
//
// Overlays are drawn as 8-bit RGBA rasters with premultiplied alpha (bytes red, green, blue, alpha,
// rows of width × 4 bytes, top row first), then blended into the frame only where regions say.
//
// Ownership and threads: one renderer per writer and take, used by one thread at a time (its writer
// queue); it holds no lock. The frame passed in is borrowed for the call and changed in place. The
// static operations keep no state but the calling thread's geometry scratch, so any thread may call
// them at once on different frames. Every operation answers false (or none) instead of failing
// loudly, and refuses bad input before it touches the frame.

#include <QMColorProcessing/BurnIn/QMBurnInBlendRegion.h>
#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMPixelBuffer.h>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMBurnInRenderer {
public:
    // Guide kinds (the overlay grid mode).
    static constexpr std::int32_t guideKindOff = 0;
    static constexpr std::int32_t guideKindThirds = 1;
    static constexpr std::int32_t guideKindFifths = 2;
    static constexpr std::int32_t guideKindCrosshair = 3;

    // One premultiplied overlay pixel: red, green, blue, alpha.
    using OverlayPixel = std::array<std::uint8_t, 4>;
    // A 4:2:2 pair: its two lumas and its shared chroma.
    struct YCbCrPair {
        int y0 = 0;
        int y1 = 0;
        int cb = 0;
        int cr = 0;
        friend bool operator==(const YCbCrPair&, const YCbCrPair&) = default;
    };

    QMBurnInRenderer();
    ~QMBurnInRenderer();
    QMBurnInRenderer(const QMBurnInRenderer&) = delete;
    QMBurnInRenderer& operator=(const QMBurnInRenderer&) = delete;

    // Burns the timecode line (bottom left) and then the source-name line (top right) into the frame.
    // True when every requested line was burnt in; nothing requested is a success that touches
    // nothing. A text without a visible character, a frame of another format or size 0, or no usable
    // font fails.
    bool drawBurnIn(QMPixelBuffer* frame, std::string_view timecodeText, std::string_view sourceNameText,
                    bool drawTimecode, bool drawSourceName);

    // Burns the guides of `guideKind` (0 to 3), the bars of `letterboxAspect` (width ÷ height; none
    // at 0.001 or less) and the centre cross. True when they were burnt in or none were needed.
    bool drawPreviewGuides(QMPixelBuffer* frame, std::int32_t guideKind, double letterboxAspect,
                           bool centerCross);

    // Zooms the frame about its centre by `scale` (never below 1) and flips it; with `pinHUDStrips`
    // the top and bottom strips of round(stripFraction × height) rows (fraction clamped to 0…0.2) keep
    // their scale and only flip. True when the frame was transformed or needed nothing.
    static bool applyPreviewGeometry(QMPixelBuffer* frame, double scale, bool flipHorizontal,
                                     bool flipVertical, bool pinHUDStrips, double stripFraction);

    // A copy of the frame's pixels and propagatable attachments in a frame from the caller's pool.
    // The slot's pool is replaced when its size or format differs from the frame's, and emptied when
    // it hands out an unusable buffer. None on any failure.
    static QMPixelBufferRef copyPixelBuffer(const QMPixelBuffer* frame,
                                            std::optional<QMBurnInPixelBufferPool>* poolSlot);

    // Blends the regions of a premultiplied RGBA raster of rasterWidth × rasterHeight into the frame.
    // Every region must start inside both the raster and the frame; it is clipped to both. True when
    // every region was blended and the frame unlocked; no regions is a success.
    static bool blendRaster(QMPixelBuffer* frame, std::span<const std::uint8_t> raster,
                            std::uint64_t rasterWidth, std::uint64_t rasterHeight,
                            std::span<const BlendRegion> regions);

    // Composites two overlay pixels over one video-range Rec.709 pair (8-bit: offsets 16/128, ranges
    // 219/224; 10-bit: 64/512, 876/896). A pixel with alpha 0 keeps its luma; the pair's new chroma
    // is the rounded-down mean of its two pixels' chroma.
    static YCbCrPair compositeRec709VideoRangeYUV8Pair(int y0, int y1, int cb, int cr, OverlayPixel overlay0,
                                                       OverlayPixel overlay1);
    static YCbCrPair compositeRec709VideoRangeYUV10Pair(int y0, int y1, int cb, int cr, OverlayPixel overlay0,
                                                        OverlayPixel overlay1);

    // The colour space the overlays are drawn in: ITU-R BT.709.
    const QMColorSpace& colorSpace() const { return colorSpace_; }
    // The size the text font was last made at (0 before the first line).
    double fontSize() const { return fontSize_; }
    // The regions of the last text line blended.
    const std::vector<BlendRegion>& burnInRegions() const { return burnInRegions_; }
    // The regions covering the painted pixels of the current guide raster.
    const std::vector<BlendRegion>& guideRegions() const { return guideRegions_; }
    // How often the guide raster has been painted, for checking its cache.
    std::uint64_t guideRasterBuildCount() const { return guideRasterBuildCount_; }

private:
    struct Graphics;

    bool ensureFont(double size);
    bool drawTextLine(QMPixelBuffer* frame, std::string_view text, bool isTimecode);
    void rebuildGuideRaster(std::int32_t guideKind, double letterboxAspect, bool centerCross);

    // The fonts (a bold monospaced face, and installed faces for characters it lacks), the laid-out
    // lines and the text and guide scratch rasters with their drawing contexts. Made lazily.
    std::unique_ptr<Graphics> graphics_;
    double fontSize_ = 0;
    std::string timecodeText_;
    std::string sourceNameText_;
    QMColorSpace colorSpace_;
    std::vector<BlendRegion> burnInRegions_;
    std::vector<BlendRegion> guideRegions_;
    std::int32_t cachedGuideKind_ = -1;
    double cachedLetterboxAspect_ = -1;
    bool cachedCenterCross_ = false;
    bool guideCacheValid_ = false;
    std::uint64_t guideRasterBuildCount_ = 0;
};
