#pragma once
// Follows one subject by normalised cross-correlation: the subject's appearance with a margin of
// its surroundings, taken at the last accepted box, is searched for in a window around that box on
// each new frame. The peak correlation is the confidence.
// Owned by the processor's tracker state; one call at a time.

#include "QMObjectMatteOpenCVImage.h"

#include <QMObjectMatte/QMObjectMatteSegmenter.h>

class QMObjectMatteOpenCVTracker final : public QMObjectMatteTracker {
public:
    explicit QMObjectMatteOpenCVTracker(const QMObjectMatteRect& box) : inputBox_(box) {}

    std::optional<QMObjectMatteTrackResult> track(const QMPixelBuffer& frame) override;
    void setInputObservation(const QMObjectMatteRect& box) override;

private:
    // Takes the appearance of the rectangle (with context) from the grey image; false when the
    // rectangle is too small to follow.
    bool takeTemplate(const cv::Mat& gray, const cv::Rect& rect);

    QMObjectMatteRect inputBox_;
    bool started_ = false;
    cv::Size imageSize_;
    // The subject's rectangle, and the template around it with the rectangle's offset inside it.
    cv::Rect rect_;
    cv::Mat template_;
    cv::Point offsetInTemplate_;
    // The grey image of the last track call, from which setInputObservation takes the appearance.
    cv::Mat lastGray_;
};
