#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <QMObjectMatte/QMObjectMatteLabels.h>
#include <algorithm>
#include <cmath>

void QMObjectMatteBounds::include(std::int32_t x, std::int32_t y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

QMObjectMatteRect QMObjectMatteBounds::normalized(std::int64_t width, std::int64_t height) const {
    return QMObjectMatteContinuityPolicy::visionBox(minX, minY, maxX, maxY, width, height);
}

namespace {

template <class Row> void addRow(QMObjectMatteLabelTable& table, Row row, std::int32_t y) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        if (const std::uint32_t label = row[x]; label != 0) {
            table[label].include(static_cast<std::int32_t>(x), y);
        }
    }
}

} // namespace

std::optional<QMObjectMatteLabelTable> QMReadObjectMatteLabels(const QMObjectMattePlane& instanceMask) {
    const std::uint32_t format = instanceMask.pixelFormat();
    if (format != kQMPixelFormatOneComponent8 && format != kQMPixelFormatOneComponent16) {
        return std::nullopt;
    }
    const std::int64_t width = instanceMask.width();
    const std::int64_t height = instanceMask.height();
    if (width <= 0 || height <= 0 || width > kQMObjectMatteMaximumLabelPixels / height) {
        return std::nullopt;
    }
    const std::size_t sample = QMObjectMattePlane::bytesPerSample(format);
    if (instanceMask.bytes().data() == nullptr ||
        instanceMask.bytesPerRow() / sample < static_cast<std::size_t>(width)) {
        return std::nullopt;
    }
    QMObjectMatteLabelTable table;
    for (std::int64_t y = 0; y < height; ++y) {
        const auto y32 = static_cast<std::int32_t>(y);
        if (format == kQMPixelFormatOneComponent8) {
            const auto row = instanceMask.byteRow(y);
            if (row.empty()) {
                return std::nullopt;
            }
            addRow(table, row, y32);
        } else {
            const auto row = instanceMask.shortRow(y);
            if (row.empty()) {
                return std::nullopt;
            }
            addRow(table, row, y32);
        }
    }
    return table;
}

std::uint32_t QMMatchObjectMatteBox(const QMObjectMatteRect& box, const QMObjectMatteLabelTable& labels,
                                    std::int64_t maskWidth, std::int64_t maskHeight) {
    const double boxArea = box.width * box.height;
    if (!(boxArea > 0) || maskWidth <= 0 || maskHeight <= 0) {
        return 0;
    }
    double bestScore = -1;
    double secondScore = -1;
    std::uint32_t bestLabel = 0;
    for (const auto& [label, bounds] : labels) {
        const QMObjectMatteRect r = bounds.normalized(maskWidth, maskHeight);
        const double left = std::max(box.x, r.x);
        const double right = std::min(box.maxX(), r.maxX());
        const double bottom = std::max(box.y, r.y);
        const double top = std::min(box.maxY(), r.maxY());
        if (!(right > left) || !(top > bottom)) {
            continue;
        }
        const double intersection = (right - left) * (top - bottom);
        const double iou = intersection / (boxArea + r.width * r.height - intersection);
        const double distance = std::hypot(box.midX() - r.midX(), box.midY() - r.midY());
        if (iou < 0.3 || distance > 0.2) {
            continue;
        }
        const double score = iou - 0.25 * distance;
        if (score > bestScore) {
            secondScore = bestScore;
            bestScore = score;
            bestLabel = label;
        } else if (score > secondScore) {
            secondScore = score;
        }
    }
    if (bestScore >= 0 && bestScore - secondScore >= 0.12) {
        return bestLabel;
    }
    return 0;
}
