#pragma once
// What happens when the signal returns after an outage that ended a take while the camera kept
// rolling: notify only, or resume automatically as a new take (at most once per 30 s, and paused
// until the camera stops when a resumed take drops again within 5 s). Stored by its raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class RecordFlagOutageResumePolicy {
public:
    // Declaration order is the order of allCases() and of every picker.
    enum Value : std::int32_t {
        notifyOnly,
        resumeNewTake,
    };

    // At most one automatic resume per this many seconds.
    static constexpr double minimumResumeSpacingSeconds = 30.0;
    // A resumed take that loses its signal again sooner than this after its writer started blocks
    // further resumes until the camera is seen stopped.
    static constexpr double minimumResumedTakeSeconds = 5.0;

    constexpr RecordFlagOutageResumePolicy(Value value) : value_(value) {}

    // The case whose raw value is exactly the text (letter case included); none otherwise.
    static std::optional<RecordFlagOutageResumePolicy> fromRawValue(std::string_view rawValue);
    // A stored text: a raw value gives its case; none or any other text gives notifyOnly.
    static RecordFlagOutageResumePolicy landingForStoredValue(std::optional<std::string_view> storedValue);

    // The policy in force for a trigger mode when this one is stored: a timecode-run source never
    // resumes automatically (notifyOnly); every other mode keeps the stored policy.
    RecordFlagOutageResumePolicy effective(AutoRecordTriggerMode mode) const;

    static constexpr std::array<RecordFlagOutageResumePolicy, 2> allCases() {
        return {notifyOnly, resumeNewTake};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Localisation keys; the description key is the label key followed by ".desc".
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;

    friend constexpr bool operator==(RecordFlagOutageResumePolicy, RecordFlagOutageResumePolicy) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagOutageResumePolicy> {
    std::size_t operator()(RecordFlagOutageResumePolicy policy) const noexcept {
        return std::hash<std::int32_t>{}(policy.value());
    }
};
