// The input format settle gate of the capture loop: hold frames back while the input format is
// unknown or new, count a new exact format until it has been seen six times in a row, then ask for
// it to be applied; give up when nothing settles within 30 s of the window start.

#include "AjaTransport/AjaGateRules.h"

#include <RulesCore/qm_core_aja_transport.h>

using namespace qm_core_detail::aja;

namespace {

constexpr std::int64_t noWindow = -1;

void clearCandidate(QMCoreAJAInputFormatSettle& s) {
    s.candidateSource = noSource;
    s.candidateFormat = noFormat;
    s.consecutive = 0;
}

void clearPrepared(QMCoreAJAInputFormatSettle& s) {
    s.preparedSource = noSource;
    s.preparedFormat = noFormat;
}

// Settled on the configured format: nothing pending, no window.
QMCoreAJAInputFormatSettle idle() {
    return QMCoreAJAInputFormatSettle{0, 0, noSource, noFormat, noSource, noFormat, 0, 0, noWindow};
}

// An observation that proves no usable format: start over, keep (or open) the window.
std::uint32_t holdWithoutFormat(QMCoreAJAInputFormatSettle& s, std::int64_t windowStart, std::int64_t now) {
    s.settling = 1;
    clearCandidate(s);
    clearPrepared(s);
    s.startedAt = windowStart;
    const bool expired = windowStart >= 0 && now >= windowStart && now - windowStart >= 30000;
    return expired ? QM_CORE_AJA_SETTLE_ACTION_DEADLINE : QM_CORE_AJA_SETTLE_ACTION_WAIT;
}

struct Reported {
    std::uint32_t action = QM_CORE_AJA_SETTLE_ACTION_WAIT;
    std::uint32_t source = noSource;
    std::uint32_t format = noFormat;
};

// An exact observation (s, f) against the configured pair.
Reported evaluateExact(QMCoreAJAInputFormatSettle& state, std::uint32_t s, std::uint32_t f,
                       std::uint32_t configuredSource, std::uint32_t configuredFormat,
                       std::int64_t windowStart, std::int64_t now) {
    const bool matchesConfiguration = s == configuredSource && f == configuredFormat;
    const bool dirty = state.configurationDirty != 0;
    if (state.settling == 0 && !dirty && matchesConfiguration) {
        state = idle();
        return {QM_CORE_AJA_SETTLE_ACTION_IDLE, configuredSource, configuredFormat};
    }
    if (deadlinePassed(windowStart, now)) {
        state.settling = 1;
        state.startedAt = windowStart;
        return {QM_CORE_AJA_SETTLE_ACTION_DEADLINE, s, f};
    }
    if (state.preparedSource == s && state.preparedFormat == f) {
        if (matchesConfiguration && !dirty) {
            state = idle();
            return {QM_CORE_AJA_SETTLE_ACTION_IDLE, s, f};
        }
        state.settling = 1;
        return {QM_CORE_AJA_SETTLE_ACTION_APPLY_PREPARED, s, f};
    }
    if (state.candidateSource == s && state.candidateFormat == f) {
        state.consecutive = incrementSaturating(state.consecutive);
        if (state.consecutive < settleObservations) {
            clearPrepared(state);
            state.startedAt = windowStart;
            return {QM_CORE_AJA_SETTLE_ACTION_WAIT, s, f};
        }
        state.preparedSource = s;
        state.preparedFormat = f;
        if (!dirty) {
            if (matchesConfiguration) {
                state = idle();
                return {QM_CORE_AJA_SETTLE_ACTION_IDLE, s, f};
            }
            state.settling = 1;
            return {QM_CORE_AJA_SETTLE_ACTION_APPLY_PREPARED, s, f};
        }
        // A dirty configuration is applied again even when the format did not change.
        state.settling = 1;
        state.startedAt = windowStart;
        return {QM_CORE_AJA_SETTLE_ACTION_APPLY_PREPARED, s, f};
    }
    state.candidateSource = s;
    state.candidateFormat = f;
    state.consecutive = 1;
    clearPrepared(state);
    state.startedAt = windowStart;
    state.settling = 1;
    return {QM_CORE_AJA_SETTLE_ACTION_WAIT, s, f};
}

} // namespace

extern "C" QMCoreAJAFormatSettleResult
qm_core_aja_format_settle(QMCoreAJAInputFormatSettle* state, uint32_t event,
                          const QMCoreAJAInputFormatAuthority* authority, uint32_t configured_source,
                          uint32_t configured_format, int64_t now) {
    QMCoreAJAFormatSettleResult result{};
    if (state == nullptr) {
        result.state = idle();
        result.action = QM_CORE_AJA_SETTLE_ACTION_WAIT;
        result.source = noSource;
        result.format = noFormat;
        return result;
    }
    QMCoreAJAInputFormatSettle next = *state;
    next.reserved = 0;
    const QMCoreAJAInputFormatAuthority observed = authorityOrNone(authority);
    // The window runs from its start, or from now when none is open.
    const std::int64_t windowStart = next.startedAt >= 0 ? next.startedAt : now;
    Reported reported;

    switch (event) {
    case QM_CORE_AJA_SETTLE_OBSERVE:
    case QM_CORE_AJA_SETTLE_OBSERVE_EXACT_FORMAT: {
        const bool fullAuthority = event == QM_CORE_AJA_SETTLE_OBSERVE;
        if (fullAuthority && observed.interlaced == 0 && observed.progressive == 0 &&
            observed.confirmed == 0) {
            // No signal at all: restart without a window, so the wait for a signal never times out.
            next.settling = 1;
            clearCandidate(next);
            clearPrepared(next);
            next.startedAt = noWindow;
            break;
        }
        const bool usable = fullAuthority ? observed.status == 1 && observed.format != noFormat &&
                                                authoritySourceIsValid(observed)
                                          : sourceInRange(observed.source) && observed.format != noFormat;
        if (!usable) {
            reported.action = holdWithoutFormat(next, windowStart, now);
            break;
        }
        reported = evaluateExact(next, observed.source, observed.format, configured_source, configured_format,
                                 windowStart, now);
        break;
    }
    case QM_CORE_AJA_SETTLE_INVALID_SAME_TRANSFER:
        reported.action = holdWithoutFormat(next, windowStart, now);
        break;
    case QM_CORE_AJA_SETTLE_HOLD_FOR_SOURCE_CHANGE:
        next.settling = 1;
        clearCandidate(next);
        clearPrepared(next);
        next.startedAt = now;
        break;
    case QM_CORE_AJA_SETTLE_RECONFIGURED:
        if (authority != nullptr && observed.source == next.preparedSource &&
            observed.format == next.preparedFormat) {
            next = idle();
        }
        break;
    case QM_CORE_AJA_SETTLE_CONFIGURATION_DIRTY:
        next.settling = 1;
        next.configurationDirty = 1;
        clearPrepared(next);
        break;
    default:
        break;
    }
    *state = next;
    result.state = next;
    result.action = reported.action;
    result.source = reported.source;
    result.format = reported.format;
    result.reserved = 0;
    return result;
}
