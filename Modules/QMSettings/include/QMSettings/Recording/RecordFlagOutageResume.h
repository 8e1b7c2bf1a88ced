#pragma once
// Resuming a take automatically after a signal outage: the operator's policy, the record of the
// latest automatic resume and the rule that decides each opportunity. The view model's recording
// logic owns the records on the main thread.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/RecordFlagFollow.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// What happens when the signal returns after an outage that ended a take while the camera kept
// rolling: notify only, or resume automatically as a new take (at most once per 30 s, and paused
// until the camera stops when a resumed take drops again within 5 s). Stored by its raw value.
struct RecordFlagOutageResumePolicyCases {
    // Declaration order is the order of allCases() and of every picker.
    enum Value : std::int32_t {
        notifyOnly,
        resumeNewTake,
    };
};

class RecordFlagOutageResumePolicy
    : public QMRawValueEnum<RecordFlagOutageResumePolicy, RecordFlagOutageResumePolicyCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{notifyOnly, "notifyOnly"},
                                                          {resumeNewTake, "resumeNewTake"}};

    // At most one automatic resume per this many seconds.
    static constexpr double minimumResumeSpacingSeconds = 30.0;
    // A resumed take that loses its signal again sooner than this after its writer started blocks
    // further resumes until the camera is seen stopped.
    static constexpr double minimumResumedTakeSeconds = 5.0;

    // A stored text: a raw value gives its case; none or any other text gives notifyOnly.
    static RecordFlagOutageResumePolicy landingForStoredValue(std::optional<std::string_view> storedValue);

    // The policy in force for a trigger mode when this one is stored: a timecode-run source never
    // resumes automatically (notifyOnly); every other mode keeps the stored policy.
    RecordFlagOutageResumePolicy effective(AutoRecordTriggerMode mode) const;

    std::string_view id() const { return rawValue(); }
    // Localisation keys; the description key is the label key followed by ".desc".
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;
};
static_assert(RecordFlagOutageResumePolicy::hasDistinctRows());

// The record of a source's latest automatic resume after a signal outage. Created when the resume
// is requested (with the token and start-request sequence of the start it issued); the writer
// fields are filled in as the resumed take's writer reports its start and acceptance, and
// blockedUntilCameraLow is set when the resumed take drops again too soon. Owned by the view
// model's recording logic on the main thread.
struct RecordFlagOutageResumeRecord {
    QMDate lastResumeAt;
    bool blockedUntilCameraLow;
    std::optional<QMUUID> startToken;
    std::optional<std::uint64_t> startRequestSequence;
    std::optional<QMDate> writerStartedAt;
    std::optional<std::uint64_t> writerGeneration;
    bool writerAcceptanceConfirmed;

    RecordFlagOutageResumeRecord(QMDate lastResumeAt_, bool blockedUntilCameraLow_,
                                 std::optional<QMUUID> startToken_ = std::nullopt,
                                 std::optional<std::uint64_t> startRequestSequence_ = std::nullopt,
                                 std::optional<QMDate> writerStartedAt_ = std::nullopt,
                                 std::optional<std::uint64_t> writerGeneration_ = std::nullopt,
                                 bool writerAcceptanceConfirmed_ = false)
        : lastResumeAt(lastResumeAt_), blockedUntilCameraLow(blockedUntilCameraLow_), startToken(startToken_),
          startRequestSequence(startRequestSequence_), writerStartedAt(writerStartedAt_),
          writerGeneration(writerGeneration_), writerAcceptanceConfirmed(writerAcceptanceConfirmed_) {}

    friend bool operator==(const RecordFlagOutageResumeRecord&,
                           const RecordFlagOutageResumeRecord&) = default;
};

// The decision on one opportunity to resume recording automatically after a signal outage, and the
// rule that takes it. The view model's recording logic calls decide() with the source's effective
// policy, its follow suspension and resume record (if any), whether the manual-stop cooldown is
// active, and the current time.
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
