#pragma once
// The decision on one opportunity to resume recording automatically after a signal outage, and the
// rule that takes it. The view model's recording logic calls decide() with the source's effective
// policy, its follow suspension and resume record (if any), whether the manual-stop cooldown is
// active, and the current time.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Recording/RecordFlagFollowSuspension.h>
#include <QMSettings/Recording/RecordFlagOutageResumePolicy.h>
#include <QMSettings/Recording/RecordFlagOutageResumeRecord.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class RecordFlagOutageResumeVerdict {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        notOutage,
        notifyOnly,
        blockedByCooldown,
        blockedBySpacing,
        blockedByShortTake,
        resume,
    };

    constexpr RecordFlagOutageResumeVerdict(Value value) : value_(value) {}

    // The first rule that applies: no signal-loss hold over a live take gives notOutage; a policy
    // other than resumeNewTake gives notifyOnly; an active cooldown blockedByCooldown; no record yet
    // resume; a record blocked until the camera stops blockedByShortTake; a last resume less than
    // 30 s ago blockedBySpacing; otherwise resume (also when the interval is not a number).
    static RecordFlagOutageResumeVerdict
    decide(RecordFlagOutageResumePolicy policy, const std::optional<RecordFlagFollowSuspension>& suspension,
           const std::optional<RecordFlagOutageResumeRecord>& resumeRecord, bool manualCooldownActive,
           QMDate now);

    static constexpr std::array<RecordFlagOutageResumeVerdict, 6> allCases() {
        return {notOutage, notifyOnly, blockedByCooldown, blockedBySpacing, blockedByShortTake, resume};
    }

    constexpr Value value() const { return value_; }

    friend constexpr bool operator==(RecordFlagOutageResumeVerdict, RecordFlagOutageResumeVerdict) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagOutageResumeVerdict> {
    std::size_t operator()(RecordFlagOutageResumeVerdict verdict) const noexcept {
        return std::hash<std::int32_t>{}(verdict.value());
    }
};
