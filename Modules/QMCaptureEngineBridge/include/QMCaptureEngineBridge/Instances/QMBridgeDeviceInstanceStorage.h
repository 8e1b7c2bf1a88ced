#pragma once
// The record of one admitted device instance: who it is (device ID, generation, backend, device
// UID, identity) and the device object that keeps that identity from being reused while the
// instance is held. The identifying fields never change after admission; only the owners (taken out
// once the retired instance is handed to the cleanup registry) and the retired flag do.
//
// Ownership: shared between the instance ledger, the receipts handed to the view layer and the
// cleanup registry's retirement of the instance's owners.
// Threads: any. The owners are published and loaded under the owner lock; retired is atomic.

#include <QMCaptureEngineBridge/Instances/QMBridgeCaptureOwner.h>
#include <QMCaptureEngineBridge/Instances/QMVideoBackend.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct QMBridgeDeviceInstanceIdentity {
    std::int64_t deviceID = 0;
    std::uint64_t generation = 0; // never 0 for an admitted instance
    std::uint64_t runEpoch = 0;   // the device-event run epoch of the admission
    QMVideoBackend backend = QMVideoBackend::deckLink;
    std::string deviceUID;
    const void* identity = nullptr; // address of the admitted device object
};

class QMBridgeDeviceInstanceStorage {
public:
    explicit QMBridgeDeviceInstanceStorage(QMBridgeDeviceInstanceIdentity identity);

    const QMBridgeDeviceInstanceIdentity& identity() const { return identity_; }
    std::int64_t deviceID() const { return identity_.deviceID; }
    std::uint64_t generation() const { return identity_.generation; }
    QMVideoBackend backend() const { return identity_.backend; }

    bool isRetired() const { return retired_.load(std::memory_order_acquire); }
    void markRetired() { retired_.store(true); }

    void publishDeckLinkOwner(com_ptr<QMCaptureDevice> device);
    // The AJA, UVC or NDI device of the instance.
    void publishCaptureOwner(std::shared_ptr<QMBridgeCaptureOwner> device);
    com_ptr<QMCaptureDevice> loadDeckLinkOwner() const;
    std::shared_ptr<QMBridgeCaptureOwner> loadCaptureOwner() const;
    // Move the owners out, leaving none; used once the retired instance is released.
    com_ptr<QMCaptureDevice> detachDeckLinkOwner();
    std::shared_ptr<QMBridgeCaptureOwner> detachCaptureOwner();

private:
    const QMBridgeDeviceInstanceIdentity identity_;
    std::atomic<bool> retired_{false};
    mutable std::recursive_mutex ownerMutex_;
    com_ptr<QMCaptureDevice> deckLinkOwner_;
    std::shared_ptr<QMBridgeCaptureOwner> captureOwner_;
};
