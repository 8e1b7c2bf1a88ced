// The runner of one video input connection change: the runtime's connector setting is written, the
// audio input prepared and the connector read back, and only a read-back that is exact and still
// current is published. Newer requests reach the running runner through the profile store.
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

namespace {

constexpr std::int32_t kStatusInputConnectionChanged = 1;
constexpr std::int32_t kErrorAnalogAudioUnavailable = 14;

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
        captureFormat_.fieldDominance = bmdUnknownFieldDominance;
        captureFormat_.writerPictureStructureHint = -1;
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
    const auto latest = [&](Mutation& answer) {
        return profileStore_.latestActiveVideoInputConnectionMutationIfSameProfile(mutation.token, runnerID,
                                                                                   answer);
    };
    const auto adopt = [&](const Mutation& state) {
        mutation = state;
        runnerID = state.sdkRunnerID;
    };
    const auto abandon = [&] { profileStore_.abandonActiveVideoInputConnectionSDKRunnerIfOwned(runnerID); };
    const auto disabling = [&] { return fullDisableRequested_.load(std::memory_order_acquire); };
    // Answers true when the loop goes on with adopted newer state.
    const auto failureStep = [&] {
        if (profileStore_.failActiveVideoInputConnectionMutationIfCurrent(mutation.token, runnerID)) {
            return false;
        }
        Mutation state;
        if (latest(state)) {
            adopt(state);
            retry = true;
            return true;
        }
        abandon();
        return false;
    };
    // Newer state after a failed step: adopted for a retry (true), else the failure step decides.
    const auto retryWithNewerOrFail = [&] {
        Mutation state;
        if (latest(state) && newerThan(state, mutation)) {
            adopt(state);
            retry = true;
            return true;
        }
        return failureStep();
    };
    // The check between steps: false ends the runner; superseding state restarts the pass.
    enum class Check { goOn, restart, end };
    const auto checkLatest = [&](bool failWhenNone) {
        Mutation state;
        if (!latest(state)) {
            if (failWhenNone) {
                return failureStep() ? Check::restart : Check::end;
            }
            abandon();
            return Check::end;
        }
        if (superseding(state, mutation)) {
            adopt(state);
            retry = true;
            return Check::restart;
        }
        if (newerThan(state, mutation)) {
            adopt(state);
        }
        return Check::goOn;
    };
    try {
        for (;;) {
            Mutation state;
            if (!latest(state)) {
                abandon();
                return;
            }
            adopt(state);
            if (!retry && mutation.requestedConnection == previous) {
                bool announce = false;
                if (profileStore_.completeActiveVideoInputConnectionMutationIfCurrent(mutation.token,
                                                                                      runnerID, announce)) {
                    return;
                }
                continue;
            }
            retry = false;
            if (disabling()) {
                abandon();
                return;
            }
            com_ptr<IDeckLinkConfiguration> configuration;
            {
                std::lock_guard lifecycle(captureLifecycleMutex_);
                configuration = configuration_;
            }
            if (!configuration) {
                if (failureStep()) {
                    continue;
                }
                return;
            }
            if (!profileStore_.isActiveVideoInputConnectionMutationCurrent(mutation.token)) {
                continue;
            }
            if (configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, mutation.requestedConnection) !=
                S_OK) {
                if (retryWithNewerOrFail()) {
                    continue;
                }
                return;
            }
            if (const Check check = checkLatest(false); check != Check::goOn) {
                if (check == Check::restart) {
                    continue;
                }
                return;
            }
            if (disabling()) {
                abandon();
                return;
            }
            const auto receipt = profileStore_.snapshotWithMutationToken();
            bool embeddedStoodIn = false;
            bool prepared = false;
            const bool analogPreferred = analogAudioInputPreferred_.load(std::memory_order_acquire);
            if (analogPreferred) {
                const std::int64_t analog = QMDeckLinkPreferredAnalogAudioInputConnection(receipt.snapshot);
                prepared = analog != 0 && prepareEmbeddedAudioInput(receipt, analog);
                if (!prepared) {
                    embeddedStoodIn = true;
                    prepared = prepareEmbeddedAudioInput(receipt, bmdAudioConnectionEmbedded);
                }
            } else {
                prepared = prepareEmbeddedAudioInput(receipt, bmdAudioConnectionEmbedded);
            }
            if (!prepared) {
                qmDeckLinkLog(QMDeckLinkLogLevel::error,
                              "[QMDeckLink] audio input selection/read-back failed");
                if (failureStep()) {
                    continue;
                }
                return;
            }
            if (const Check check = checkLatest(false); check != Check::goOn) {
                if (check == Check::restart) {
                    continue;
                }
                return;
            }
            if (disabling()) {
                abandon();
                return;
            }
            std::int64_t verified = 0;
            if (configuration->GetInt(bmdDeckLinkConfigVideoInputConnection, &verified) != S_OK) {
                qmDeckLinkLog(QMDeckLinkLogLevel::error,
                              "[QMDeckLink] input connection SetInt succeeded but read-back failed");
                if (retryWithNewerOrFail()) {
                    continue;
                }
                return;
            }
            if (const Check check = checkLatest(true); check != Check::goOn) {
                if (check == Check::restart) {
                    continue;
                }
                return;
            }
            QMDeckLinkProfileSnapshot snapshot = profileStore_.snapshot();
            snapshot.activeInputConnection = verified;
            if (verified == mutation.requestedConnection &&
                QMDeckLinkActiveVideoInputConnectionIsExact(snapshot)) {
                bool announce = false;
                if (profileStore_.publishActiveVideoInputConnectionIfCurrent(verified, mutation.token) &&
                    profileStore_.completeActiveVideoInputConnectionMutationIfCurrent(mutation.token,
                                                                                      runnerID, announce)) {
                    if (getDeviceIOState() == QMDeviceIOState::running) {
                        profileStore_.publishCaptureAnalogAudioInputEffectiveForRunningSession(
                            analogPreferred && !embeddedStoodIn);
                        if (embeddedStoodIn) {
                            notifyError(kErrorAnalogAudioUnavailable, false);
                        }
                    }
                    if (notifyOnChange && announce && verified != previous) {
                        notifyVerifiedVideoInputConnection(verified);
                        notifyStatus(kStatusInputConnectionChanged, false);
                    }
                    return;
                }
                if (!latest(state)) {
                    abandon();
                    return;
                }
                retry = !(state.token.epoch == mutation.token.epoch && state.requestedConnection == verified);
                adopt(state);
                continue;
            }
            qmDeckLinkLog(
                QMDeckLinkLogLevel::error,
                "[QMDeckLink] input connection read-back is not exact requested=0x%llx verified=0x%llx "
                "mask=0x%llx",
                static_cast<unsigned long long>(mutation.requestedConnection),
                static_cast<unsigned long long>(verified),
                static_cast<unsigned long long>(snapshot.supportedInputConnections));
            if (retryWithNewerOrFail()) {
                continue;
            }
            return;
        }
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
