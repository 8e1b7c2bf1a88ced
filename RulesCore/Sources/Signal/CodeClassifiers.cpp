// Classifiers of single codes: provenance, declaration origin and description.

#include "Signal/ReceiptFacts.h"

#include <RulesCore/qm_core_signal.h>

using namespace qm_core_detail;

extern "C" qm_core_bool qm_core_signal_provenance_is_aja_register_color(uint32_t provenance) {
    return isRegisterProvenance(provenance);
}

extern "C" qm_core_bool qm_core_signal_colorimetry_is_raster_or_mode_derived(uint32_t provenance) {
    return provenance == kProvenanceTaggedModeDefault || provenance == kProvenanceDisplayMode ||
           provenance == kProvenanceRasterDefault || provenance == kProvenanceNormativeSdr;
}

extern "C" qm_core_bool qm_core_signal_declaration_origin_is_assumption(uint32_t origin) {
    return origin == QM_CORE_SIGNAL_ORIGIN_ASSUMED_SDR || origin == QM_CORE_SIGNAL_ORIGIN_DEFAULT_DIFFERS;
}

extern "C" qm_core_bool qm_core_signal_desc_has_any_known_axis(uint64_t description, uint32_t range) {
    return transferOf(description) != 0 || colorimetryOf(description) != 0 || range != 0;
}

extern "C" uint32_t qm_core_signal_policy_flags(void) {
    // Both policy capability bits.
    return 3u;
}
