#include <QMCaptureEngineBridge/Cleanup/QMPendingHardwareCleanupRegistry.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMUptimeClock.h>
#include <QMFoundation/QMEngineNotificationNames.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadRole.h>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr std::uint32_t kDelayedRetries = 5;
constexpr std::chrono::milliseconds kFirstRetryDelay{100};

QMDispatchQueue makeRetryQueue() {
    return QMThreadAffinityTagged(
        QMDispatchQueue::makeSerial(std::string(QM_APPLICATION_IDENTIFIER) + ".HardwareCleanupRetry",
                                    QMThreadSerialQueueAttributes(QMThreadRoleBackground)));
}

// Runs one owner's cleanup; an exception keeps the owner and is logged with the kind's label.
template <typename Cleanup> bool guardedCleanup(const char* label, Cleanup&& cleanup) {
    try {
        return cleanup();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[Bridge] %s exception: %s\n", label, error.what());
    } catch (...) {
        std::fprintf(stderr, "[Bridge] %s unknown exception\n", label);
    }
    return false;
}

template <typename Owner> void appendOnce(std::vector<Owner>& list, Owner owner) {
    if (std::find(list.begin(), list.end(), owner) == list.end()) {
        list.push_back(std::move(owner));
    }
}

} // namespace

bool QMPendingHardwareCleanupRegistry::Lists::empty() const {
    return size() == 0;
}

std::size_t QMPendingHardwareCleanupRegistry::Lists::size() const {
    return deckLinkCaptureDevices.size() + retiredDeckLinkCaptureDevices.size() + retiredCaptureOwners.size();
}

const std::shared_ptr<QMPendingHardwareCleanupRegistry>& QMPendingHardwareCleanupRegistry::shared() {
    // Never destroyed: owners kept at exit stay kept.
    static const auto* const registry = new std::shared_ptr<QMPendingHardwareCleanupRegistry>(make({}));
    return *registry;
}

std::shared_ptr<QMPendingHardwareCleanupRegistry> QMPendingHardwareCleanupRegistry::make(Options options) {
    return std::make_shared<QMPendingHardwareCleanupRegistry>(CreationKey{}, std::move(options));
}

QMPendingHardwareCleanupRegistry::QMPendingHardwareCleanupRegistry(CreationKey, Options options)
    : notificationCenter_(options.notificationCenter ? std::move(options.notificationCenter)
                                                     : QMNotificationCenter::defaultCenter()),
      scheduler_(std::move(options.scheduler)), retryQueue_(makeRetryQueue()) {}

bool QMPendingHardwareCleanupRegistry::onRetryQueue() const {
    return !QMThreadAffinityIsMainThread() && retryQueue_.isCurrent();
}

bool QMPendingHardwareCleanupRegistry::emptyLocked() const {
    return attemptsInFlight_.load() == 0 && reservations_.load() == 0 && lists_.empty();
}

bool QMPendingHardwareCleanupRegistry::isEmpty() const {
    std::lock_guard lock(stateMutex_);
    return emptyLocked();
}

std::size_t QMPendingHardwareCleanupRegistry::retainedOwnerCount() const {
    std::lock_guard lock(stateMutex_);
    return lists_.size();
}

void QMPendingHardwareCleanupRegistry::runCleanups(Lists& owners) const {
    Lists pending;
    for (auto& device : owners.deckLinkCaptureDevices) {
        if (!guardedCleanup("DeckLink capture/output cleanup retry",
                            [&] { return device->retryHardwareCleanup(); })) {
            pending.deckLinkCaptureDevices.push_back(std::move(device));
        }
    }
    for (auto& device : owners.retiredDeckLinkCaptureDevices) {
        if (!guardedCleanup("retired DeckLink capture cleanup",
                            [&] { return device->finalizeRetiredCaptureCleanup(); })) {
            pending.retiredDeckLinkCaptureDevices.push_back(std::move(device));
        }
    }
    for (auto& device : owners.retiredCaptureOwners) {
        if (!guardedCleanup("capture cleanup retry",
                            [&] { return device->finalizeRetiredCaptureCleanup(); })) {
            pending.retiredCaptureOwners.push_back(std::move(device));
        }
    }
    // Owners whose cleanup succeeded are released here, on the retry queue.
    owners = std::move(pending);
}

bool QMPendingHardwareCleanupRegistry::retryWithAdmissionHeld(std::uint32_t ownReservations) {
    const bool onQueue = onRetryQueue();
    std::lock_guard attempt(attemptMutex_);
    if (onQueue) {
        ++attemptsInFlight_;
    }
    Lists owners;
    if (onQueue) {
        std::lock_guard state(stateMutex_);
        owners = std::exchange(lists_, Lists{});
    }
    runCleanups(owners);
    bool clean = false;
    {
        std::lock_guard state(stateMutex_);
        for (auto& device : owners.deckLinkCaptureDevices) {
            appendOnce(lists_.deckLinkCaptureDevices, std::move(device));
        }
        for (auto& device : owners.retiredDeckLinkCaptureDevices) {
            appendOnce(lists_.retiredDeckLinkCaptureDevices, std::move(device));
        }
        for (auto& device : owners.retiredCaptureOwners) {
            appendOnce(lists_.retiredCaptureOwners, std::move(device));
        }
        clean = lists_.empty() && reservations_.load() == ownReservations;
    }
    if (onQueue) {
        --attemptsInFlight_;
    }
    if (!clean && !onQueue) {
        retryAsync();
    }
    return clean;
}

bool QMPendingHardwareCleanupRegistry::retry() {
    if (onRetryQueue()) {
        std::lock_guard admission(admissionMutex_);
        return retryWithAdmissionHeld(0);
    }
    std::unique_lock admission(admissionMutex_, std::try_to_lock);
    if (!admission.owns_lock()) {
        retryAsync();
        return false;
    }
    return retryWithAdmissionHeld(0);
}

void QMPendingHardwareCleanupRegistry::retryAsync() {
    if (retryScheduled_.exchange(true)) {
        return; // one queued pass at a time
    }
    const std::uint64_t generation = workGeneration_.load();
    if (backoffGeneration_.exchange(generation) != generation) {
        backoffAttempt_.store(0);
    }
    retryQueue_.async([self = shared_from_this(), generation] { self->asyncPass(generation); });
}

void QMPendingHardwareCleanupRegistry::asyncPass(std::uint64_t generation) {
    const bool clean = retry();
    retryScheduled_.store(false);
    const std::uint64_t now = workGeneration_.load();
    if (now != generation) {
        retryAsync(); // new work arrived during the pass: a new backoff series
        return;
    }
    if (clean) {
        if (!isEmpty()) {
            return;
        }
        backoffAttempt_.store(0);
        QMDispatchQueue::main().async([self = shared_from_this()] {
            if (self->isEmpty()) {
                self->notificationCenter_->post(QMBridgeNotification::hardwareCleanupDidFinish);
            }
        });
        return;
    }
    const std::uint32_t attempt = ++backoffAttempt_;
    if (attempt <= kDelayedRetries) {
        const auto delay = kFirstRetryDelay * (1u << (attempt - 1));
        auto work = [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->retryAsync();
            }
        };
        if (scheduler_) {
            scheduler_(delay, std::move(work));
        } else {
            retryQueue_.asyncAfter(QMUptimeNanoseconds() +
                                       static_cast<std::uint64_t>(std::chrono::nanoseconds(delay).count()),
                                   std::move(work));
        }
    } else if (attempt == kDelayedRetries + 1) {
        std::fprintf(stderr, "[Bridge] hardware cleanup still pending after bounded retries\n");
    }
}

void QMPendingHardwareCleanupRegistry::reserve() {
    ++reservations_;
    ++workGeneration_;
}

void QMPendingHardwareCleanupRegistry::finishRegistration() {
    --reservations_;
    notifyProgress();
    retryAsync();
}

void QMPendingHardwareCleanupRegistry::notifyProgress() {
    {
        std::lock_guard lock(progressMutex_);
        ++progressSequence_;
    }
    progressCondition_.notify_all();
}

std::uint64_t QMPendingHardwareCleanupRegistry::progressSequence() const {
    std::lock_guard lock(progressMutex_);
    return progressSequence_;
}

std::uint64_t QMPendingHardwareCleanupRegistry::waitForProgress(std::uint64_t seen,
                                                                std::chrono::nanoseconds timeout) const {
    std::unique_lock lock(progressMutex_);
    progressCondition_.wait_for(lock, timeout, [&] { return progressSequence_ != seen; });
    return progressSequence_;
}

template <typename Owner>
void QMPendingHardwareCleanupRegistry::storeOnRetryQueue(Owner owner, std::vector<Owner> Lists::*list,
                                                         std::function<bool(const Owner&)> keep) {
    if (!owner) {
        return;
    }
    reserve();
    retryQueue_.async(
        [self = shared_from_this(), owner = std::move(owner), list, keep = std::move(keep)]() mutable {
            {
                std::lock_guard admission(self->admissionMutex_);
                if (!keep || keep(owner)) {
                    std::lock_guard state(self->stateMutex_);
                    auto& kept = self->lists_.*list;
                    if (std::find(kept.begin(), kept.end(), owner) == kept.end()) {
                        kept.push_back(std::move(owner));
                        ++self->workGeneration_;
                    }
                }
            }
            // The owner is listed before its reservation goes, so the registry never looks empty between.
            self->finishRegistration();
        });
}

void QMPendingHardwareCleanupRegistry::storePendingDeckLinkCaptureDevice(com_ptr<QMCaptureDevice> device) {
    storeOnRetryQueue<com_ptr<QMCaptureDevice>>(
        std::move(device), &Lists::deckLinkCaptureDevices, [](const com_ptr<QMCaptureDevice>& pending) {
            if (!pending->isHardwareCleanupPending()) {
                return false;
            }
            std::fprintf(stderr, "[Bridge] DeckLink capture/output cleanup pending — exact owner retained\n");
            return true;
        });
}

void QMPendingHardwareCleanupRegistry::storeScheduledRetiredDeckLinkCaptureDevice(
    com_ptr<QMCaptureDevice> device) {
    storeOnRetryQueue<com_ptr<QMCaptureDevice>>(std::move(device), &Lists::retiredDeckLinkCaptureDevices, {});
}

void QMPendingHardwareCleanupRegistry::storeRetiredCaptureOwner(
    std::shared_ptr<QMBridgeCaptureOwner> device) {
    storeOnRetryQueue<std::shared_ptr<QMBridgeCaptureOwner>>(std::move(device), &Lists::retiredCaptureOwners,
                                                             {});
}

void QMPendingHardwareCleanupRegistry::scheduleRetiredDeviceInstanceOwners(
    std::shared_ptr<QMBridgeDeviceInstanceStorage> storage) {
    if (!storage) {
        return;
    }
    if (auto owner = storage->loadCaptureOwner()) {
        owner->requestCaptureStartupCancellation();
    }
    reserve();
    retryQueue_.async([self = shared_from_this(), storage = std::move(storage)] {
        if (storage->isRetired()) {
            // Each store reserves before this reservation goes, so the registry never looks empty between.
            self->storeScheduledRetiredDeckLinkCaptureDevice(storage->detachDeckLinkOwner());
            self->storeRetiredCaptureOwner(storage->detachCaptureOwner());
        }
        self->finishRegistration();
    });
}
