#pragma once
// The operator's selection of one subject: the still it was made on, the subject's box on it
// (normalised, origin at the lower left), when the still was taken on the host media clock and the
// selection revision it belongs to.
// Immutable once made; shared between the settings copies through a shared pointer, so it may be
// read from any thread. The seed keeps its frame alive for as long as it lives.

#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <cstdint>

class QMObjectMatteSeed {
public:
    QMObjectMatteSeed(QMPixelBufferRef frame, QMObjectMatteRect box, double mediaTime, std::uint64_t revision)
        : frame_(std::move(frame)), box_(box), mediaTime_(mediaTime), revision_(revision) {}

    const QMPixelBufferRef& frame() const { return frame_; }
    const QMObjectMatteRect& box() const { return box_; }
    double mediaTime() const { return mediaTime_; }
    std::uint64_t revision() const { return revision_; }

    // A BGRA frame of non-zero size, a finite box lying inside the unit square with a positive
    // size, and a finite media time above 0. The revision is not examined.
    bool valid() const;

private:
    QMPixelBufferRef frame_;
    QMObjectMatteRect box_;
    double mediaTime_ = 0;
    std::uint64_t revision_ = 0;
};
