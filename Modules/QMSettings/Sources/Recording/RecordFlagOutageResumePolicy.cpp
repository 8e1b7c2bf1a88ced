#include <QMSettings/Recording/RecordFlagOutageResumePolicy.h>

namespace {

struct ResumePolicyRow {
    RecordFlagOutageResumePolicy::Value value;
    std::string_view rawValue;
    std::string_view labelKey;
    std::string_view descriptionKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr ResumePolicyRow kRows[] = {
    {RecordFlagOutageResumePolicy::notifyOnly, "notifyOnly", "source.trigger.outage_resume.notify_only",
     "source.trigger.outage_resume.notify_only.desc"},
    {RecordFlagOutageResumePolicy::resumeNewTake, "resumeNewTake",
     "source.trigger.outage_resume.resume_new_take", "source.trigger.outage_resume.resume_new_take.desc"},
};

static_assert(std::size(kRows) == RecordFlagOutageResumePolicy::allCases().size());

const ResumePolicyRow& rowOf(RecordFlagOutageResumePolicy policy) {
    return kRows[policy.value()];
}

} // namespace

std::optional<RecordFlagOutageResumePolicy>
RecordFlagOutageResumePolicy::fromRawValue(std::string_view rawValue) {
    for (const ResumePolicyRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return RecordFlagOutageResumePolicy(row.value);
        }
    }
    return std::nullopt;
}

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

std::string_view RecordFlagOutageResumePolicy::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string_view RecordFlagOutageResumePolicy::displayLabelKey() const {
    return rowOf(*this).labelKey;
}

std::string_view RecordFlagOutageResumePolicy::descriptionKey() const {
    return rowOf(*this).descriptionKey;
}
