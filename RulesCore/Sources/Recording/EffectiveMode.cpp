// Whether a destination's edit-while-ingest mode survives on the volume that receives the take.

#include <RulesCore/qm_core_recording.h>

extern "C" uint32_t qm_core_recording_effective_mode(uint32_t mode,
                                                     qm_core_bool volume_allows_edit_while_ingest) {
    const bool editWhileIngest = mode >= 1 && mode <= 3;
    return (editWhileIngest && volume_allows_edit_while_ingest == 0) ? 0 : mode;
}
