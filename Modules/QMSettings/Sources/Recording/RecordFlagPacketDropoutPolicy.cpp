#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <cmath>
#include <limits>

namespace {

struct DropoutPolicyRow {
    RecordFlagPacketDropoutPolicy::Value value;
    std::string_view rawValue;
    std::string_view labelKey;
    std::string_view descriptionKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr DropoutPolicyRow kRows[] = {
    {RecordFlagPacketDropoutPolicy::graceWindow, "graceWindow", "source.recflag.dropout.grace",
     "source.recflag.dropout.grace.desc"},
    {RecordFlagPacketDropoutPolicy::noStop, "noStop", "source.recflag.dropout.no_stop",
     "source.recflag.dropout.no_stop.desc"},
};

static_assert(std::size(kRows) == RecordFlagPacketDropoutPolicy::allCases().size());

const DropoutPolicyRow& rowOf(RecordFlagPacketDropoutPolicy policy) {
    return kRows[policy.value()];
}

} // namespace

std::optional<RecordFlagPacketDropoutPolicy>
RecordFlagPacketDropoutPolicy::fromRawValue(std::string_view rawValue) {
    for (const DropoutPolicyRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return RecordFlagPacketDropoutPolicy(row.value);
        }
    }
    return std::nullopt;
}

RecordFlagPacketDropoutPolicy
RecordFlagPacketDropoutPolicy::landingForStoredValue(std::optional<std::string_view> storedValue) {
    if (!storedValue) {
        return graceWindow;
    }
    return fromRawValue(*storedValue).value_or(graceWindow);
}

double RecordFlagPacketDropoutPolicy::graceSeconds(double cameraFollowStopDelaySeconds) {
    const double delay = std::isfinite(cameraFollowStopDelaySeconds)
                             ? cameraFollowStopDelaySeconds
                             : AutoRecordStopDelayPolicy::defaultSeconds;
    // Also an immediate stop (delay 0) keeps a one-second grace: a single late packet is not a STOP.
    return delay > minimumGraceSeconds ? delay : minimumGraceSeconds;
}

std::int32_t RecordFlagPacketDropoutPolicy::graceMilliseconds(double cameraFollowStopDelaySeconds) {
    const double milliseconds = std::round(graceSeconds(cameraFollowStopDelaySeconds) * 1000.0);
    constexpr double maximum = std::numeric_limits<std::int32_t>::max();
    if (milliseconds >= maximum) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(milliseconds);
}

std::string_view RecordFlagPacketDropoutPolicy::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string_view RecordFlagPacketDropoutPolicy::displayLabelKey() const {
    return rowOf(*this).labelKey;
}

std::string_view RecordFlagPacketDropoutPolicy::descriptionKey() const {
    return rowOf(*this).descriptionKey;
}
