// The runtime's unasked-for changes on a capture device: preferences, status and profile callbacks, and
// the transition worker every such change funnels into.
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// Counts one runtime callback for its whole run (capture cleanup stays pending meanwhile).
class CallbackInFlight {
public:
    explicit CallbackInFlight(std::atomic<std::uint32_t>& count) : count_(count) { count_.fetch_add(1); }
    ~CallbackInFlight() { count_.fetch_sub(1); }
    CallbackInFlight(const CallbackInFlight&) = delete;
    CallbackInFlight& operator=(const CallbackInFlight&) = delete;

private:
    std::atomic<std::uint32_t>& count_;
};

constexpr std::chrono::milliseconds kConfigurationDrainLimit{2000};

} // namespace

std::shared_ptr<void> QMCaptureDevice::makeLifecycleChange(bool closeInputCallbacks) {
    {
        std::lock_guard lock(stateMutex_);
        lifecycleChangesInFlight_.fetch_add(1);
        lifecycleGeneration_.fetch_add(1);
        if (closeInputCallbacks) {
            acceptInputCallbacks_.store(false);
        }
    }
    // The holders (a callback, a pending request, the worker) keep the device alive while they hold it.
    return std::shared_ptr<void>(this, [](QMCaptureDevice* device) { device->endLifecycleChange(); });
}

bool QMCaptureDevice::runtimeCallbacksClosed() const {
    return physicallyLost_.load(std::memory_order_acquire) ||
           fullDisableRequested_.load(std::memory_order_acquire);
}

void QMCaptureDevice::notifyVideoInputConnectionRequestWaiters() {
    { std::lock_guard requests(inputConnectionRequestMutex_); }
    inputConnectionRequestChanged_.notify_all();
}

void QMCaptureDevice::retireHDMIStartupRecovery() {
    hdmiStartupRecoveryGeneration_->fetch_add(1);
}

void QMCaptureDevice::beginProgramOutTargetProfileTransition() {
    // No program-out target runtime gate exists on this device yet: only the store is made unavailable.
    profileStore_.markUnavailable();
    notifyVideoInputConnectionRequestWaiters();
}

HRESULT QMCaptureDevice::Notify(BMDNotifications topic, std::uint64_t param1, std::uint64_t) {
    CallbackInFlight inFlight(deckLinkCallbacksInFlight_);
    if (runtimeCallbacksClosed()) {
        return S_OK;
    }
    if (topic == bmdPreferencesChanged) {
        std::shared_ptr<void> change;
        QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim claim;
        {
            std::lock_guard lock(stateMutex_);
            lifecycleChangesInFlight_.fetch_add(1);
            lifecycleGeneration_.fetch_add(1);
            acceptInputCallbacks_.store(false);
            claim = profileStore_.beginInputConfigurationRefresh();
        }
        change = std::shared_ptr<void>(this, [](QMCaptureDevice* device) { device->endLifecycleChange(); });
        notifyVideoInputConnectionRequestWaiters();
        enterProgramOutSourceAuthorityHold(true, "bmdPreferencesChanged input configuration refresh", 0);
        if (claim.active()) {
            scheduleCaptureStopForInputTransition(claim.token, claim, std::move(change));
        }
        return S_OK;
    }
    if (topic == bmdStatusChanged) {
        const auto status = static_cast<BMDDeckLinkStatusID>(param1);
        if (status == bmdDeckLinkStatusDetectedVideoInputColorspace ||
            status == bmdDeckLinkStatusDetectedSDRHDR) {
            detectedColorSignalRevision_.fetch_add(1);
        } else if (status == bmdDeckLinkStatusReferenceSignalLocked ||
                   status == bmdDeckLinkStatusReferenceSignalMode) {
            scheduleReferenceStatusRead();
        }
    }
    return S_OK;
}

std::shared_ptr<void> QMCaptureDevice::beginProfileCallbackChange() {
    retireHDMIStartupRecovery();
    profileChangeCount_.fetch_add(1);
    return makeLifecycleChange(true);
}

HRESULT QMCaptureDevice::ProfileChanging(IDeckLinkProfile* profileToBeActivated, bool) {
    CallbackInFlight inFlight(deckLinkCallbacksInFlight_);
    if (runtimeCallbacksClosed()) {
        return S_OK;
    }
    const std::shared_ptr<void> change = beginProfileCallbackChange();
    beginProgramOutTargetProfileTransition();
    scheduleCaptureStopForInputTransition(std::nullopt, std::nullopt, nullptr);
    // Program output on this device (disable, empty target) and the profile-changed status are posted
    // here once the device has them.
    return profileToBeActivated == nullptr ? E_FAIL : S_OK;
}

HRESULT QMCaptureDevice::ProfileActivated(IDeckLinkProfile*) {
    CallbackInFlight inFlight(deckLinkCallbacksInFlight_);
    if (runtimeCallbacksClosed()) {
        return S_OK;
    }
    const std::shared_ptr<void> change = beginProfileCallbackChange();
    try {
        scheduleCaptureStopForInputTransition(profileStore_.mutationToken(), std::nullopt, nullptr);
    } catch (...) {
        QMSDKLogException("DeckLink.FirstCold.ProfileRecovery", "activation worker admission failed");
        return E_FAIL;
    }
    return S_OK;
}

void QMCaptureDevice::scheduleCaptureStopForInputTransition(
    std::optional<QMDeckLinkProfileStateStore::MutationToken> token,
    std::optional<QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim> claim,
    std::shared_ptr<void> lifecycleChange) {
    if (claim) {
        token = claim->token;
    }
    if (token) {
        std::lock_guard lock(pendingProfileRefreshMutex_);
        pendingProfileRefresh_ = PendingProfileRefreshRequest{*token, claim, std::move(lifecycleChange)};
    }
    acceptInputCallbacks_.store(false);
    if ((captureTransitionWorkerSlot_.admit(true) & QMLatestOnlyWorkerSlot<bool>::kStartWorker) == 0) {
        return; // the running worker makes one more pass
    }
    AddRef(); // the worker keeps the device alive for its whole run
    QMDispatchQueue::global(QMQoSClass::userInitiated).async([this] {
        runCaptureTransitionWorker();
        Release();
    });
}

void QMCaptureDevice::runCaptureTransitionWorker() {
    do {
        runCaptureTransitionPass();
    } while ((captureTransitionWorkerSlot_.complete() & QMLatestOnlyWorkerSlot<bool>::kRunAgain) != 0);
    { std::lock_guard idle(workerIdleMutex_); }
    workerIdle_.notify_all();
}

void QMCaptureDevice::waitForCaptureTransitionWorkerIdle() {
    std::unique_lock idle(workerIdleMutex_);
    workerIdle_.wait(idle, [&] { return !captureTransitionWorkerSlot_.running(); });
}

bool QMCaptureDevice::waitForDeckLinkConfigurationSDKOperationsToDrain(std::chrono::milliseconds limit) {
    std::unique_lock drain(sdkOperationDrainMutex_);
    const bool drained = sdkOperationDrained_.wait_for(drain, limit, [&] {
        return configurationSDKOperationsInFlight_.load() == 0 || fullDisableRequested_.load() ||
               physicallyLost_.load();
    });
    // A full disable ends the wait at once and never counts as drained.
    return drained && configurationSDKOperationsInFlight_.load() == 0 && !fullDisableRequested_.load();
}

void QMCaptureDevice::runCaptureTransitionPass() {
    std::optional<PendingProfileRefreshRequest> request;
    {
        std::lock_guard lock(pendingProfileRefreshMutex_);
        request = std::exchange(pendingProfileRefresh_, std::nullopt);
    }
    std::shared_ptr<void> passChange;
    bool stopAttempted = false;
    bool stopped = false;
    try {
        if (request && !request->lifecycleChange) {
            request->lifecycleChange = makeLifecycleChange(true);
        } else if (!request) {
            passChange = makeLifecycleChange(false);
        }
        if (request && !waitForDeckLinkConfigurationSDKOperationsToDrain(kConfigurationDrainLimit)) {
            throw std::runtime_error("configuration SDK operation drain timed out");
        }
        enterProgramOutSourceAuthorityHold(true, "capture input transition worker", 0);
        stopAttempted = true;
        std::lock_guard lifecycle(captureLifecycleMutex_);
        stopped = stopCaptureStreamsLocked();
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.CaptureTransitionStopWorker", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.CaptureTransitionStopWorker", "unknown C++ exception");
    }

    const bool disabling = fullDisableRequested_.load(std::memory_order_acquire);
    bool updated = false;
    bool retry = false;
    bool failRefresh = false;
    if (request && !disabling && stopped) {
        updated = updateIfProfileTransitionCurrent(request->token, request->claim);
    } else if (request && !disabling) {
        if (stopAttempted) {
            // A stop that ran and failed is not retried at once (it would spin): a refresh fails, a profile
            // transition is dropped and the store stays unavailable until a later transition publishes.
            failRefresh = request->claim.has_value();
        } else {
            std::lock_guard lock(pendingProfileRefreshMutex_);
            if (!pendingProfileRefresh_) {
                retry = true;
            } else if (request->claim) {
                failRefresh = true;
            }
        }
    }

    bool settled = false;
    std::int64_t settledConnection = 0;
    if (request && request->claim && !retry) {
        if (updated) {
            using Settlement = QMDeckLinkProfileStateStore::RefreshSettlement;
            // Each connection change the refresh hands over runs before the refresh can settle.
            InputConnectionMutation mutation;
            Settlement settlement = profileStore_.settleOrClaimInputConfigurationRefresh(
                *request->claim, mutation, &settledConnection);
            while (settlement == Settlement::mutationClaimed) {
                runVideoInputConnectionMutation(std::exchange(mutation, {}), false);
                settlement = profileStore_.settleOrClaimInputConfigurationRefresh(*request->claim, mutation,
                                                                                  &settledConnection);
            }
            settled = settlement == Settlement::settled;
        }
        failRefresh = failRefresh || !settled;
        if (failRefresh) {
            profileStore_.failInputConfigurationRefreshIfCurrent(*request->claim);
        }
    }

    if ((!request || !request->claim) && stopped && !(request && !updated)) {
        // A connection request that waited for the stop runs now.
        InputConnectionMutation mutation;
        if (profileStore_.claimPendingActiveVideoInputConnectionMutation(mutation)) {
            runVideoInputConnectionMutation(mutation, true);
        }
    }

    if (retry) {
        {
            std::lock_guard lock(pendingProfileRefreshMutex_);
            if (!pendingProfileRefresh_) {
                pendingProfileRefresh_ = std::move(request);
            }
        }
        captureTransitionWorkerSlot_.admit(true);
    }
    request.reset();
    passChange.reset();
    notifyVideoInputConnectionRequestWaiters();
    if (settled) {
        notifyInputConfigurationSettled(settledConnection);
        notifyStatus(QMDeviceStatus::inputConfigurationSettled, false);
        qmDeckLinkLog(
            QMDeckLinkLogLevel::standard, "[QMDeckLink] dev id=%lld input configuration settled 0x%llx",
            static_cast<long long>(getDeviceID()), static_cast<unsigned long long>(settledConnection));
    }
}
