#pragma once
// What the matte processor needs of image analysis: the foreground instances of a frame as a label
// mask, a matte of chosen instances at the frame's size, and a tracker that follows one subject
// from frame to frame with a confidence.
//
// The default implementation (makeDefault) works on the CPU with OpenCV:
// - Foreground instances: each pixel's CIELAB distance from the background colour (the median of a
//   border strip), thresholded by Otsu's method with a floor, cleaned by a morphological opening
//   and closing, then split by connected components into instances labelled by size. It is cheap
//   enough for every frame at live rates, needs no trained model (none ships with the system's
//   OpenCV), and like the platform's request it segments every salient subject without being told
//   where to look; the operator's selection is applied afterwards by matching the tracked box to
//   an instance. GrabCut was rejected: its iterative graph cuts cost far too much per frame.
// - Matte: the chosen labels, feathered by a small blur and scaled to the frame bilinearly.
// - Tracking: normalised cross-correlation (OpenCV's template matching). The subject's appearance
//   with a margin of its surroundings, taken at the last accepted box, is searched for in a window
//   around that box; the peak correlation is the confidence, so a scene cut or a subject that left
//   the window gives a low value. The MIL tracker of the video module (the only one there that
//   needs no model files) was rejected: it reports no confidence, samples at random, and drifts
//   off evenly coloured subjects, whose outline against the background is what correlation uses.
// Analysis runs on a copy scaled to at most 640 pixels wide; boxes are normalised, so the scale
// does not show.
//
// Ownership: the processor owns its segmenter through a shared pointer and its tracker through
// the tracker state. Threads: one call at a time per object (the processor's process lock); the
// default segmenter itself keeps no state between calls.

#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMattePlane.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The instances found in one frame.
struct QMObjectMatteInstanceObservation {
    // 'L008' or 'L016' labels, 0 = background.
    QMObjectMattePlane instanceMask;
    // Every label present, ascending.
    std::vector<std::uint32_t> allInstances;
};

struct QMObjectMatteTrackResult {
    QMObjectMatteRect box;
    // 0 to 1.
    float confidence = 0;
};

// Follows one subject. The first track call starts from the input observation on that frame.
class QMObjectMatteTracker {
public:
    virtual ~QMObjectMatteTracker() = default;
    // The subject's box on this frame, or none when it cannot be followed at all.
    virtual std::optional<QMObjectMatteTrackResult> track(const QMPixelBuffer& frame) = 0;
    // The box the next track call continues from (and whose appearance it compares against).
    virtual void setInputObservation(const QMObjectMatteRect& box) = 0;
};

class QMObjectMatteSegmenter {
public:
    virtual ~QMObjectMatteSegmenter() = default;

    // The foreground instances of a BGRA frame, or none (no foreground, or a frame it cannot read).
    virtual std::optional<QMObjectMatteInstanceObservation>
    foregroundInstances(const QMPixelBuffer& frame) = 0;
    // A 'L00f' matte of the chosen instances at the frame's size, or none.
    virtual std::optional<QMObjectMattePlane> scaledMask(const QMObjectMatteInstanceObservation& observation,
                                                         const std::vector<std::uint32_t>& instances,
                                                         const QMPixelBuffer& frame) = 0;
    // A tracker that starts from the box on the next frame it is given.
    virtual std::unique_ptr<QMObjectMatteTracker> makeTracker(const QMObjectMatteRect& box) = 0;

    // The OpenCV implementation described above.
    static std::shared_ptr<QMObjectMatteSegmenter> makeDefault();
};
