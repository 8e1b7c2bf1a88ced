#pragma once
// The registry of DeckLink capture devices: one QMCaptureDevice per admitted card, keyed by a device ID
// that is unique inside the registry (two cards that report the same persistent ID still get distinct
// IDs), the selected device, and one status listener told of every device added and removed.
//
// Ownership: the registry holds one reference per entry and one for the selected device; every device
// handed out carries a reference of its own for the receiver.
// Threads and calling order: construct, then setStatusListener, then start discovery. deckLinkArrived
// and deckLinkRemoved are called one at a time on the DeckLink admission queue;
// markDeckLinkPhysicalDeviceLost on the runtime's notification thread (concurrently with them); the
// lookups from any thread. The listener is called on the thread of the arrival or removal, with no
// lock held.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

enum QMDeviceManagerStatus : std::int32_t {
    kQMDeviceAdded = 0,
    kQMDeviceRemoved = 1,
};

class QMDeviceManager {
public:
    using StatusListener = std::function<void(com_ptr<QMCaptureDevice>, QMDeviceManagerStatus)>;

    QMDeviceManager() = default;
    ~QMDeviceManager();
    QMDeviceManager(const QMDeviceManager&) = delete;
    QMDeviceManager& operator=(const QMDeviceManager&) = delete;

    // Creates, initialises and registers the capture device of the card and reports it added. A device
    // whose init fails is dropped without a status. runtimeAPIVersion is discovery's (0 without one).
    void deckLinkArrived(com_ptr<IDeckLink>&& deckLink, std::int64_t runtimeAPIVersion);
    // Retires and unregisters the device built on exactly that card object and reports it removed;
    // with markPhysicalDeviceLost the device is first marked lost.
    void deckLinkRemoved(com_ptr<IDeckLink>&& deckLink, bool markPhysicalDeviceLost);
    // Marks the device of the card as physically gone without unregistering it; true when one was found.
    bool markDeckLinkPhysicalDeviceLost(IDeckLink* deckLink);

    com_ptr<QMCaptureDevice> findDevice(std::int64_t deviceID) const;
    // Every registered device in ascending device-ID order.
    std::vector<com_ptr<QMCaptureDevice>> allDevices() const;
    // The same, leaving the registry and the selected device empty; no status is reported.
    std::vector<com_ptr<QMCaptureDevice>> takeAllDevices();

    void setDevice(const com_ptr<QMCaptureDevice>& device);
    com_ptr<QMCaptureDevice> device() const;

    void setStatusListener(StatusListener listener);
    void clearListener();

private:
    mutable std::mutex mutex_;
    std::map<std::int64_t, com_ptr<QMCaptureDevice>> registry_;
    com_ptr<QMCaptureDevice> selected_;
    StatusListener listener_;
};
