#include <QMFoundation/LiveTimecodeDeadlinePolicy.h>

void LiveTimecodeDeadlinePolicy::reset(std::uint64_t nowNanoseconds, std::int64_t intervalNanoseconds,
                                       std::uint64_t& nextDeadlineNanoseconds) {
    nextDeadlineNanoseconds =
        addingWithoutOverflow(nowNanoseconds, effectiveIntervalNanoseconds(intervalNanoseconds));
}

bool LiveTimecodeDeadlinePolicy::admitAndAdvance(std::uint64_t nowNanoseconds,
                                                 std::int64_t intervalNanoseconds,
                                                 std::uint64_t& nextDeadlineNanoseconds) {
    const std::uint64_t interval = effectiveIntervalNanoseconds(intervalNanoseconds);
    std::uint64_t& next = nextDeadlineNanoseconds;
    if (next == 0) {
        next = addingWithoutOverflow(nowNanoseconds, interval);
        return true;
    }
    if (nowNanoseconds < next) {
        return false;
    }
    const std::uint64_t steps = (nowNanoseconds - next) / interval;
    // Step to the first grid point after now unless that point lies beyond the clock's range.
    if (steps < (maximumDeadlineNanoseconds - next) / interval) {
        next += (steps + 1) * interval;
    } else {
        next = maximumDeadlineNanoseconds;
    }
    return true;
}
