#pragma once
// The key under which views keep per-source state: the source's whole lifecycle receipt when it has
// one, otherwise its runtime ID in this run of the application. Because the receipt is the key, state
// is looked up afresh whenever the source's lifecycle generation changes.
// A plain value with equality and hashing; copy it freely, use it on any thread.

#include <QMDeviceKit/DeviceIdentityRegistry.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

class CaptureSourceViewIdentity {
public:
    static CaptureSourceViewIdentity lifecycle(DeviceIdentityRegistry::Receipt receipt) {
        return CaptureSourceViewIdentity(std::move(receipt));
    }
    static CaptureSourceViewIdentity sessionRuntimeID(std::int64_t runtimeID) {
        return CaptureSourceViewIdentity(runtimeID);
    }

    bool isLifecycle() const { return std::holds_alternative<DeviceIdentityRegistry::Receipt>(identity_); }
    // The payload of each case; none for the other case.
    std::optional<DeviceIdentityRegistry::Receipt> lifecycleReceipt() const;
    std::optional<std::int64_t> sessionRuntimeIDValue() const;

    // Equal only in the same case with equal payloads: session ID 7 never equals a receipt of source 7.
    friend bool operator==(const CaptureSourceViewIdentity&, const CaptureSourceViewIdentity&) = default;

private:
    friend struct std::hash<CaptureSourceViewIdentity>;

    explicit CaptureSourceViewIdentity(DeviceIdentityRegistry::Receipt receipt)
        : identity_(std::move(receipt)) {}
    explicit CaptureSourceViewIdentity(std::int64_t runtimeID) : identity_(runtimeID) {}

    std::variant<DeviceIdentityRegistry::Receipt, std::int64_t> identity_;
};

template <> struct std::hash<CaptureSourceViewIdentity> {
    std::size_t operator()(const CaptureSourceViewIdentity& identity) const noexcept {
        return QMDeviceKitHashing::combine(
            identity.identity_.index(),
            std::hash<std::variant<DeviceIdentityRegistry::Receipt, std::int64_t>>{}(identity.identity_));
    }
};
