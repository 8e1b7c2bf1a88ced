#include <QMDeviceKit/CaptureSourceViewIdentity.h>

std::optional<DeviceIdentityRegistry::Receipt> CaptureSourceViewIdentity::lifecycleReceipt() const {
    if (const auto* receipt = std::get_if<DeviceIdentityRegistry::Receipt>(&identity_)) {
        return *receipt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> CaptureSourceViewIdentity::sessionRuntimeIDValue() const {
    if (const auto* runtimeID = std::get_if<std::int64_t>(&identity_)) {
        return *runtimeID;
    }
    return std::nullopt;
}
