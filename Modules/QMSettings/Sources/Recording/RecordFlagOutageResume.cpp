#include <QMSettings/Recording/RecordFlagOutageResume.h>

namespace {

struct ResumePolicyKeysRow {
    std::string_view labelKey;
    std::string_view descriptionKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr ResumePolicyKeysRow kKeyRows[] = {
    {"source.trigger.outage_resume.notify_only", "source.trigger.outage_resume.notify_only.desc"},
    {"source.trigger.outage_resume.resume_new_take", "source.trigger.outage_resume.resume_new_take.desc"},
};

static_assert(std::size(kKeyRows) == RecordFlagOutageResumePolicy::allCases().size());

const ResumePolicyKeysRow& keysOf(RecordFlagOutageResumePolicy policy) {
    return kKeyRows[policy.value()];
}

} // namespace

RecordFlagOutageResumePolicy
RecordFlagOutageResumePolicy::landingForStoredValue(std::optional<std::string_view> storedValue) {
    if (!storedValue) {
        return notifyOnly;
    }
    return fromRawValue(*storedValue).value_or(notifyOnly);
}

RecordFlagOutageResumePolicy RecordFlagOutageResumePolicy::effective(AutoRecordTriggerMode mode) const {
    // Timecode that keeps running after an outage says nothing reliable about the camera still
    // recording, so a timecode-run source never resumes on its own.
    if (mode == AutoRecordTriggerMode::hdmiTimecodeRun) {
        return notifyOnly;
    }
    return *this;
}

std::string_view RecordFlagOutageResumePolicy::displayLabelKey() const {
    return keysOf(*this).labelKey;
}

std::string_view RecordFlagOutageResumePolicy::descriptionKey() const {
    return keysOf(*this).descriptionKey;
}

RecordFlagOutageResumeVerdict RecordFlagOutageResumeVerdict::decide(
    RecordFlagOutageResumePolicy policy, const std::optional<RecordFlagFollowSuspension>& suspension,
    const std::optional<RecordFlagOutageResumeRecord>& resumeRecord, bool manualCooldownActive, QMDate now) {
    if (!suspension || suspension->reason != RecordFlagFollowLatchReason::signalLoss ||
        !suspension->takeWasLive) {
        return notOutage;
    }
    if (policy != RecordFlagOutageResumePolicy::resumeNewTake) {
        return notifyOnly;
    }
    if (manualCooldownActive) {
        return blockedByCooldown;
    }
    if (!resumeRecord) {
        return resume;
    }
    if (resumeRecord->blockedUntilCameraLow) {
        return blockedByShortTake;
    }
    const double sinceLastResume =
        now.secondsSinceReferenceDate() - resumeRecord->lastResumeAt.secondsSinceReferenceDate();
    // A NaN interval compares false here and falls through to resume.
    if (sinceLastResume < RecordFlagOutageResumePolicy::minimumResumeSpacingSeconds) {
        return blockedBySpacing;
    }
    return resume;
}
