#include <QMSettings/Audio/AudioDelayPolicy.h>
#include <QMSettings/Audio/QMRecordingAudioDelay.h>
#include <algorithm>
#include <limits>

ClosedRange<std::int64_t> AudioDelayPolicy::validFrames() {
    return {QMRecordingAudioDelayMinimumFrames(), QMRecordingAudioDelayMaximumFrames()};
}

std::int64_t AudioDelayPolicy::clamped(std::int64_t frames) {
    const std::int64_t narrowed = std::clamp<std::int64_t>(frames, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max());
    return QMRecordingClampedAudioDelayFrames(static_cast<std::int32_t>(narrowed));
}
