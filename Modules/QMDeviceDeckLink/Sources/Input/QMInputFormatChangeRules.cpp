#include "Input/QMInputFormatChangeRules.h"

#include <cstdio>
#include <limits>
#include <numeric>

namespace QMDeckLinkFrameSignalMetadata {

BMDFieldDominance exactInputFieldDominance(long width, long height, BMDFieldDominance dominance,
                                           const TransportCapabilityReceipt& capabilities) {
    const bool progressiveLike =
        dominance == bmdProgressiveFrame || dominance == bmdProgressiveSegmentedFrame;
    const bool ambiguousGeometry = (width == 1920 && height == 1080) || width == 2048;
    if (progressiveLike && ambiguousGeometry) {
        switch (capabilities.psfDetection) {
        case 0:
            return dominance;
        case 1:
            return capabilities.psfReadBack == 0   ? bmdProgressiveFrame
                   : capabilities.psfReadBack == 1 ? bmdProgressiveSegmentedFrame
                                                   : bmdUnknownFieldDominance;
        default:
            return bmdUnknownFieldDominance;
        }
    }
    switch (dominance) {
    case bmdLowerFieldFirst:
    case bmdUpperFieldFirst:
    case bmdProgressiveFrame:
    case bmdProgressiveSegmentedFrame:
        return dominance;
    default:
        return bmdUnknownFieldDominance;
    }
}

} // namespace QMDeckLinkFrameSignalMetadata

namespace QMDeckLinkRecordingSignalAdmission {

std::int64_t writerPictureStructureHint(BMDFieldDominance dominance) {
    switch (dominance) {
    case bmdLowerFieldFirst:
    case bmdUpperFieldFirst:
        return -3;
    case bmdProgressiveFrame:
    case bmdProgressiveSegmentedFrame:
        return -2;
    default:
        return -1;
    }
}

} // namespace QMDeckLinkRecordingSignalAdmission

bool QMRecordingFieldDominanceChanged(BMDFieldDominance previous, BMDFieldDominance current) {
    return previous != 0 && current != 0 && previous != current;
}

QMCaptureFrameRateRational QMCaptureFrameRateRational::resolve(std::int64_t timeScale,
                                                               std::int64_t frameDuration) {
    using Kind = QMCaptureFrameRateRational::Kind;
    if (timeScale == 0 && frameDuration == 0) {
        return {};
    }
    // A duration too large to multiply by 120 cannot be exceeded 120 times by any scale.
    const bool above120 =
        frameDuration <= std::numeric_limits<std::int64_t>::max() / 120 && timeScale > 120 * frameDuration;
    if (timeScale <= 0 || frameDuration <= 0 || timeScale < frameDuration || above120) {
        return {0, 0, Kind::invalid};
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    if (timeScale <= kLimit) {
        return {static_cast<std::uint32_t>(timeScale), static_cast<std::uint32_t>(frameDuration),
                Kind::exact};
    }
    const std::int64_t divisor = std::gcd(timeScale, frameDuration);
    const std::int64_t numerator = timeScale / divisor;
    const std::int64_t denominator = frameDuration / divisor;
    if (numerator > kLimit || denominator > kLimit) {
        return {0, 0, Kind::invalid};
    }
    return {static_cast<std::uint32_t>(numerator), static_cast<std::uint32_t>(denominator), Kind::exact};
}

std::string QMRecordingFormatText(long width, long height, BMDFieldDominance dominance,
                                  std::int64_t timeScale, std::int64_t frameDuration) {
    const char* structure = dominance == bmdLowerFieldFirst             ? "i BFF"
                            : dominance == bmdProgressiveFrame          ? "p"
                            : dominance == bmdProgressiveSegmentedFrame ? "PsF"
                            : dominance == bmdUpperFieldFirst           ? "i TFF"
                                                                        : "?";
    char text[128];
    std::snprintf(text, sizeof text, "%ld\xC3\x97%ld %s %lld/%lld", width, height, structure,
                  static_cast<long long>(timeScale), static_cast<long long>(frameDuration));
    return text;
}
