#pragma once
// The simulated runtime's one world: its cards, clock, discovery registrations, running inputs and
// outputs, and the notification thread. Every piece of mutable simulator state is guarded by the one
// world mutex; callbacks into the application are always made with it released.

#include "SimNotificationThread.h"
#include "SimObject.h"
#include "SimScenario.h"

#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

class SimDevice;
struct SimStreamState;

struct SimPendingFormatChange {
    BMDDisplayMode mode = 0; // 0: reported with a null display mode
    BMDDetectedVideoInputFormatFlags flags = 0;
};

// One card. Live values (signal, faults, configuration) change through the control interface and the
// configuration interface; all fields are guarded by the world mutex.
struct SimCard {
    // True while the card is plugged in with the generation an object was made under (mutex held).
    bool attached(std::uint64_t generation) const { return present && plugGeneration == generation; }

    std::uint32_t index = 0;
    SimCardScenario settings;
    bool present = true;
    std::uint64_t plugGeneration = 0; // advances at every plug: objects of an earlier one answer as removed
    com_ptr<SimDevice> device; // the object discovery reports while the card is present
    std::optional<SimPendingFormatChange> pendingFormatChange;
    std::uint64_t pictureCounter = 0; // frames produced since the world was loaded
    std::uint64_t framesDelivered = 0;
    std::map<std::uint32_t, std::int64_t> configurationIntegers;
    std::map<std::uint32_t, bool> configurationFlags;
    BMDProfileID activeProfile = 0;
    com_ptr<IDeckLinkProfileCallback> profileCallback;
    std::vector<std::pair<BMDNotifications, com_ptr<IDeckLinkNotificationCallback>>> subscriptions;
};

class SimWorld {
public:
    // The world, loaded from the environment's scenario on first use; never destroyed.
    static SimWorld& instance();

    std::mutex mutex;
    std::condition_variable changed; // any change of clock or stream state

    // Guarded by mutex.
    SimInterfaceSet interfaceSet = SimInterfaceSet::current;
    std::int64_t apiVersion = 0;
    std::atomic<bool> virtualClock{false}; // read without the mutex by time queries
    std::vector<std::shared_ptr<SimCard>> cards;
    std::set<std::shared_ptr<SimStreamState>> streams; // inputs and outputs with a stream thread

    SimNotificationThread notifications;

    // Simulated time in nanoseconds (mutex held).
    std::int64_t now() const;
    // Waits until now() reaches due or the world changes (mutex held through lock).
    void waitUntil(std::unique_lock<std::mutex>& lock, std::int64_t due);

    // Control (mutex not held by the caller).
    void load(SimScenario scenario);
    bool advance(std::int64_t nanoseconds);
    // Advances, frames times, to the moment the card's input has its next frame due (one frame of the
    // signal's mode when no input of the card runs).
    bool advanceFrames(std::uint32_t index, std::uint32_t frames);
    bool unplug(std::uint32_t index);
    bool plug(std::uint32_t index);
    void postPreferencesChanged(std::uint32_t index, std::uint32_t count);
    void postStatusChanged(std::uint32_t index, std::uint32_t statusID);
    void postProfileChange(std::uint32_t index, BMDProfileID profile, std::uint32_t count);

    // Discovery registrations (mutex not held by the caller).
    std::uint64_t installDiscovery(com_ptr<IDeckLinkDeviceNotificationCallback> callback);
    void uninstallDiscovery(std::uint64_t registration);

    // Stops every stream of the card (or of every card when card is null) and waits for their threads,
    // except the calling thread's own. Mutex held through lock; released while joining.
    void stopStreams(std::unique_lock<std::mutex>& lock, const SimCard* card);

private:
    SimWorld() = default;
    // Mutex held: posts arrival of every present card to one registration.
    void postArrivals(std::uint64_t registration);
    void postArrival(std::uint64_t registration, com_ptr<SimDevice> device);
    void postNotification(std::uint32_t index, BMDNotifications topic, std::uint64_t parameter);

    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> virtualNow_{0}; // read without the mutex by time queries
    std::uint64_t nextRegistration_ = 1;
    std::map<std::uint64_t, com_ptr<IDeckLinkDeviceNotificationCallback>> discoveries_;
};
