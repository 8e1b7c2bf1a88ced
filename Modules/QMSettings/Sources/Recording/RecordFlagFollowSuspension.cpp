#include <QMSettings/Recording/RecordFlagFollowSuspension.h>

RecordFlagFollowSuspension RecordFlagFollowSuspension::merging(RecordFlagFollowLatchReason newReason,
                                                               bool live) const {
    RecordFlagFollowSuspension merged = *this;
    if (newReason.precedence() > reason.precedence()) {
        merged.reason = newReason;
    }
    // Whether a take was live only matters while the hold is for a signal loss; any other reason
    // clears it so a later resume decision cannot pick up a stale value.
    merged.takeWasLive = merged.reason == RecordFlagFollowLatchReason::signalLoss && (takeWasLive || live);
    return merged;
}
