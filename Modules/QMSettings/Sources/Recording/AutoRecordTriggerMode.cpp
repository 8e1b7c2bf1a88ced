#include <QMSettings/Recording/AutoRecordTriggerMode.h>

namespace {

struct TriggerModeRow {
    AutoRecordTriggerMode::Value value;
    std::string_view rawValue;
    std::int32_t bridgeMode;
    std::string_view labelKey;
    std::string_view descriptionKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr TriggerModeRow kRows[] = {
    {AutoRecordTriggerMode::recordFlag, "recordFlag", 0, "source.trigger.record_flag",
     "source.trigger.desc.record_flag"},
    {AutoRecordTriggerMode::hdmiTimecodeRun, "hdmiTimecodeRun", 1, "source.trigger.hdmi_tc_run",
     "source.trigger.desc.hdmi_tc_run"},
    {AutoRecordTriggerMode::hudRec, "hudRec", 2, "source.trigger.hud_rec", "source.trigger.desc.hud_rec"},
};

static_assert(std::size(kRows) == AutoRecordTriggerMode::allCases().size());

const TriggerModeRow& rowOf(AutoRecordTriggerMode mode) {
    return kRows[mode.value()];
}

bool isAvailable(AutoRecordTriggerMode mode, SourceBackend backend) {
    return mode != AutoRecordTriggerMode::hudRec || backend.supportsHUDRecordTrigger();
}

} // namespace

std::optional<AutoRecordTriggerMode> AutoRecordTriggerMode::fromRawValue(std::string_view rawValue) {
    for (const TriggerModeRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return AutoRecordTriggerMode(row.value);
        }
    }
    return std::nullopt;
}

std::optional<AutoRecordTriggerMode> AutoRecordTriggerMode::migrating(std::string_view storedValue) {
    return fromRawValue(storedValue);
}

bool AutoRecordTriggerMode::acceptsStoredValue(std::string_view storedValue) {
    return fromRawValue(storedValue).has_value();
}

AutoRecordTriggerModeLanding AutoRecordTriggerMode::landingForStoredValue(std::string_view storedValue) {
    if (const auto mode = fromRawValue(storedValue)) {
        return AutoRecordTriggerModeLanding(*mode, std::nullopt);
    }
    return AutoRecordTriggerModeLanding(recordFlag, AutoRecordTriggerModeLanding::Reason::unreadable);
}

AutoRecordTriggerModeLanding AutoRecordTriggerMode::landingForStoredValue(std::string_view storedValue,
                                                                          SourceBackend backend) {
    const AutoRecordTriggerModeLanding landing = landingForStoredValue(storedValue);
    // An unreadable text already sits on recordFlag, which every backend offers, so it keeps its
    // reason rather than being reported as a backend limitation.
    if (isAvailable(landing.mode(), backend)) {
        return landing;
    }
    return AutoRecordTriggerModeLanding(recordFlag, AutoRecordTriggerModeLanding::Reason::notOpenedOnBackend);
}

std::vector<AutoRecordTriggerMode> AutoRecordTriggerMode::availableModes(SourceBackend backend) {
    std::vector<AutoRecordTriggerMode> modes;
    for (const AutoRecordTriggerMode mode : allCases()) {
        if (isAvailable(mode, backend)) {
            modes.push_back(mode);
        }
    }
    return modes;
}

std::string_view AutoRecordTriggerMode::rawValue() const {
    return rowOf(*this).rawValue;
}

std::int32_t AutoRecordTriggerMode::bridgeMode() const {
    return rowOf(*this).bridgeMode;
}

std::string_view AutoRecordTriggerMode::displayLabelKey() const {
    return rowOf(*this).labelKey;
}

std::string_view AutoRecordTriggerMode::descriptionKey() const {
    return rowOf(*this).descriptionKey;
}
