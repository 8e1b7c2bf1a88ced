#include "QMObjectMatteOpenCVTracker.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// The rectangle grown by a quarter of its size on every side, clipped to the image: the subject's
// outline against its surroundings identifies it better than its (often flat) interior.
cv::Rect withContext(const cv::Rect& rect, cv::Size size) {
    const int dx = std::max(2, rect.width / 4);
    const int dy = std::max(2, rect.height / 4);
    return cv::Rect(rect.x - dx, rect.y - dy, rect.width + 2 * dx, rect.height + 2 * dy) &
           cv::Rect(0, 0, size.width, size.height);
}

// A template whose grey values barely vary cannot be correlated; it is compared by difference.
constexpr double kFlatDeviation = 2.0;

} // namespace

bool QMObjectMatteOpenCVTracker::takeTemplate(const cv::Mat& gray, const cv::Rect& rect) {
    if (rect.width < 2 || rect.height < 2) {
        return false;
    }
    const cv::Rect area = withContext(rect, gray.size());
    template_ = gray(area).clone();
    offsetInTemplate_ = rect.tl() - area.tl();
    rect_ = rect;
    return true;
}

std::optional<QMObjectMatteTrackResult> QMObjectMatteOpenCVTracker::track(const QMPixelBuffer& frame) {
    const auto bgr = qm_object_matte_cv::analysisBGR(frame);
    if (!bgr) {
        return std::nullopt;
    }
    cv::Mat gray;
    cv::cvtColor(*bgr, gray, cv::COLOR_BGR2GRAY);
    const cv::Size size = gray.size();
    lastGray_ = gray;

    if (!started_ || size != imageSize_) {
        // The first frame (or one of another size) starts from the input observation.
        if (!takeTemplate(gray, qm_object_matte_cv::pixelRect(inputBox_, size))) {
            return std::nullopt;
        }
        started_ = true;
        imageSize_ = size;
        return QMObjectMatteTrackResult{qm_object_matte_cv::normalizedBox(rect_, size), 1.0f};
    }

    // Search around the last template position, as far as half the subject's size (at least 16
    // pixels) in every direction.
    const cv::Point templateOrigin = rect_.tl() - offsetInTemplate_;
    const int margin = std::max(16, std::max(rect_.width, rect_.height) / 2);
    const cv::Rect search = cv::Rect(templateOrigin.x - margin, templateOrigin.y - margin,
                                     template_.cols + 2 * margin, template_.rows + 2 * margin) &
                            cv::Rect(0, 0, size.width, size.height);
    if (search.width < template_.cols || search.height < template_.rows) {
        return std::nullopt;
    }

    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(template_, mean, deviation);
    const bool flat = deviation[0] < kFlatDeviation;
    cv::Mat scores;
    cv::matchTemplate(gray(search), template_, scores, flat ? cv::TM_SQDIFF : cv::TM_CCOEFF_NORMED);
    double minimum = 0;
    double maximum = 0;
    cv::Point minimumAt;
    cv::Point maximumAt;
    cv::minMaxLoc(scores, &minimum, &maximum, &minimumAt, &maximumAt);
    float confidence = 0;
    cv::Point best;
    if (flat) {
        // Root mean square difference per pixel, 64 grey levels counting as no likeness at all.
        const double rms = std::sqrt(std::max(0.0, minimum) / static_cast<double>(template_.total()));
        confidence = static_cast<float>(std::clamp(1.0 - rms / 64.0, 0.0, 1.0));
        best = minimumAt;
    } else {
        confidence = std::isfinite(maximum) ? static_cast<float>(std::clamp(maximum, 0.0, 1.0)) : 0.0f;
        best = maximumAt;
    }
    const cv::Point origin = search.tl() + best + offsetInTemplate_;
    const cv::Rect found = cv::Rect(origin, rect_.size()) & cv::Rect(0, 0, size.width, size.height);
    if (found.width < 2 || found.height < 2) {
        return std::nullopt;
    }
    rect_ = found;
    return QMObjectMatteTrackResult{qm_object_matte_cv::normalizedBox(found, size), confidence};
}

void QMObjectMatteOpenCVTracker::setInputObservation(const QMObjectMatteRect& box) {
    inputBox_ = box;
    if (!started_ || lastGray_.empty()) {
        return;
    }
    // The appearance is refreshed from the frame just tracked, so slow changes of the subject
    // (light, pose) are followed.
    takeTemplate(lastGray_, qm_object_matte_cv::pixelRect(box, lastGray_.size()));
}
