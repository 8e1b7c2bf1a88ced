#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceStorage.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>

QMBridgeDeviceInstanceStorage::QMBridgeDeviceInstanceStorage(QMBridgeDeviceInstanceIdentity identity)
    : identity_(std::move(identity)) {}

void QMBridgeDeviceInstanceStorage::publishDeckLinkOwner(com_ptr<QMCaptureDevice> device) {
    std::lock_guard lock(ownerMutex_);
    deckLinkOwner_ = std::move(device);
}

void QMBridgeDeviceInstanceStorage::publishCaptureOwner(std::shared_ptr<QMBridgeCaptureOwner> device) {
    std::lock_guard lock(ownerMutex_);
    captureOwner_ = std::move(device);
}

com_ptr<QMCaptureDevice> QMBridgeDeviceInstanceStorage::loadDeckLinkOwner() const {
    std::lock_guard lock(ownerMutex_);
    return deckLinkOwner_;
}

std::shared_ptr<QMBridgeCaptureOwner> QMBridgeDeviceInstanceStorage::loadCaptureOwner() const {
    std::lock_guard lock(ownerMutex_);
    return captureOwner_;
}

com_ptr<QMCaptureDevice> QMBridgeDeviceInstanceStorage::detachDeckLinkOwner() {
    std::lock_guard lock(ownerMutex_);
    return std::exchange(deckLinkOwner_, com_ptr<QMCaptureDevice>());
}

std::shared_ptr<QMBridgeCaptureOwner> QMBridgeDeviceInstanceStorage::detachCaptureOwner() {
    std::lock_guard lock(ownerMutex_);
    return std::exchange(captureOwner_, nullptr);
}
