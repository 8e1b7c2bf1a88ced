#pragma once
// The hold on a source's camera-follow: why it is held until the camera is seen stopped, and the
// hold itself. The view model's recording logic keeps one hold per source on the main thread.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMDate.h>
#include <cstdint>

// Why camera-follow on a source is held. When several reasons arrive during one hold, the one of
// higher precedence is kept. The raw value is the case's name.
struct RecordFlagFollowLatchReasonCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        appStop,       // the take was stopped in the application while the camera kept rolling
        terminalError, // the take ended on an error while the camera kept rolling
        signalLoss,    // the camera kept rolling through a loss of the input signal
        triggerChange, // the trigger mode or preset changed while the camera was rolling
        followEnabled, // auto-record was turned on while the camera was rolling
    };
};

class RecordFlagFollowLatchReason
    : public QMRawValueEnum<RecordFlagFollowLatchReason, RecordFlagFollowLatchReasonCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{appStop, "appStop"},
                                                          {terminalError, "terminalError"},
                                                          {signalLoss, "signalLoss"},
                                                          {triggerChange, "triggerChange"},
                                                          {followEnabled, "followEnabled"}};

    // appStop 5, terminalError 4, triggerChange 3, signalLoss 2, followEnabled 1.
    std::int32_t precedence() const;
};
static_assert(RecordFlagFollowLatchReason::hasDistinctRows());

// The hold on one source's camera-follow: the reason of highest precedence seen since the hold
// began, whether a take was live when the signal was lost (meaningful only for signalLoss), and
// when the hold began.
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
