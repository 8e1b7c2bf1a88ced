#include <QMObjectMatte/QMObjectMatteSeed.h>
#include <cmath>

bool QMObjectMatteSeed::valid() const {
    if (!frame_ || frame_->pixelFormat() != kQMPixelFormatBGRA || frame_->width() <= 0 ||
        frame_->height() <= 0) {
        return false;
    }
    const QMObjectMatteRect& b = box_;
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) {
        return false;
    }
    if (b.x < 0 || b.y < 0 || b.width <= 0 || b.height <= 0 || b.x + b.width > 1 || b.y + b.height > 1) {
        return false;
    }
    return std::isfinite(mediaTime_) && mediaTime_ > 0;
}
