#include <QMSettings/Audio/QMRecordingAudioDelay.h>
#include <RulesCore/qm_core_audio_roles.h>

std::int32_t QMRecordingAudioDelayMinimumFrames() {
    return QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES;
}

std::int32_t QMRecordingAudioDelayMaximumFrames() {
    return QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES;
}

std::int32_t QMRecordingClampedAudioDelayFrames(std::int32_t frames) {
    return qm_core_clamped_audio_delay_frames(frames);
}
