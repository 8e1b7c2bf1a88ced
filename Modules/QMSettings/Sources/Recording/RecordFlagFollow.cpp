#include <QMSettings/Recording/RecordFlagFollow.h>

std::int32_t RecordFlagFollowLatchReason::precedence() const {
    switch (value()) {
    case appStop:
        return 5;
    case terminalError:
        return 4;
    case triggerChange:
        return 3;
    case signalLoss:
        return 2;
    case followEnabled:
        break;
    }
    return 1;
}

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
