#include <QMDeviceKit/StableHardwareIdentityTypes.h>

namespace StableHardwareIdentity {

std::optional<RestoreMatchKind> RestoreMatchKind::fromRawValue(std::string_view rawValue) {
    for (RestoreMatchKind kind : {stableUID, exactRuntimeID, uniqueName}) {
        if (kind.rawValue() == rawValue) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string_view RestoreMatchKind::rawValue() const {
    switch (value_) {
    case stableUID:
        return "UID";
    case exactRuntimeID:
        return "deviceID";
    case uniqueName:
        return "deviceName";
    }
    return {};
}

} // namespace StableHardwareIdentity
