#pragma once
// The default segmenter: foreground instances by colour distance from the border's background,
// Otsu's threshold, morphology and connected components; mattes feathered and scaled to the frame;
// trackers from QMObjectMatteOpenCVTracker. See QMObjectMatteSegmenter.h for why.
// Keeps no state between calls; one call at a time per object.

#include <QMObjectMatte/QMObjectMatteSegmenter.h>

class QMObjectMatteOpenCVSegmenter final : public QMObjectMatteSegmenter {
public:
    // A colour distance below this never counts as foreground, whatever Otsu's threshold says, so
    // noise on an empty background is not split into subjects.
    static constexpr double minimumForegroundDistance = 24.0;
    // The most instances reported (8-bit labels).
    static constexpr int maximumInstances = 255;

    std::optional<QMObjectMatteInstanceObservation> foregroundInstances(const QMPixelBuffer& frame) override;
    std::optional<QMObjectMattePlane> scaledMask(const QMObjectMatteInstanceObservation& observation,
                                                 const std::vector<std::uint32_t>& instances,
                                                 const QMPixelBuffer& frame) override;
    std::unique_ptr<QMObjectMatteTracker> makeTracker(const QMObjectMatteRect& box) override;
};
