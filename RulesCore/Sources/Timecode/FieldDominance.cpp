// Field-dominance codes of the output devices: PsF test, field-structure hint and the PsF baseline.

#include <RulesCore/qm_core_timecode.h>

extern "C" qm_core_bool qm_core_t2_field_is_psf(uint32_t field_dominance) {
    return field_dominance == QM_CORE_FIELD_DOMINANCE_PSF ? 1 : 0;
}

extern "C" int32_t qm_core_t2_field_structure_hint(uint32_t field_dominance) {
    switch (field_dominance) {
    case QM_CORE_FIELD_DOMINANCE_PSF:
        return QM_CORE_FIELD_STRUCTURE_PSF;
    case QM_CORE_FIELD_DOMINANCE_UPPER_FIRST:
    case QM_CORE_FIELD_DOMINANCE_LOWER_FIRST:
        return QM_CORE_FIELD_STRUCTURE_INTERLACED;
    case QM_CORE_FIELD_DOMINANCE_PROGRESSIVE:
        return QM_CORE_FIELD_STRUCTURE_PROGRESSIVE;
    default:
        return QM_CORE_FIELD_STRUCTURE_UNSPECIFIED;
    }
}

extern "C" QMCorePsFBaseline qm_core_t2_psf_baseline(qm_core_bool lease_active, qm_core_bool entry_present,
                                                     uint64_t lease_configuration,
                                                     uint64_t entry_configuration, qm_core_bool entry_blocked,
                                                     qm_core_bool entry_baseline_recorded,
                                                     qm_core_bool entry_baseline_psf) {
    // A baseline recorded under another configuration, or by a blocked entry, says nothing about now.
    const bool applies = lease_active != 0 && entry_present != 0 &&
                         lease_configuration == entry_configuration && entry_blocked == 0 &&
                         entry_baseline_recorded != 0;
    return QMCorePsFBaseline{applies ? 1u : 0u, entry_baseline_psf != 0 ? 1u : 0u};
}
