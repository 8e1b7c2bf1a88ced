#pragma once
// The hold on one source's camera-follow: the reason of highest precedence seen since the hold
// began, whether a take was live when the signal was lost (meaningful only for signalLoss), and
// when the hold began. The view model's recording logic keeps one per source on the main thread.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Recording/RecordFlagFollowLatchReason.h>

struct RecordFlagFollowSuspension {
    RecordFlagFollowLatchReason reason;
    bool takeWasLive;
    QMDate since;

    RecordFlagFollowSuspension(RecordFlagFollowLatchReason reason_, bool takeWasLive_, QMDate since_)
        : reason(reason_), takeWasLive(takeWasLive_), since(since_) {}

    // A copy with the new reason merged in: the reason changes only to one of strictly higher
    // precedence, `since` stays, and takeWasLive is kept or raised while the result is signalLoss
    // and false for any other reason. The receiver is unchanged.
    RecordFlagFollowSuspension merging(RecordFlagFollowLatchReason newReason, bool live) const;

    friend bool operator==(const RecordFlagFollowSuspension&, const RecordFlagFollowSuspension&) = default;
};
