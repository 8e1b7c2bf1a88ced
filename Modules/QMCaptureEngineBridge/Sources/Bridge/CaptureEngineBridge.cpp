#include "Bridge/QMBridgeCallbackOwnerLease.h"
#include "Bridge/QMBridgeDebugLog.h"

#include <QMCaptureEngineBridge/Bridge/CaptureEngineBridge.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundation/QMEngineNotificationNames.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// The last reference of a vendor handle that was never admitted is dropped on the admission queue.
void releaseOnAdmissionQueue(com_ptr<IDeckLink> device) {
    if (device) {
        QMDeckLinkAdmissionQueue().async([held = std::make_shared<com_ptr<IDeckLink>>(std::move(device))] {});
    }
}

unsigned long long logID(std::int64_t deviceID) {
    return static_cast<unsigned long long>(deviceID);
}

} // namespace

std::shared_ptr<CaptureEngineBridge> CaptureEngineBridge::make() {
    return make(Configuration{});
}

std::shared_ptr<CaptureEngineBridge> CaptureEngineBridge::make(Configuration configuration) {
    auto bridge = std::make_shared<CaptureEngineBridge>(CreationKey{}, std::move(configuration));
    bridge->wireCallbacks();
    return bridge;
}

CaptureEngineBridge::CaptureEngineBridge(CreationKey, Configuration configuration)
    : registry_(configuration.cleanupRegistry ? std::move(configuration.cleanupRegistry)
                                              : QMPendingHardwareCleanupRegistry::shared()),
      notificationCenter_(configuration.notificationCenter ? std::move(configuration.notificationCenter)
                                                           : QMNotificationCenter::defaultCenter()) {
    // With DeckLink switched off the bridge creates no vendor discovery interface at all.
    if (!QMShouldSuppressDeckLinkFactories()) {
        discovery_ = configuration.deckLinkRuntime
                         ? std::make_unique<QMDeviceDiscovery>(*configuration.deckLinkRuntime)
                         : std::make_unique<QMDeviceDiscovery>();
    }
}

void CaptureEngineBridge::wireCallbacks() {
    const std::weak_ptr<CaptureEngineBridge> weak = weak_from_this();
    if (discovery_) {
        discovery_->onRuntimeEvaluation([weak](std::int64_t version) {
            QMDispatchQueue::main().async([weak, version] {
                QMBridgeCallbackOwnerLease bridge(weak);
                if (!bridge) {
                    return;
                }
                if (auto runtime =
                        std::dynamic_pointer_cast<CaptureEngineBridgeRuntimeDelegate>(bridge->delegate())) {
                    runtime->deckLinkRuntimeEvaluated(version);
                }
            });
        });
        discovery_->onDeviceArrival([weak](com_ptr<IDeckLink> device, std::uint64_t runEpoch) {
            auto held = std::make_shared<com_ptr<IDeckLink>>(std::move(device));
            QMDeckLinkAdmissionQueue().async([weak, held, runEpoch] {
                QMBridgeCallbackOwnerLease bridge(weak);
                if (bridge) {
                    bridge->processDeckLinkArrivalWhenCleanupReady(std::move(*held), runEpoch);
                }
            });
        });
        discovery_->onDeviceRemoval([weak](com_ptr<IDeckLink> device, std::uint64_t runEpoch) {
            {
                // The card is gone now: mark it before any queue hop, so nothing calls it again.
                QMBridgeCallbackOwnerLease bridge(weak);
                if (bridge && device && bridge->isCurrentRun(runEpoch)) {
                    bridge->deviceManager_.markDeckLinkPhysicalDeviceLost(device.get());
                }
            }
            auto held = std::make_shared<com_ptr<IDeckLink>>(std::move(device));
            QMDeckLinkAdmissionQueue().async([weak, held, runEpoch] {
                QMBridgeCallbackOwnerLease bridge(weak);
                if (bridge) {
                    bridge->deckLinkRemovalOnAdmissionQueue(std::move(*held), runEpoch);
                }
            });
        });
    }
    deviceManager_.setStatusListener(
        [weak, registry = registry_](com_ptr<QMCaptureDevice> device, QMDeviceManagerStatus status) {
            QMBridgeCallbackOwnerLease bridge(weak);
            if (bridge) {
                bridge->deviceManagerStatus(std::move(device), status);
            } else if (status == kQMDeviceRemoved && device) {
                // No bridge to route it: the device still goes to the registry, never simply dropped.
                registry->storeScheduledRetiredDeckLinkCaptureDevice(std::move(device));
            }
        });
    cleanupFinishedObserver_ =
        notificationCenter_->addObserver(std::string(QMBridgeNotification::hardwareCleanupDidFinish), nullptr,
                                         QMDispatchQueue::main(), [weak](const QMNotification&) {
                                             QMBridgeCallbackOwnerLease bridge(weak);
                                             if (bridge) {
                                                 bridge->resumePendingDeckLinkDeviceAdmissions();
                                             }
                                         });
}

CaptureEngineBridge::~CaptureEngineBridge() {
    notificationCenter_->removeObserver(cleanupFinishedObserver_);
    // No discovery handler runs after this; the registration retires on the admission queue.
    discovery_.reset();
    deviceManager_.clearListener();
    {
        std::lock_guard lifecycle(lifecycleMutex_);
        running_.store(false, std::memory_order_release);
        ++deviceEventRunEpoch_;
    }
    retirePendingDeckLinkDeviceAdmissions();
    retireLedgerAndDevices();
}

void CaptureEngineBridge::setDelegate(std::weak_ptr<CaptureEngineBridgeDelegate> delegate) {
    delegate_ = std::move(delegate);
}

std::shared_ptr<CaptureEngineBridgeDelegate> CaptureEngineBridge::delegate() const {
    return delegate_.lock();
}

void CaptureEngineBridge::setBackendDeviceLookup(QMVideoBackend backend, BackendDeviceLookup lookup) {
    backendLookups_[backend] = std::move(lookup);
}

bool CaptureEngineBridge::isCurrentRun(std::uint64_t runEpoch) const {
    return runEpoch != 0 && running_.load(std::memory_order_acquire) &&
           deviceEventRunEpoch_.load(std::memory_order_acquire) == runEpoch;
}

// MARK: - Start and stop

void CaptureEngineBridge::start() {
    try {
        if (QMThreadAffinityIsMainThread()) {
            registry_->retryAsync();
        } else {
            registry_->retry();
        }
        std::uint64_t runEpoch = 0;
        {
            std::lock_guard lifecycle(lifecycleMutex_);
            if (running_.exchange(true)) {
                return;
            }
            runEpoch = ++deviceEventRunEpoch_;
        }
        if (discovery_) {
            discovery_->start(runEpoch);
        }
    } catch (const std::exception& error) {
        QMSDKLogException("Bridge.start", error.what());
    } catch (...) {
        QMSDKLogException("Bridge.start", "unknown C++ exception");
    }
}

void CaptureEngineBridge::stop() {
    try {
        {
            std::lock_guard lifecycle(lifecycleMutex_);
            running_.store(false, std::memory_order_release);
            ++deviceEventRunEpoch_;
            retirePendingDeckLinkDeviceAdmissions();
        }
        // From here every event of the old run is refused: not running, and the epoch has moved.
        if (discovery_) {
            discovery_->stop();
        }
        retireLedgerAndDevices();
        // A pass on the main thread only checks; it never waits for the admission lock there.
        std::unique_lock admission(registry_->admissionMutex(), std::defer_lock);
        if (QMThreadAffinityIsMainThread() ? admission.try_lock() : (admission.lock(), true)) {
            registry_->retryWithAdmissionHeld(0);
        } else {
            registry_->retryAsync();
        }
    } catch (const std::exception& error) {
        QMSDKLogException("Bridge.stop", error.what());
    } catch (...) {
        QMSDKLogException("Bridge.stop", "unknown C++ exception");
    }
}

void CaptureEngineBridge::retireLedgerAndDevices() {
    for (auto& storage : ledger_.retireAll()) {
        registry_->scheduleRetiredDeviceInstanceOwners(std::move(storage));
    }
    std::vector<com_ptr<QMCaptureDevice>> devices;
    {
        std::lock_guard lifecycle(lifecycleMutex_);
        devices = deviceManager_.takeAllDevices();
    }
    for (auto& device : devices) {
        device->publishProgramOutTargetRuntimePermanentRevocation();
        device->retireCaptureAudioPublication();
        registry_->storeScheduledRetiredDeckLinkCaptureDevice(std::move(device));
    }
}

// MARK: - Device instances

std::optional<QMBridgeDeviceInstanceReceipt>
CaptureEngineBridge::admitDeviceInstance(QMBridgeDeviceInstanceAdmission admission) {
    auto storage = ledger_.admit(std::move(admission));
    if (!storage) {
        return std::nullopt;
    }
    return QMBridgeDeviceInstanceReceipt(std::move(storage));
}

std::optional<QMBridgeDeviceInstanceReceipt>
CaptureEngineBridge::retireDeviceInstance(const void* identity, std::int64_t deviceID, QMVideoBackend backend,
                                          std::uint64_t runEpoch) {
    auto storage = ledger_.retire(deviceID, backend, identity, runEpoch);
    if (!storage) {
        return std::nullopt;
    }
    return QMBridgeDeviceInstanceReceipt(std::move(storage));
}

std::shared_ptr<QMBridgeDeviceInstanceStorage>
CaptureEngineBridge::currentDeviceInstanceStorageForReceipt(const QMBridgeDeviceInstanceReceipt& receipt,
                                                            QMVideoBackend expectedBackend) const {
    const auto& storage = receipt.storage();
    if (!storage || receipt.generation() == 0 || expectedBackend != receipt.backend() ||
        expectedBackend != storage->backend() || !ledger_.isCurrent(storage)) {
        return nullptr;
    }
    // The live device must still be the admitted object.
    const void* identity = storage->identity().identity;
    if (expectedBackend == QMVideoBackend::deckLink) {
        const auto owner = storage->loadDeckLinkOwner();
        const auto live = deviceManager_.findDevice(storage->deviceID());
        return owner && live && live.get() == identity && owner == live ? storage : nullptr;
    }
    const auto lookup = backendLookups_.find(expectedBackend);
    const auto owner = storage->loadCaptureOwner();
    const auto live =
        lookup != backendLookups_.end() && lookup->second ? lookup->second(storage->deviceID()) : nullptr;
    return owner && live && live.get() == identity && owner == live ? storage : nullptr;
}

void CaptureEngineBridge::publishDeviceAdded(const std::string& name, std::int64_t deviceID,
                                             QMVideoBackend backend,
                                             const QMBridgeDeviceInstanceReceipt& receipt) {
    if (receipt.deviceID() != deviceID || receipt.backend() != backend || receipt.generation() == 0 ||
        !currentDeviceInstanceStorageForReceipt(receipt, backend)) {
        std::fprintf(stderr, "[QMBridge] invalid/stale deviceAdded rejected (id=0x%llx)\n", logID(deviceID));
        return;
    }
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    if (auto rich = std::dynamic_pointer_cast<CaptureEngineBridgeInstanceReceiptDelegate>(delegate)) {
        rich->deviceAdded(name, deviceID, backend, receipt);
    } else {
        delegate->deviceAdded(name, deviceID, backend);
    }
}

void CaptureEngineBridge::publishDeviceRemoved(const std::string& name, std::int64_t deviceID,
                                               const QMBridgeDeviceInstanceReceipt& receipt) {
    // The receipt normally names a retired instance: no currency check.
    if (receipt.deviceID() != deviceID || receipt.generation() == 0) {
        std::fprintf(stderr, "[QMBridge] receipt-less deviceRemoved rejected (id=0x%llx)\n", logID(deviceID));
        return;
    }
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    if (auto rich = std::dynamic_pointer_cast<CaptureEngineBridgeInstanceReceiptDelegate>(delegate)) {
        rich->deviceRemoved(name, deviceID, receipt);
    } else {
        delegate->deviceRemoved(name, deviceID);
    }
}

// MARK: - DeckLink arrival and pending admissions

void CaptureEngineBridge::processDeckLinkArrivalWhenCleanupReady(com_ptr<IDeckLink> device,
                                                                 std::uint64_t runEpoch) {
    if (!device) {
        return;
    }
    if (QMThreadAffinityIsMainThread()) {
        auto held = std::make_shared<com_ptr<IDeckLink>>(std::move(device));
        QMDeckLinkAdmissionQueue().async([weak = weak_from_this(), held, runEpoch] {
            QMBridgeCallbackOwnerLease bridge(weak);
            if (bridge) {
                bridge->processDeckLinkArrivalWhenCleanupReady(std::move(*held), runEpoch);
            }
        });
        return;
    }
    if (!isCurrentRun(runEpoch)) {
        return;
    }
    {
        std::unique_lock admission(registry_->admissionMutex());
        if (!isCurrentRun(runEpoch)) {
            return;
        }
        if (registry_->retryWithAdmissionHeld(0) && registry_->isEmpty()) {
            // The admission lock stays held: no cleanup pass tears hardware down meanwhile.
            deviceManager_.deckLinkArrived(com_ptr<IDeckLink>(device),
                                           discovery_ ? discovery_->runtimeAPIVersion() : 0);
            bool stillCurrent = false;
            {
                std::lock_guard lifecycle(lifecycleMutex_);
                stillCurrent = isCurrentRun(runEpoch);
            }
            if (!stillCurrent) {
                // Admitted across a stop: it must not outlive the run.
                deviceManager_.deckLinkRemoved(std::move(device), false);
            }
            return;
        }
    }
    // Cleanup pending: park the arrival until the registry reports it finished.
    {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (!isCurrentRun(runEpoch)) {
            return;
        }
        std::lock_guard pending(pendingAdmissionMutex_);
        const bool parked =
            std::any_of(pendingAdmissions_.begin(), pendingAdmissions_.end(), [&](const auto& entry) {
                return entry.device.get() == device.get() && entry.runEpoch == runEpoch;
            });
        if (!parked) {
            pendingAdmissions_.push_back({std::move(device), runEpoch});
        }
    }
    registry_->retryAsync();
}

void CaptureEngineBridge::resumePendingDeckLinkDeviceAdmissions() {
    QMDeckLinkAdmissionQueue().async([weak = weak_from_this()] {
        QMBridgeCallbackOwnerLease bridge(weak);
        if (!bridge) {
            return;
        }
        std::vector<PendingDeckLinkAdmission> parked;
        {
            std::lock_guard pending(bridge->pendingAdmissionMutex_);
            parked.swap(bridge->pendingAdmissions_);
        }
        // Still not admissible: parked again; stale epoch: dropped.
        for (auto& entry : parked) {
            bridge->processDeckLinkArrivalWhenCleanupReady(std::move(entry.device), entry.runEpoch);
        }
    });
}

bool CaptureEngineBridge::cancelPendingDeckLinkDeviceAdmissionForIdentity(IDeckLink* device,
                                                                          std::uint64_t runEpoch) {
    if (device == nullptr || runEpoch == 0) {
        return false;
    }
    com_ptr<IDeckLink> cancelled;
    {
        std::lock_guard pending(pendingAdmissionMutex_);
        const auto found =
            std::find_if(pendingAdmissions_.begin(), pendingAdmissions_.end(), [&](const auto& entry) {
                return entry.device.get() == device && entry.runEpoch == runEpoch;
            });
        if (found == pendingAdmissions_.end()) {
            return false;
        }
        cancelled = std::move(found->device);
        pendingAdmissions_.erase(found);
    }
    releaseOnAdmissionQueue(std::move(cancelled));
    return true;
}

void CaptureEngineBridge::retirePendingDeckLinkDeviceAdmissions() {
    std::vector<PendingDeckLinkAdmission> parked;
    {
        std::lock_guard pending(pendingAdmissionMutex_);
        parked.swap(pendingAdmissions_);
    }
    for (auto& entry : parked) {
        releaseOnAdmissionQueue(std::move(entry.device));
    }
}

std::size_t CaptureEngineBridge::pendingDeckLinkAdmissionCount() const {
    std::lock_guard pending(pendingAdmissionMutex_);
    return pendingAdmissions_.size();
}

// MARK: - DeckLink event routing

void CaptureEngineBridge::deckLinkRemovalOnAdmissionQueue(com_ptr<IDeckLink> device, std::uint64_t runEpoch) {
    {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (!isCurrentRun(runEpoch)) {
            return;
        }
        if (cancelPendingDeckLinkDeviceAdmissionForIdentity(device.get(), runEpoch)) {
            std::fprintf(stderr, "[QMBridge] canceled pending DeckLink arrival on exact removal\n");
            return;
        }
    }
    std::lock_guard admission(registry_->admissionMutex());
    if (isCurrentRun(runEpoch)) {
        deviceManager_.deckLinkRemoved(std::move(device), true);
    }
}

void CaptureEngineBridge::deviceManagerStatus(com_ptr<QMCaptureDevice> device, QMDeviceManagerStatus status) {
    if (QMCaptureBridgeDebugLogEnabled()) {
        std::fprintf(stderr, "[QMBridge] DeckLink status C++ callback status=%d\n", static_cast<int>(status));
    }
    const std::uint64_t runEpoch = deviceEventRunEpoch();
    std::optional<QMBridgeDeviceInstanceReceipt> retirement;
    if (status == kQMDeviceRemoved && device) {
        if (device->isHardwareCleanupPending()) {
            registry_->storePendingDeckLinkCaptureDevice(device);
        }
        if (isCurrentRun(runEpoch)) {
            retirement =
                retireDeviceInstance(device.get(), device->getDeviceID(), QMVideoBackend::deckLink, runEpoch);
        }
        if (retirement) {
            registry_->scheduleRetiredDeviceInstanceOwners(retirement->storage());
        } else {
            registry_->storeScheduledRetiredDeckLinkCaptureDevice(device);
        }
    }
    QMDispatchQueue::main().async([weak = weak_from_this(), runEpoch, device = std::move(device), status,
                                   retirement = std::move(retirement)]() mutable {
        QMBridgeCallbackOwnerLease bridge(weak);
        if (bridge) {
            bridge->deviceManagerStatusOnMain(runEpoch, std::move(device), status, std::move(retirement));
        }
    });
}

void CaptureEngineBridge::deviceManagerStatusOnMain(std::uint64_t runEpoch, com_ptr<QMCaptureDevice> device,
                                                    QMDeviceManagerStatus status,
                                                    std::optional<QMBridgeDeviceInstanceReceipt> retirement) {
    if (!device || !isCurrentRun(runEpoch)) {
        return;
    }
    const std::string name = device->displayName();
    const std::int64_t deviceID = device->getDeviceID();
    if (status == kQMDeviceRemoved) {
        registry_->retryAsync();
        // Without a receipt this logs the receipt-less line and the delegate hears nothing.
        publishDeviceRemoved(name, deviceID, retirement.value_or(QMBridgeDeviceInstanceReceipt()));
        return;
    }
    if (deviceManager_.findDevice(deviceID) != device) {
        std::fprintf(stderr, "[QMBridge] stale DeckLink add rejected before listener setup (id=0x%llx)\n",
                     logID(deviceID));
        return;
    }
    registry_->retryAsync();
    if (QMCaptureBridgeDebugLogEnabled()) {
        std::fprintf(stderr, "[QMBridge] DeckLink deviceAdded name=%s id=0x%llx\n", name.c_str(),
                     logID(deviceID));
    }
    const auto receipt = admitDeviceInstance({deviceID, QMVideoBackend::deckLink, device->getDeviceUID(),
                                              device.get(), runEpoch, device, nullptr});
    const bool recheck = isCurrentRun(runEpoch) && deviceManager_.findDevice(deviceID) == device;
    if (receipt && recheck) {
        publishDeviceAdded(name, deviceID, QMVideoBackend::deckLink, *receipt);
        return;
    }
    retireDeckLinkDevice(device, runEpoch);
    std::fprintf(stderr, "[QMBridge] DeckLink add retired after post-admit recheck (id=0x%llx)\n",
                 logID(deviceID));
}

void CaptureEngineBridge::retireDeckLinkDevice(const com_ptr<QMCaptureDevice>& device,
                                               std::uint64_t runEpoch) {
    if (auto retired =
            retireDeviceInstance(device.get(), device->getDeviceID(), QMVideoBackend::deckLink, runEpoch)) {
        registry_->scheduleRetiredDeviceInstanceOwners(retired->storage());
    } else {
        registry_->storeScheduledRetiredDeckLinkCaptureDevice(device);
    }
}
