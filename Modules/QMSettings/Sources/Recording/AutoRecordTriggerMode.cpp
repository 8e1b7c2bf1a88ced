#include <QMSettings/Recording/AutoRecordTriggerMode.h>

namespace {

bool isAvailable(AutoRecordTriggerMode mode, SourceBackend backend) {
    return mode != AutoRecordTriggerMode::hudRec || backend.supportsHUDRecordTrigger();
}

} // namespace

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
