#pragma once
// The keeper of hardware whose release is not proved. The engine fails closed on hardware: an owner
// whose cleanup fails or throws is never destroyed but stored here, and every pass on the retry
// queue runs each kept owner's cleanup once and keeps what still fails. While anything is kept, on
// its way in (a reservation) or under a pass, the registry is not empty, and every hardware start
// and every DeckLink arrival waits. Failed asynchronous passes are retried after 100, 200, 400, 800
// and 1600 ms; after the sixth failure of one work generation the registry logs once and waits for
// new work. A pass that leaves it empty posts QMBridgeNotification::hardwareCleanupDidFinish on the
// main queue.
//
// Ownership: shared. shared() is the process's registry, made on first use and never destroyed;
// further registries (tests) are made with make(). Queued work holds the registry it belongs to.
// Threads: every member from any thread. The admission lock is held by hardware starts while they
// check, by every pass and by every store; members whose names end in WithAdmissionHeld expect the
// caller to hold it. Cleanup calls run only on the retry queue (role background, labelled with the
// application identifier and ".HardwareCleanupRetry"); elsewhere a pass only checks. Lock order:
// admission lock, then the attempt lock, then the state lock; the progress lock is a leaf.

#include <QMCaptureEngineBridge/Instances/QMBridgeCaptureOwner.h>
#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceStorage.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QMNotificationCenter;

class QMPendingHardwareCleanupRegistry
    : public std::enable_shared_from_this<QMPendingHardwareCleanupRegistry> {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    // Runs work once delay has passed. The default submits it to the retry queue at that uptime
    // deadline; tests give a virtual clock.
    using DelayedRetryScheduler =
        std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;

    struct Options {
        // Where hardwareCleanupDidFinish is posted (the default centre when none).
        std::shared_ptr<QMNotificationCenter> notificationCenter;
        DelayedRetryScheduler scheduler;
    };

    static const std::shared_ptr<QMPendingHardwareCleanupRegistry>& shared();
    static std::shared_ptr<QMPendingHardwareCleanupRegistry> make(Options options);
    QMPendingHardwareCleanupRegistry(CreationKey, Options options);
    QMPendingHardwareCleanupRegistry(const QMPendingHardwareCleanupRegistry&) = delete;
    QMPendingHardwareCleanupRegistry& operator=(const QMPendingHardwareCleanupRegistry&) = delete;

    std::mutex& admissionMutex() { return admissionMutex_; }
    const QMDispatchQueue& retryQueue() const { return retryQueue_; }

    // No owner kept, none on its way in, no pass running.
    bool isEmpty() const;
    // One pass. Clean when nothing is kept and the open reservations are exactly the caller's own.
    // Off the retry queue it only checks, and schedules an asynchronous pass when not clean.
    bool retryWithAdmissionHeld(std::uint32_t ownReservations);
    // One pass taking the admission lock: blocking on the retry queue, only trying elsewhere (busy:
    // an asynchronous pass is scheduled and the answer is false).
    bool retry();
    // Schedules one coalesced pass on the retry queue.
    void retryAsync();

    void reserve();
    void finishRegistration();

    // Stores; each ignores an empty owner and keeps an owner at most once.
    // Kept only while the device still reports hardware cleanup pending.
    void storePendingDeckLinkCaptureDevice(com_ptr<QMCaptureDevice> device);
    // Kept until finalizeRetiredCaptureCleanup succeeds.
    void storeScheduledRetiredDeckLinkCaptureDevice(com_ptr<QMCaptureDevice> device);
    // An AJA, UVC or NDI device, kept until finalizeRetiredCaptureCleanup succeeds.
    void storeRetiredCaptureOwner(std::shared_ptr<QMBridgeCaptureOwner> device);
    // Hands the owners of a retired instance to their stores (a storage not retired keeps them).
    void scheduleRetiredDeviceInstanceOwners(std::shared_ptr<QMBridgeDeviceInstanceStorage> storage);

    // Progress events (a reservation released); drains wait on them.
    std::uint64_t progressSequence() const;
    // Waits until the progress sequence moves past seen or the timeout passes; the new sequence.
    std::uint64_t waitForProgress(std::uint64_t seen, std::chrono::nanoseconds timeout) const;

    // Diagnostics: owners kept and reservations open.
    std::size_t retainedOwnerCount() const;
    std::uint32_t openReservations() const { return reservations_.load(); }

private:
    struct Lists {
        std::vector<com_ptr<QMCaptureDevice>> deckLinkCaptureDevices;
        std::vector<com_ptr<QMCaptureDevice>> retiredDeckLinkCaptureDevices;
        std::vector<std::shared_ptr<QMBridgeCaptureOwner>> retiredCaptureOwners;
        bool empty() const;
        std::size_t size() const;
    };

    bool onRetryQueue() const;
    bool emptyLocked() const;
    void runCleanups(Lists& owners) const;
    void asyncPass(std::uint64_t generation);
    void notifyProgress();
    template <typename Owner>
    void storeOnRetryQueue(Owner owner, std::vector<Owner> Lists::*list,
                           std::function<bool(const Owner&)> keep);

    const std::shared_ptr<QMNotificationCenter> notificationCenter_;
    const DelayedRetryScheduler scheduler_;
    const QMDispatchQueue retryQueue_;

    std::mutex admissionMutex_;
    std::mutex attemptMutex_;
    mutable std::mutex stateMutex_;
    Lists lists_;

    std::atomic<std::uint32_t> reservations_{0};
    std::atomic<std::uint32_t> attemptsInFlight_{0};
    std::atomic<bool> retryScheduled_{false};
    std::atomic<std::uint64_t> workGeneration_{0};
    std::atomic<std::uint64_t> backoffGeneration_{~std::uint64_t{0}};
    std::atomic<std::uint32_t> backoffAttempt_{0};

    mutable std::mutex progressMutex_;
    mutable std::condition_variable progressCondition_;
    std::uint64_t progressSequence_ = 0;
};
