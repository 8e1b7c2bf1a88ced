#pragma once
// Instance labels of a foreground instance mask: the pixel bounds of every label, and the choice
// of the label that matches a tracked box.
// Pure functions; any thread.

#include <QMObjectMatte/QMObjectMattePlane.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

// The pixel bounds of one label (y downwards, inclusive). A new entry holds nothing yet.
struct QMObjectMatteBounds {
    std::int32_t minX = std::numeric_limits<std::int32_t>::max();
    std::int32_t minY = std::numeric_limits<std::int32_t>::max();
    std::int32_t maxX = -1;
    std::int32_t maxY = -1;

    void include(std::int32_t x, std::int32_t y);
    // The bounds in normalised coordinates (origin lower left) of a mask of that size.
    QMObjectMatteRect normalized(std::int64_t width, std::int64_t height) const;

    friend bool operator==(const QMObjectMatteBounds&, const QMObjectMatteBounds&) = default;
};

using QMObjectMatteLabelTable = std::map<std::uint32_t, QMObjectMatteBounds>;

// The bounds of every non-zero label of an 'L008' or 'L016' mask of non-zero size and at most
// maximumLabelPixels pixels, whose rows hold its width; none otherwise.
inline constexpr std::int64_t kQMObjectMatteMaximumLabelPixels = 16'777'216;
std::optional<QMObjectMatteLabelTable> QMReadObjectMatteLabels(const QMObjectMattePlane& instanceMask);

// The label whose normalised bounds match the box best: intersection over union at least 0.3,
// centres at most 0.2 apart, score IoU − 0.25 × distance, and a best score of at least 0 that
// beats the second best by at least 0.12. 0 when no label qualifies or the choice is ambiguous.
std::uint32_t QMMatchObjectMatteBox(const QMObjectMatteRect& box, const QMObjectMatteLabelTable& labels,
                                    std::int64_t maskWidth, std::int64_t maskHeight);
