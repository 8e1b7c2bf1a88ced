// The cold-start format settle gate: after the card is opened, wait for one exact input format, let
// the caller prepare the capture path for it, and settle once it has been seen six times in a row
// after vertical interrupts; give up 30 s after the begin.

#include "AjaTransport/AjaGateRules.h"

#include <RulesCore/qm_core_aja_transport.h>

using namespace qm_core_detail::aja;

extern "C" QMCoreAJAColdStartResult qm_core_aja_cold_start(QMCoreAJAColdStart* state, uint32_t event,
                                                           const QMCoreAJAInputFormatAuthority* authority,
                                                           qm_core_bool separated_by_vertical_interrupt,
                                                           int64_t now) {
    QMCoreAJAColdStartResult result{};
    result.action = QM_CORE_AJA_COLD_START_ACTION_WAIT;
    result.source = noSource;
    result.format = noFormat;
    if (state == nullptr) {
        result.state = QMCoreAJAColdStart{-1, noSource, noFormat, 0, 0};
        return result;
    }
    QMCoreAJAColdStart next = *state;
    next.prepared = next.prepared != 0 ? 1 : 0;
    const QMCoreAJAInputFormatAuthority observed = authorityOrNone(authority);

    switch (event) {
    case QM_CORE_AJA_COLD_START_BEGIN:
        next = QMCoreAJAColdStart{now, noSource, noFormat, 0, 0};
        break;
    case QM_CORE_AJA_COLD_START_OBSERVE:
        if (deadlinePassed(next.startedAt, now)) {
            result.action = QM_CORE_AJA_COLD_START_ACTION_DEADLINE;
            break;
        }
        if (observed.status != 1 || observed.format == noFormat) {
            next.consecutive = 0;
            break;
        }
        result.source = observed.source;
        result.format = observed.format;
        if (observed.source != next.source || observed.format != next.format) {
            next.source = observed.source;
            next.format = observed.format;
            next.prepared = 0;
            next.consecutive = 0;
            result.action = QM_CORE_AJA_COLD_START_ACTION_NEW_CANDIDATE;
        } else if (next.prepared != 0) {
            // Only readings a vertical interrupt apart are independent evidence.
            if (separated_by_vertical_interrupt != 0) {
                next.consecutive = incrementSaturating(next.consecutive);
            }
            if (next.consecutive >= settleObservations) {
                result.action = QM_CORE_AJA_COLD_START_ACTION_SETTLED;
            }
        }
        break;
    case QM_CORE_AJA_COLD_START_NOTE_PREPARED:
        if (observed.source == next.source && authoritySourceIsValid(observed) &&
            observed.format != noFormat && observed.format == next.format) {
            next.prepared = 1;
            next.consecutive = 0;
            result.flag = 1;
        }
        break;
    case QM_CORE_AJA_COLD_START_INVALIDATE_PREPARED:
        next.prepared = 0;
        next.consecutive = 0;
        break;
    case QM_CORE_AJA_COLD_START_VERTICAL_INTERRUPT_FAILURE:
        next.consecutive = 0;
        break;
    case QM_CORE_AJA_COLD_START_DEADLINE:
        result.flag = deadlinePassed(next.startedAt, now) ? 1 : 0;
        break;
    default:
        break;
    }
    *state = next;
    result.state = next;
    return result;
}
