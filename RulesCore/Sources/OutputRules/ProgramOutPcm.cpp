// Rules of the program output's processed PCM audio.

#include <RulesCore/qm_core_output_rules.h>

extern "C" qm_core_bool qm_core_program_out_pcm_color_reconfigure_preserves(
    qm_core_bool timeline_active, qm_core_bool channel_arrangement_unchanged,
    qm_core_bool sample_rate_unchanged, qm_core_bool video_formats_unchanged,
    qm_core_bool audio_intent_unchanged, qm_core_bool pcm_mode) {
    return timeline_active != 0 && channel_arrangement_unchanged != 0 && sample_rate_unchanged != 0 &&
                   video_formats_unchanged != 0 && audio_intent_unchanged != 0 && pcm_mode != 0
               ? 1
               : 0;
}

extern "C" uint32_t qm_core_program_out_pcm_transfer_action(qm_core_bool timing_explicit,
                                                            qm_core_bool samples_available,
                                                            uint32_t prepared_samples,
                                                            uint32_t required_samples) {
    if (timing_explicit == 0 || samples_available == 0) {
        return QM_CORE_PCM_TRANSFER_RECOVER;
    }
    if (prepared_samples == required_samples) {
        return QM_CORE_PCM_TRANSFER_FRAME;
    }
    // Too many samples only skip a frame; too few mean the timeline broke.
    return prepared_samples > required_samples ? QM_CORE_PCM_TRANSFER_SKIP : QM_CORE_PCM_TRANSFER_RECOVER;
}
