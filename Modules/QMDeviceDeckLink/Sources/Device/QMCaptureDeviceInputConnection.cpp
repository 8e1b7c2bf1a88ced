// The runner of one video input connection change: the runtime's connector setting is written, the
// audio input prepared and the connector read back, and only a read-back that is exact and still
// current is published. Newer requests reach the running runner through the profile store.
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

namespace {


using Mutation = QMCaptureDevice::InputConnectionMutation;

bool newerThan(const Mutation& latest, const Mutation& runner) {
    return latest.token.epoch != runner.token.epoch ||
           latest.token.requestGeneration != runner.token.requestGeneration;
}

bool superseding(const Mutation& latest, const Mutation& runner) {
    return latest.token.epoch != runner.token.epoch ||
           (latest.token.requestGeneration != runner.token.requestGeneration &&
            latest.requestedConnection != runner.requestedConnection);
}

} // namespace

bool QMCaptureDevice::stopCaptureStreamsLocked() {
    captureStreamsStopRequested_.store(true, std::memory_order_release);
    acceptInputCallbacks_.store(false, std::memory_order_release);
    retireCaptureAudioPublication();
    std::shared_ptr<QMCaptureTakeControl> control;
    {
        std::lock_guard writer(writerMutex_);
        control = takeControl_;
    }
    if (control) {
        control->stopRecording(true);
        control->joinBufferedTakeFinalizationForTeardown();
    }
    disableInputsLocked();
    const bool stopped = !videoInputEnabled_ && !audioInputEnabled_;
    if (stopped) {
        std::lock_guard writer(writerMutex_);
        CaptureFormat format = captureFormat_;
        format.fieldDominance = bmdUnknownFieldDominance;
        format.writerPictureStructureHint = -1;
        publishCaptureFormatLocked(format, displayModeSignalReceipt_);
    }
    setState(stopped ? QMDeviceIOState::idle : QMDeviceIOState::error, true);
    return stopped;
}

void QMCaptureDevice::setInputConfigurationSettledListener(InputConnectionListener listener) {
    std::lock_guard lock(inputConnectionListenerMutex_);
    inputConfigurationSettledListener_ = std::move(listener);
}

void QMCaptureDevice::setVerifiedInputConnectionListener(InputConnectionListener listener) {
    std::lock_guard lock(inputConnectionListenerMutex_);
    verifiedInputConnectionListener_ = std::move(listener);
}

void QMCaptureDevice::notifyInputConfigurationSettled(std::int64_t connection) {
    InputConnectionListener listener;
    {
        std::lock_guard lock(inputConnectionListenerMutex_);
        listener = inputConfigurationSettledListener_;
    }
    if (listener) {
        listener(*this, connection);
    }
}

void QMCaptureDevice::notifyVerifiedVideoInputConnection(std::int64_t connection) {
    InputConnectionListener listener;
    {
        std::lock_guard lock(inputConnectionListenerMutex_);
        listener = verifiedInputConnectionListener_;
    }
    if (listener) {
        listener(*this, connection);
    }
}

bool QMCaptureDevice::prepareEmbeddedAudioInput(
    const QMDeckLinkProfileStateStore::SnapshotMutationReceipt& receipt, std::int64_t audioConnection) {
    com_ptr<IDeckLinkConfiguration> configuration;
    {
        std::lock_guard lifecycle(captureLifecycleMutex_);
        configuration = configuration_;
    }
    if (!configuration || !receipt.snapshot.available || physicallyLost_.load(std::memory_order_acquire) ||
        configuration->SetInt(bmdDeckLinkConfigAudioInputConnection, audioConnection) != S_OK) {
        return false;
    }
    std::int64_t selected = 0;
    return configuration->GetInt(bmdDeckLinkConfigAudioInputConnection, &selected) == S_OK &&
           selected == audioConnection;
}

void QMCaptureDevice::runVideoInputConnectionMutation(InputConnectionMutation mutation, bool notifyOnChange) {
    if (!mutation.ownsSDKRunner) {
        return;
    }
    const std::int64_t previous = mutation.previousConnection;
    struct WaitersNotice {
        QMCaptureDevice& device;
        ~WaitersNotice() { device.notifyVideoInputConnectionRequestWaiters(); }
    } notice{*this};
    std::uint64_t runnerID = mutation.sdkRunnerID;
    const SDKOperationAdmission admission = admitConfigurationSDKOperation();
    if (!admission) {
        profileStore_.abandonActiveVideoInputConnectionSDKRunnerIfOwned(runnerID);
        return;
    }
    bool retry = false;
    // What a step leaves the runner with: the next step, a new pass with adopted state, or its end.
    enum class Step { goOn, restart, end };
    const auto latest = [&](Mutation& answer) {
        return profileStore_.latestActiveVideoInputConnectionMutationIfSameProfile(mutation.token, runnerID,
                                                                                   answer);
    };
    const auto adopt = [&](const Mutation& state) {
        mutation = state;
        runnerID = state.sdkRunnerID;
    };
    const auto adoptForRetry = [&](const Mutation& state) {
        adopt(state);
        retry = true;
        return Step::restart;
    };
    const auto abandon = [&] {
        profileStore_.abandonActiveVideoInputConnectionSDKRunnerIfOwned(runnerID);
        return Step::end;
    };
    const auto abandonWhenDisabling = [&] {
        return fullDisableRequested_.load(std::memory_order_acquire) ? abandon() : Step::goOn;
    };
    const auto failureStep = [&] {
        if (profileStore_.failActiveVideoInputConnectionMutationIfCurrent(mutation.token, runnerID)) {
            return Step::end;
        }
        Mutation state;
        return latest(state) ? adoptForRetry(state) : abandon();
    };
    // After a failed step: newer state is adopted for a retry, else the failure step decides.
    const auto retryWithNewerOrFail = [&] {
        Mutation state;
        return latest(state) && newerThan(state, mutation) ? adoptForRetry(state) : failureStep();
    };
    // The check between steps: superseding state restarts the pass, newer state of the same request
    // is adopted, no state at all ends the runner.
    const auto checkLatest = [&](bool failWhenNone) {
        Mutation state;
        if (!latest(state)) {
            return failWhenNone ? failureStep() : abandon();
        }
        if (superseding(state, mutation)) {
            return adoptForRetry(state);
        }
        if (newerThan(state, mutation)) {
            adopt(state);
        }
        return Step::goOn;
    };
    const auto pass = [&]() -> Step {
        Mutation state;
        if (!latest(state)) {
            return abandon();
        }
        adopt(state);
        if (!retry && mutation.requestedConnection == previous) {
            bool announce = false;
            return profileStore_.completeActiveVideoInputConnectionMutationIfCurrent(mutation.token, runnerID,
                                                                                     announce)
                       ? Step::end
                       : Step::restart;
        }
        retry = false;
        if (const Step step = abandonWhenDisabling(); step != Step::goOn) {
            return step;
        }
        com_ptr<IDeckLinkConfiguration> configuration;
        {
            std::lock_guard lifecycle(captureLifecycleMutex_);
            configuration = configuration_;
        }
        if (!configuration) {
            return failureStep();
        }
        if (!profileStore_.isActiveVideoInputConnectionMutationCurrent(mutation.token)) {
            return Step::restart;
        }
        if (configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, mutation.requestedConnection) !=
            S_OK) {
            return retryWithNewerOrFail();
        }
        if (const Step step = checkLatest(false); step != Step::goOn) {
            return step;
        }
        if (const Step step = abandonWhenDisabling(); step != Step::goOn) {
            return step;
        }
        const auto receipt = profileStore_.snapshotWithMutationToken();
        const bool analogPreferred = analogAudioInputPreferred_.load(std::memory_order_acquire);
        const std::int64_t analog =
            analogPreferred ? QMDeckLinkPreferredAnalogAudioInputConnection(receipt.snapshot) : 0;
        bool prepared = analog != 0 && prepareEmbeddedAudioInput(receipt, analog);
        const bool embeddedStoodIn = analogPreferred && !prepared;
        prepared = prepared || prepareEmbeddedAudioInput(receipt, bmdAudioConnectionEmbedded);
        if (!prepared) {
            qmDeckLinkLog(QMDeckLinkLogLevel::error, "[QMDeckLink] audio input selection/read-back failed");
            return failureStep();
        }
        if (const Step step = checkLatest(false); step != Step::goOn) {
            return step;
        }
        if (const Step step = abandonWhenDisabling(); step != Step::goOn) {
            return step;
        }
        std::int64_t verified = 0;
        if (configuration->GetInt(bmdDeckLinkConfigVideoInputConnection, &verified) != S_OK) {
            qmDeckLinkLog(QMDeckLinkLogLevel::error,
                          "[QMDeckLink] input connection SetInt succeeded but read-back failed");
            return retryWithNewerOrFail();
        }
        if (const Step step = checkLatest(true); step != Step::goOn) {
            return step;
        }
        QMDeckLinkProfileSnapshot snapshot = profileStore_.snapshot();
        snapshot.activeInputConnection = verified;
        if (verified != mutation.requestedConnection ||
            !QMDeckLinkActiveVideoInputConnectionIsExact(snapshot)) {
            qmDeckLinkLog(
                QMDeckLinkLogLevel::error,
                "[QMDeckLink] input connection read-back is not exact requested=0x%llx verified=0x%llx "
                "mask=0x%llx",
                static_cast<unsigned long long>(mutation.requestedConnection),
                static_cast<unsigned long long>(verified),
                static_cast<unsigned long long>(snapshot.supportedInputConnections));
            return retryWithNewerOrFail();
        }
        bool announce = false;
        if (!profileStore_.publishActiveVideoInputConnectionIfCurrent(verified, mutation.token) ||
            !profileStore_.completeActiveVideoInputConnectionMutationIfCurrent(mutation.token, runnerID,
                                                                               announce)) {
            if (!latest(state)) {
                return abandon();
            }
            retry = !(state.token.epoch == mutation.token.epoch && state.requestedConnection == verified);
            adopt(state);
            return Step::restart;
        }
        if (getDeviceIOState() == QMDeviceIOState::running) {
            profileStore_.publishCaptureAnalogAudioInputEffectiveForRunningSession(analogPreferred &&
                                                                                   !embeddedStoodIn);
            if (embeddedStoodIn) {
                notifyError(QMDeviceError::analogAudioUnavailable, false);
            }
        }
        if (notifyOnChange && announce && verified != previous) {
            notifyVerifiedVideoInputConnection(verified);
            notifyStatus(QMDeviceStatus::inputConnectionChanged, false);
        }
        return Step::end;
    };
    try {
        while (pass() == Step::restart) {
        }
        return;
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.VideoInputConnectionMutation", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.VideoInputConnectionMutation", "unknown C++ exception");
    }
    Mutation state;
    if (latest(state)) {
        adopt(state);
    }
    profileStore_.failActiveVideoInputConnectionSDKRunnerIfOwned(runnerID);
}
