#include "QMObjectMatteBGRARows.h"

#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <algorithm>
#include <cmath>

QMObjectMatteRect QMObjectMatteContinuityPolicy::visionBox(std::int64_t minX, std::int64_t minY,
                                                           std::int64_t maxX, std::int64_t maxY,
                                                           std::int64_t width, std::int64_t height) {
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    return QMObjectMatteRect{static_cast<double>(minX) / w, 1.0 - static_cast<double>(maxY + 1) / h,
                             static_cast<double>(maxX - minX + 1) / w,
                             static_cast<double>(maxY - minY + 1) / h};
}

bool QMObjectMatteContinuityPolicy::frameSignature(const QMPixelBuffer& frame,
                                                   QMObjectMatteSignature& signature) {
    if (frame.pixelFormat() != kQMPixelFormatBGRA || !QMObjectMatteBGRARowsFit(frame)) {
        return false;
    }
    const std::uint64_t width = static_cast<std::uint64_t>(frame.width());
    const std::uint64_t height = static_cast<std::uint64_t>(frame.height());
    const auto bytes = frame.bytes();
    for (std::uint64_t i = 0; i < 8; ++i) {
        const std::uint64_t y = std::min(height * (2 * i + 1) / 16, height - 1);
        for (std::uint64_t j = 0; j < 8; ++j) {
            const std::uint64_t x = std::min(width * (2 * j + 1) / 16, width - 1);
            const auto* pixel =
                reinterpret_cast<const std::uint8_t*>(bytes.data() + y * frame.bytesPerRow() + 4 * x);
            const float luma = 0.2126f * pixel[2] + 0.7152f * pixel[1] + 0.0722f * pixel[0];
            signature[i * 8 + j] = luma / 255.0f;
        }
    }
    return true;
}

bool QMObjectMatteContinuityPolicy::sceneCut(const QMObjectMatteSignature& previous,
                                             const QMObjectMatteSignature& current) {
    // Summed in double so that 64 equal differences of exactly the limit do not round above it.
    double sum = 0;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        sum += std::fabs(static_cast<double>(previous[i]) - static_cast<double>(current[i]));
    }
    return sum / static_cast<double>(previous.size()) > sceneCutMeanDifference;
}

bool QMObjectMatteContinuityPolicy::frameGapExceeded(double previousSeconds, double currentSeconds) {
    if (!std::isfinite(previousSeconds) || !std::isfinite(currentSeconds) ||
        currentSeconds < previousSeconds) {
        return true;
    }
    return currentSeconds - previousSeconds > maximumFrameGapSeconds;
}

bool QMObjectMatteContinuityPolicy::plausibleMotion(const QMObjectMatteRect& previous,
                                                    const QMObjectMatteRect& current) {
    // NaN sizes fail here too: every comparison with NaN is false.
    if (!(previous.width > 0) || !(previous.height > 0) || !(current.width > 0) || !(current.height > 0)) {
        return false;
    }
    const double dx = current.midX() - previous.midX();
    const double dy = current.midY() - previous.midY();
    if (!(std::hypot(dx, dy) <= maximumCentreShift)) {
        return false;
    }
    const double ratio = (current.width * current.height) / (previous.width * previous.height);
    return ratio >= minimumAreaRatio && ratio <= maximumAreaRatio;
}
