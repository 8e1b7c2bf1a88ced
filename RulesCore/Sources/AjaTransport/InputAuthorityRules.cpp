// Small decisions about the input format authority, format receipts, transfers and start-up tickets.

#include <RulesCore/qm_core_aja_transport.h>
#include <cstdint>

namespace {

constexpr std::uint64_t committedBit = UINT64_C(1) << 63;

constexpr std::uint32_t exactAuthority = 1;

// Same-transfer authority kinds that name a format; the first also needs both proof flags.
constexpr std::uint32_t kindProven = 2;
constexpr std::uint32_t kindUnproven = 3;

} // namespace

extern "C" qm_core_bool
qm_core_aja_input_authority_has_exact_format(const QMCoreAJAInputFormatAuthority* authority) {
    return authority != nullptr && authority->status == exactAuthority &&
                   authority->format != QM_CORE_NTV2_VIDEO_FORMAT_NONE
               ? 1
               : 0;
}

extern "C" qm_core_bool
qm_core_aja_input_authority_signal_present(const QMCoreAJAInputFormatAuthority* authority) {
    return authority != nullptr &&
                   (authority->interlaced != 0 || authority->progressive != 0 || authority->confirmed != 0)
               ? 1
               : 0;
}

extern "C" uint32_t qm_core_aja_format_receipt_admission(qm_core_bool exact, qm_core_bool provisional) {
    if (exact != 0) {
        return QM_CORE_AJA_FORMAT_RECEIPT_EXACT;
    }
    return provisional != 0 ? QM_CORE_AJA_FORMAT_RECEIPT_PROVISIONAL : QM_CORE_AJA_FORMAT_RECEIPT_REFUSED;
}

extern "C" qm_core_bool qm_core_aja_format_receipt_admission_is_exact_enough(uint32_t admission) {
    return admission != QM_CORE_AJA_FORMAT_RECEIPT_REFUSED ? 1 : 0;
}

extern "C" qm_core_bool qm_core_aja_capture_format_authority_is_current(uint64_t authority_generation,
                                                                        qm_core_bool authority_exact,
                                                                        uint64_t current_generation,
                                                                        qm_core_bool invalidated) {
    return authority_generation != 0 && authority_exact != 0 && authority_generation == current_generation &&
                   invalidated == 0
               ? 1
               : 0;
}

extern "C" qm_core_bool qm_core_aja_capture_loop_allows_transport_io(qm_core_bool recovery_active,
                                                                     qm_core_bool configuration_dirty) {
    return recovery_active == 0 && configuration_dirty == 0 ? 1 : 0;
}

extern "C" uint64_t qm_core_aja_startup_commit_ticket(uint64_t ticket) {
    return ticket | committedBit;
}

extern "C" qm_core_bool qm_core_aja_startup_ticket_matches(uint64_t current_ticket_word,
                                                           uint64_t expected_ticket) {
    if (expected_ticket == 0) {
        return 0;
    }
    return current_ticket_word == expected_ticket || current_ticket_word == (expected_ticket | committedBit)
               ? 1
               : 0;
}

extern "C" uint32_t qm_core_aja_post_dma_action(uint32_t authority_kind, uint32_t authority_format,
                                                qm_core_bool flag_a, qm_core_bool flag_b,
                                                uint32_t configured_format) {
    const bool sameFormat =
        configured_format != QM_CORE_NTV2_VIDEO_FORMAT_NONE && configured_format == authority_format;
    switch (authority_kind) {
    case 0:
    case 1:
        return QM_CORE_AJA_POST_DMA_REGISTER_FALLBACK;
    case kindProven:
        return sameFormat && flag_a != 0 && flag_b != 0 ? QM_CORE_AJA_POST_DMA_ACCEPT
                                                        : QM_CORE_AJA_POST_DMA_REJECT;
    case kindUnproven:
        return sameFormat ? QM_CORE_AJA_POST_DMA_REGISTER_AUTHORITY : QM_CORE_AJA_POST_DMA_REJECT;
    default:
        return QM_CORE_AJA_POST_DMA_REJECT;
    }
}
