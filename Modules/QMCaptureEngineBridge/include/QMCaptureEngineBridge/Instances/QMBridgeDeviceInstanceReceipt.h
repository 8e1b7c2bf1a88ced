#pragma once
// The receipt of one admitted device instance that the view layer passes back with every command
// for that input. It reflects its storage and never changes; a receipt without storage reads as
// device 0, generation 0, and is invalid everywhere.
//
// Ownership: a value holding a shared reference to the instance storage.
// Threads: any; reading a receipt never locks.

#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceStorage.h>
#include <memory>
#include <string>

class QMBridgeDeviceInstanceReceipt {
public:
    QMBridgeDeviceInstanceReceipt() = default;
    explicit QMBridgeDeviceInstanceReceipt(std::shared_ptr<QMBridgeDeviceInstanceStorage> storage)
        : storage_(std::move(storage)) {}

    std::int64_t deviceID() const { return storage_ ? storage_->deviceID() : 0; }
    std::uint64_t generation() const { return storage_ ? storage_->generation() : 0; }
    QMVideoBackend backend() const { return storage_ ? storage_->backend() : QMVideoBackend::deckLink; }
    // The device UID at admission; empty without storage or when the bytes are not valid UTF-8.
    std::string deviceUID() const;
    bool isValid() const { return generation() != 0; }

    const std::shared_ptr<QMBridgeDeviceInstanceStorage>& storage() const { return storage_; }

private:
    std::shared_ptr<QMBridgeDeviceInstanceStorage> storage_;
};
