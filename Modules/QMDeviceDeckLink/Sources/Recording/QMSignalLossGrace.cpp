#include "Recording/QMSignalLossGrace.h"

#include <algorithm>

QMSignalLossGrace::LossVerdict QMSignalLossGrace::observeLoss(std::int64_t nowMilliseconds,
                                                              bool startsGrace) {
    LossVerdict verdict;
    std::int64_t start = startMilliseconds_.load(std::memory_order_acquire);
    if (start == 0) {
        if (!startsGrace) {
            return verdict;
        }
        // A clock reading of 0 would read as "no grace"; the grace still starts.
        start = std::max<std::int64_t>(nowMilliseconds, 1);
        startMilliseconds_.store(start, std::memory_order_release);
        verdict.started = true;
    }
    if (nowMilliseconds < start || nowMilliseconds - start <= kGraceMilliseconds) {
        verdict.blackAllowed = true;
        return verdict;
    }
    verdict.expiryDue = !expiryNotified_.exchange(true, std::memory_order_acq_rel);
    return verdict;
}

bool QMSignalLossGrace::recover() {
    if (startMilliseconds_.exchange(0, std::memory_order_acq_rel) == 0) {
        return false;
    }
    expiryNotified_.store(false, std::memory_order_release);
    return true;
}
