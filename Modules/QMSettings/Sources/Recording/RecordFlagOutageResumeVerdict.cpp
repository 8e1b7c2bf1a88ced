#include <QMSettings/Recording/RecordFlagOutageResumeVerdict.h>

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
