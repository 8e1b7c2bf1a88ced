#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <cmath>
#include <limits>

namespace {

struct DropoutPolicyKeysRow {
    std::string_view labelKey;
    std::string_view descriptionKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr DropoutPolicyKeysRow kKeyRows[] = {
    {"source.recflag.dropout.grace", "source.recflag.dropout.grace.desc"},
    {"source.recflag.dropout.no_stop", "source.recflag.dropout.no_stop.desc"},
};

static_assert(std::size(kKeyRows) == RecordFlagPacketDropoutPolicy::allCases().size());

const DropoutPolicyKeysRow& keysOf(RecordFlagPacketDropoutPolicy policy) {
    return kKeyRows[policy.value()];
}

} // namespace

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

std::string_view RecordFlagPacketDropoutPolicy::displayLabelKey() const {
    return keysOf(*this).labelKey;
}

std::string_view RecordFlagPacketDropoutPolicy::descriptionKey() const {
    return keysOf(*this).descriptionKey;
}
