// The audio delay bounds shared by the engine bridge (which refuses) and the devices and writers
// (which clamp).

#include <RulesCore/qm_core_audio_roles.h>

extern "C" qm_core_bool qm_core_audio_delay_frames_are_valid(int32_t frames) {
    return frames >= QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES && frames <= QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES;
}

extern "C" int32_t qm_core_clamped_audio_delay_frames(int32_t frames) {
    if (frames < QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES) {
        return QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES;
    }
    return frames > QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES ? QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES : frames;
}
