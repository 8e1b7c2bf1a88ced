#include <QMSettings/Audio/AudioScalarPolicy.h>
#include <RulesCore/qm_core_audio_roles.h>
#include <algorithm>
#include <cmath>
#include <limits>

ClosedRange<std::int64_t> AudioDelayPolicy::validFrames() {
    return {QMRecordingAudioDelayMinimumFrames(), QMRecordingAudioDelayMaximumFrames()};
}

std::int64_t AudioDelayPolicy::clamped(std::int64_t frames) {
    const std::int64_t narrowed = std::clamp<std::int64_t>(frames, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max());
    return QMRecordingClampedAudioDelayFrames(static_cast<std::int32_t>(narrowed));
}

double AudioMonitorVolumePolicy::normalizedSource(double volume) {
    return FiniteScalarPolicy::clamped(volume, sourceRange, sourceFallback);
}

double AudioMonitorVolumePolicy::normalizedMaster(double volume) {
    return FiniteScalarPolicy::clamped(volume, masterRange, masterFallback);
}

bool AudioMonitorVolumePolicy::isValidSource(double volume) {
    return std::isfinite(volume) && sourceRange.contains(volume);
}

float AudioMonitorVolumePolicy::effective(double source, double master) {
    return static_cast<float>(normalizedSource(source) * normalizedMaster(master));
}

std::int32_t QMRecordingAudioDelayMinimumFrames() {
    return QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES;
}

std::int32_t QMRecordingAudioDelayMaximumFrames() {
    return QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES;
}

std::int32_t QMRecordingClampedAudioDelayFrames(std::int32_t frames) {
    return qm_core_clamped_audio_delay_frames(frames);
}
