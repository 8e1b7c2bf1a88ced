#include "QMObjectMatteOpenCVImage.h"

#include "QMObjectMatteBGRARows.h"

#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace qm_object_matte_cv {

std::optional<cv::Mat> analysisBGR(const QMPixelBuffer& frame) {
    if (frame.pixelFormat() != kQMPixelFormatBGRA || !QMObjectMatteBGRARowsFit(frame)) {
        return std::nullopt;
    }
    const auto bytes = frame.bytes();
    // OpenCV wants a mutable pointer for its header; the view is only read.
    const cv::Mat view(frame.height(), frame.width(), CV_8UC4, const_cast<std::byte*>(bytes.data()),
                       frame.bytesPerRow());
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_BGRA2BGR);
    if (bgr.cols <= kAnalysisMaximumWidth) {
        return bgr;
    }
    const int scaledHeight = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(bgr.rows) * kAnalysisMaximumWidth / bgr.cols)));
    cv::Mat scaled;
    cv::resize(bgr, scaled, cv::Size(kAnalysisMaximumWidth, scaledHeight), 0, 0, cv::INTER_AREA);
    return scaled;
}

cv::Rect pixelRect(const QMObjectMatteRect& box, cv::Size size) {
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
        !std::isfinite(box.height)) {
        return {};
    }
    const double left = std::clamp(box.x, 0.0, 1.0) * size.width;
    const double right = std::clamp(box.maxX(), 0.0, 1.0) * size.width;
    const double top = (1.0 - std::clamp(box.maxY(), 0.0, 1.0)) * size.height;
    const double bottom = (1.0 - std::clamp(box.y, 0.0, 1.0)) * size.height;
    const int x0 = static_cast<int>(std::lround(left));
    const int x1 = static_cast<int>(std::lround(right));
    const int y0 = static_cast<int>(std::lround(top));
    const int y1 = static_cast<int>(std::lround(bottom));
    return cv::Rect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)) &
           cv::Rect(0, 0, size.width, size.height);
}

QMObjectMatteRect normalizedBox(const cv::Rect& rect, cv::Size size) {
    return QMObjectMatteContinuityPolicy::visionBox(rect.x, rect.y, rect.x + rect.width - 1,
                                                    rect.y + rect.height - 1, size.width, size.height);
}

} // namespace qm_object_matte_cv
