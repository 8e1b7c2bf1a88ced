// The capture device's input diagnostics: its notes on input bring-up and the guarded SDK reading.

#include "Diagnostics/QMDeckLinkInputSDKReading.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMThreadKit/QMThreadAffinity.h>

namespace {

bool sameToken(const QMDeckLinkProfileStateStore::MutationToken& a,
               const QMDeckLinkProfileStateStore::MutationToken& b) {
    return a.sequence == b.sequence && a.epoch == b.epoch && a.requestGeneration == b.requestGeneration;
}

} // namespace

QMDeckLinkInputLifecycleReading QMCaptureDevice::readInputLifecycle() const {
    return {lifecycleGeneration_.load(std::memory_order_acquire),
            lifecycleChangesInFlight_.load(std::memory_order_acquire),
            acceptInputCallbacks_.load(std::memory_order_acquire)};
}

void QMCaptureDevice::noteInputFormatDiagnostic(std::string_view stage, HRESULT result,
                                                std::uint32_t displayMode, std::uint32_t pixelFormat) {
    inputDiagnostics_.noteInputFormatDiagnostic(stage, result, displayMode, pixelFormat, getDeviceID(),
                                                readInputLifecycle());
}

void QMCaptureDevice::noteFirstColdCaptureDiagnostic(std::string_view phase,
                                                     bool exactConnectorRequestPending, bool cancelled,
                                                     bool restoreProven) {
    inputDiagnostics_.noteFirstColdCaptureDiagnostic(phase, exactConnectorRequestPending, cancelled,
                                                     restoreProven);
}

void QMCaptureDevice::noteFirstColdConnectorRequest(
    QMFirstColdConnectorPhase phase,
    const QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation& mutation) {
    if (phase == QMFirstColdConnectorPhase::none) {
        return;
    }
    inputDiagnostics_.noteFirstColdConnectorRequest(
        phase, mutation, profileStore_.activeVideoInputConnectionRequestStatus(mutation));
}

void QMCaptureDevice::noteFirstColdConnectorSDKResult(const QMDeckLinkProfileStateStore::MutationToken& token,
                                                      bool set, HRESULT result, std::int64_t readBack) {
    inputDiagnostics_.noteFirstColdConnectorSDKResult(token, set, result, readBack);
}

void QMCaptureDevice::noteFirstColdConnectorSettled(const QMDeckLinkProfileStateStore::MutationToken& token,
                                                    std::int64_t readBack) {
    inputDiagnostics_.noteFirstColdConnectorSettled(token, readBack);
}

QMDiagnosticDictionary QMCaptureDevice::deckLinkInputFormatDiagnostic() const {
    QMDeckLinkInputDiagnosticDeviceFacts facts;
    facts.deviceID = getDeviceID();
    {
        std::lock_guard lock(captureLifecycleMutex_);
        facts.runtimeAPIVersion = runtimeAPIVersion_;
        facts.inputInterfaceGeneration = static_cast<std::uint32_t>(inputGeneration_);
    }
    facts.configurationSDKOperationsInFlight =
        configurationSDKOperationsInFlight_.load(std::memory_order_acquire);
    facts.programOutSourceAuthorityHeld = programOutSourceAuthorityHeld();
    facts.programOutSourceAuthorityEpoch = programOutSourceAuthorityEpoch();
    facts.hdmiStartupRecoveryGeneration = hdmiStartupRecoveryGeneration_->load(std::memory_order_acquire);
    facts.readLifecycle = [this] { return readInputLifecycle(); };
    return inputDiagnostics_.inputFormatDiagnostic(facts);
}

QMDeckLinkInputFrameSequenceSnapshot QMCaptureDevice::inputFrameSequenceSnapshot() const {
    return inputDiagnostics_.inputFrameSequenceSnapshot([this] { return readInputLifecycle(); });
}

QMDiagnosticDictionary QMCaptureDevice::deckLinkInputSDKDiagnostic() {
    if (QMThreadAffinityIsMainThread()) {
        return QMDeckLinkInputSDKDiagnosticRefusal("main_thread_forbidden");
    }
    QMThreadAffinityAssertOffMain("DeckLink.inputSDKDiagnostic", __LINE__);
    const SDKOperationAdmission admission = admitConfigurationSDKOperation();
    if (!admission) {
        return QMDeckLinkInputSDKDiagnosticRefusal("configuration_admission_closed");
    }
    const QMDeckLinkProfileStateStore::MutationToken token = profileStore_.mutationToken();
    const std::uint64_t generation = lifecycleGeneration_.load(std::memory_order_acquire);
    const auto stillCurrent = [&] {
        return !physicallyLost_.load(std::memory_order_acquire) &&
               !fullDisableRequested_.load(std::memory_order_acquire) &&
               lifecycleGeneration_.load(std::memory_order_acquire) == generation &&
               lifecycleChangesInFlight_.load(std::memory_order_acquire) == 0 &&
               sameToken(profileStore_.mutationToken(), token) &&
               profileStore_.isProfileTransitionCurrent(token) && profileStore_.snapshot().available;
    };
    if (!stillCurrent()) {
        return QMDeckLinkInputSDKDiagnosticRefusal("capture_transition_in_flight");
    }
    com_ptr<IDeckLinkConfiguration> configuration;
    com_ptr<IDeckLink> deckLink;
    {
        std::lock_guard lock(captureLifecycleMutex_);
        configuration = configuration_;
        deckLink = deckLink_;
    }
    com_ptr<IDeckLinkStatus> status;
    if (deckLink) {
        deckLink.query(IID_IDeckLinkStatus, status);
    }
    return QMDeckLinkReadInputSDKDiagnostic(configuration.get(), status.get(), stillCurrent);
}
