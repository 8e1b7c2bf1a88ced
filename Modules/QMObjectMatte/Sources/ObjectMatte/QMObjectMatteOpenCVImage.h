#pragma once
// Views of BGRA frames as OpenCV images at the analysis scale, and the conversions between the
// normalised boxes of the matte processor and pixel rectangles of an analysis image.
// Pure functions; any thread.

#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <opencv2/core.hpp>
#include <optional>

namespace qm_object_matte_cv {

// Analysis images are at most this wide; narrower frames are analysed at their own size.
inline constexpr int kAnalysisMaximumWidth = 640;

// The frame as 8-bit BGR at the analysis scale, or none for a frame that is not BGRA or whose rows
// do not fit its memory.
std::optional<cv::Mat> analysisBGR(const QMPixelBuffer& frame);

// The pixel rectangle of a normalised box on an image of that size, clipped to the image (may be
// empty).
cv::Rect pixelRect(const QMObjectMatteRect& box, cv::Size size);
// The normalised box of a pixel rectangle.
QMObjectMatteRect normalizedBox(const cv::Rect& rect, cv::Size size);

} // namespace qm_object_matte_cv
