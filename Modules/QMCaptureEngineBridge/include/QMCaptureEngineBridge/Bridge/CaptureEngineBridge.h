#pragma once
// The engine bridge: the one object through which the view layer reaches capture. It builds and owns
// the DeckLink device manager and discovery, starts and stops discovery, admits every arriving device
// as a numbered instance (QMBridgeDeviceInstanceReceipt), announces it to its delegate, and carries
// device events to the main queue only while the engine run that produced them is still current.
// Every start and every stop advances the device-event run epoch; an event stamped with another
// epoch, or one that arrives while the engine is stopped, is dropped without a log line. Hardware
// whose release is not proved is handed to the pending hardware cleanup registry, never destroyed,
// and a DeckLink arrival waits (parked) until that registry is empty.
//
// QM_DISABLE_DECKLINK ("1", or "true", "yes", "on" in any letter case) is read when the bridge is
// made: the bridge then creates no DeckLink discovery at all. QM_CAPTURE_DEBUG_LOG adds console lines.
//
// Ownership: the view model makes exactly one bridge (make) and keeps it. Callbacks hold it weakly and
// take a lease for the length of one call; a lease's last release is handed to the main queue, so the
// bridge is always destroyed on the main thread. The delegate is held weakly.
// Threads: make, setDelegate, start, stop, the announcements and destruction on the main thread;
// the admission operations on any thread (their work runs on the DeckLink admission queue); the
// ledger and the currency check on any thread. Lock order: the registry's admission lock, then the
// lifecycle mutex, then the pending-admission mutex or the ledger's mutex.

#include <QMCaptureEngineBridge/Cleanup/QMPendingHardwareCleanupRegistry.h>
#include <QMCaptureEngineBridge/Delegate/CaptureEngineBridgeDelegate.h>
#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceLedger.h>
#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceReceipt.h>
#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Device/QMDeviceManager.h>
#include <QMFoundationKit/QMNotificationObserverToken.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QMDeckLinkRuntime;
class QMDeviceDiscovery;
class QMNotificationCenter;

class CaptureEngineBridge : public std::enable_shared_from_this<CaptureEngineBridge> {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    struct Configuration {
        // The DeckLink runtime discovery runs on; none: the process's runtime.
        const QMDeckLinkRuntime* deckLinkRuntime = nullptr;
        // none: the process's registry (QMPendingHardwareCleanupRegistry::shared()).
        std::shared_ptr<QMPendingHardwareCleanupRegistry> cleanupRegistry;
        // Where the bridge hears that hardware cleanup finished; none: the default centre.
        std::shared_ptr<QMNotificationCenter> notificationCenter;
    };
    // Finds the live device of a backend other than DeckLink by its device ID (none when gone).
    using BackendDeviceLookup = std::function<std::shared_ptr<QMBridgeCaptureOwner>(std::int64_t deviceID)>;

    // Builds every component and wires its callbacks; starts no discovery and opens no device.
    static std::shared_ptr<CaptureEngineBridge> make(Configuration configuration);
    static std::shared_ptr<CaptureEngineBridge> make();
    CaptureEngineBridge(CreationKey, Configuration configuration);
    ~CaptureEngineBridge();
    CaptureEngineBridge(const CaptureEngineBridge&) = delete;
    CaptureEngineBridge& operator=(const CaptureEngineBridge&) = delete;

    void setDelegate(std::weak_ptr<CaptureEngineBridgeDelegate> delegate);
    // How the currency check finds the live AJA, UVC or NDI device; set before start.
    void setBackendDeviceLookup(QMVideoBackend backend, BackendDeviceLookup lookup);

    // Opens a new run epoch and starts DeckLink discovery. Idempotent while running.
    void start();
    // Ends the run: fences off its events, drops parked arrivals, stops discovery, retires every
    // instance and hands every DeckLink device to the cleanup registry. A second stop finds nothing.
    void stop();
    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    std::uint64_t deviceEventRunEpoch() const { return deviceEventRunEpoch_.load(std::memory_order_acquire); }
    bool deckLinkDiscoveryBuilt() const { return discovery_ != nullptr; }

    // Device instances. identity is the address of the admitted device object.
    std::optional<QMBridgeDeviceInstanceReceipt>
    admitDeviceInstance(QMBridgeDeviceInstanceAdmission admission);
    std::optional<QMBridgeDeviceInstanceReceipt> retireDeviceInstance(const void* identity,
                                                                      std::int64_t deviceID,
                                                                      QMVideoBackend backend,
                                                                      std::uint64_t runEpoch);
    // The receipt's storage while its instance is current and the backend's live device is the
    // admitted object; every receipt-taking operation starts here.
    std::shared_ptr<QMBridgeDeviceInstanceStorage>
    currentDeviceInstanceStorageForReceipt(const QMBridgeDeviceInstanceReceipt& receipt,
                                           QMVideoBackend expectedBackend) const;
    // The delegate announcements (main thread).
    void publishDeviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend backend,
                            const QMBridgeDeviceInstanceReceipt& receipt);
    void publishDeviceRemoved(const std::string& name, std::int64_t deviceID,
                              const QMBridgeDeviceInstanceReceipt& receipt);

    // DeckLink admission: an arrival goes to the device manager only while the cleanup registry is
    // empty, and is parked otherwise until the registry reports it finished.
    void processDeckLinkArrivalWhenCleanupReady(com_ptr<IDeckLink> device, std::uint64_t runEpoch);
    void resumePendingDeckLinkDeviceAdmissions();
    // True when a parked arrival with exactly this handle and epoch was removed.
    bool cancelPendingDeckLinkDeviceAdmissionForIdentity(IDeckLink* device, std::uint64_t runEpoch);
    void retirePendingDeckLinkDeviceAdmissions();
    std::size_t pendingDeckLinkAdmissionCount() const;

    QMDeviceManager& deviceManager() { return deviceManager_; }
    QMBridgeDeviceInstanceLedger& deviceInstanceLedger() { return ledger_; }
    const std::shared_ptr<QMPendingHardwareCleanupRegistry>& cleanupRegistry() const { return registry_; }

private:
    struct PendingDeckLinkAdmission {
        com_ptr<IDeckLink> device;
        std::uint64_t runEpoch = 0;
    };

    void wireCallbacks();
    bool isCurrentRun(std::uint64_t runEpoch) const;
    void deckLinkRemovalOnAdmissionQueue(com_ptr<IDeckLink> device, std::uint64_t runEpoch);
    void deviceManagerStatus(com_ptr<QMCaptureDevice> device, QMDeviceManagerStatus status);
    void deviceManagerStatusOnMain(std::uint64_t runEpoch, com_ptr<QMCaptureDevice> device,
                                   QMDeviceManagerStatus status,
                                   std::optional<QMBridgeDeviceInstanceReceipt> retirement);
    void retireDeckLinkDevice(const com_ptr<QMCaptureDevice>& device, std::uint64_t runEpoch);
    void retireLedgerAndDevices();
    std::shared_ptr<CaptureEngineBridgeDelegate> delegate() const;

    const std::shared_ptr<QMPendingHardwareCleanupRegistry> registry_;
    const std::shared_ptr<QMNotificationCenter> notificationCenter_;
    QMNotificationObserverToken cleanupFinishedObserver_;
    QMDeviceManager deviceManager_;
    std::unique_ptr<QMDeviceDiscovery> discovery_; // none when QM_DISABLE_DECKLINK was on at construction

    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> deviceEventRunEpoch_{0};
    std::mutex lifecycleMutex_;

    mutable std::mutex pendingAdmissionMutex_;
    std::vector<PendingDeckLinkAdmission> pendingAdmissions_;

    QMBridgeDeviceInstanceLedger ledger_;
    std::map<QMVideoBackend, BackendDeviceLookup> backendLookups_;

    std::weak_ptr<CaptureEngineBridgeDelegate> delegate_;
};
