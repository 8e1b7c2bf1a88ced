#include "Input/QMDeckLinkVideoDeliveryWatchdog.h"

QMDeckLinkVideoDeliveryWatchdog::Answer
QMDeckLinkVideoDeliveryWatchdog::note(bool hasVideo, const QMDeckLinkVideoDeliveryReceipt& captured,
                                      const QMDeckLinkVideoDeliveryReceipt& current, bool currentIsActive,
                                      bool reset, std::uint64_t now, std::uint64_t limit) {
    if (!currentIsActive || !captured.isActiveUnpausedTake() || !captured.exactlyMatches(current)) {
        return Answer::notApplicable;
    }
    if (reset) {
        last_ = current;
        nilRunStart_ = 0;
        return Answer::keepGoing;
    }
    if (!last_.exactlyMatches(current)) {
        last_ = current;
        nilRunStart_ = 0;
    }
    if (hasVideo) {
        const bool wasOpen = nilRunStart_ != 0;
        nilRunStart_ = 0;
        return wasOpen ? Answer::videoReturned : Answer::keepGoing;
    }
    if (nilRunStart_ == 0) {
        nilRunStart_ = now == 0 ? 1 : now;
        return Answer::keepGoing;
    }
    return now > nilRunStart_ && now - nilRunStart_ > limit ? Answer::terminate : Answer::keepGoing;
}
