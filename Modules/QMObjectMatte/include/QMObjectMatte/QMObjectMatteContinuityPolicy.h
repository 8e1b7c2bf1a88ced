#pragma once
// The checks that decide whether a followed subject is still the same subject: a coarse luminance
// signature of each frame (to notice scene cuts), the time between accepted frames, and whether a
// box moved and scaled plausibly between two frames.
// Stateless; any thread.

#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <array>
#include <cstdint>

// 8 × 8 Rec.709 luminance samples (0 to 1), row by row from the top.
using QMObjectMatteSignature = std::array<float, 64>;

struct QMObjectMatteContinuityPolicy {
    static constexpr double maximumFrameGapSeconds = 1.25;
    static constexpr double sceneCutMeanDifference = 0.42;
    static constexpr double maximumCentreShift = 0.28;
    static constexpr double minimumAreaRatio = 0.4;
    static constexpr double maximumAreaRatio = 2.5;

    // The normalised box (origin lower left) of pixel bounds (y downwards, inclusive maxima).
    static QMObjectMatteRect visionBox(std::int64_t minX, std::int64_t minY, std::int64_t maxX,
                                       std::int64_t maxY, std::int64_t width, std::int64_t height);
    // Fills the signature from a BGRA frame; false (signature unspecified) for any other frame or
    // one whose rows are too short.
    static bool frameSignature(const QMPixelBuffer& frame, QMObjectMatteSignature& signature);
    // The mean absolute difference of the two signatures is above sceneCutMeanDifference.
    static bool sceneCut(const QMObjectMatteSignature& previous, const QMObjectMatteSignature& current);
    // Either time not finite, the current time before the previous, or more than
    // maximumFrameGapSeconds between them.
    static bool frameGapExceeded(double previousSeconds, double currentSeconds);
    // Both boxes have a positive size, their centres are at most maximumCentreShift apart and the
    // current area is 0.4 to 2.5 times the previous one.
    static bool plausibleMotion(const QMObjectMatteRect& previous, const QMObjectMatteRect& current);
};
