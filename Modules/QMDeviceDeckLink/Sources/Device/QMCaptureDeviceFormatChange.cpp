// The input format change: the runtime's format detection callback either notes a change that keeps
// the capture as it is, or restarts the input streams in the new format, stopping a running take
// first and tearing the capture down when the restart fails.
#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMDeckLinkConsole.h"
#include "Input/QMDeckLinkCaptureMetadata.h"
#include "Input/QMInputFormatChangeRules.h"
#include "Input/QMWriterCallbackFailureLog.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

namespace {

// Device statuses and errors of the format change (the bridge's codes).
constexpr std::uint8_t kLiveMXFEarlyCloseInputFormatChange = 4;
constexpr std::size_t kDiagnosticStagesKept = 64;
__extension__ using WideInteger = __int128; // rate products compared without overflow

constexpr BMDVideoInputFormatChangedEvents kFormatEventBits =
    bmdVideoInputDisplayModeChanged | bmdVideoInputFieldDominanceChanged | bmdVideoInputColorspaceChanged;

// The capability receipt the profile gives; all 3 (failed) when no valid profile is published.
QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt
capabilitiesOf(const QMDeckLinkProfileSnapshot& snapshot, bool valid) {
    if (!valid) {
        return {};
    }
    return {static_cast<std::uint8_t>(snapshot.colorspaceMetadata),
            static_cast<std::uint8_t>(snapshot.hdrMetadata), static_cast<std::uint8_t>(snapshot.psfDetection),
            snapshot.capture1080pAsPsF};
}

// Reopens the capture gate at the end of a change that closed it but never reached its streams.
class GateRestoreGuard {
public:
    template <typename Reopen> explicit GateRestoreGuard(Reopen reopen) : reopen_(std::move(reopen)) {}
    ~GateRestoreGuard() {
        if (gateClosed && !streamsPausing) {
            try {
                reopen_();
            } catch (const std::exception& exception) {
                QMLogWriterCallbackFailureNoThrow("F01c.formatGate.restore", exception.what());
            } catch (...) {
                QMLogWriterCallbackFailureNoThrow("F01c.formatGate.restore", nullptr);
            }
        }
    }
    GateRestoreGuard(const GateRestoreGuard&) = delete;
    GateRestoreGuard& operator=(const GateRestoreGuard&) = delete;

    bool gateClosed = false;
    bool streamsPausing = false; // also set once the capture was torn down: nothing to reopen

private:
    std::function<void()> reopen_;
};

} // namespace

struct QMCaptureDevice::FormatChangePlan {
    BMDDisplayMode modeCode = bmdModeUnknown;
    bool modeChanged = false;
    std::uint64_t changeGeneration = 0;
    std::uint32_t changesInFlightAfterBegin = 0;
    bool lifecycleChangeBegun = false;
    QMDeckLinkProfileSnapshot snapshot;
    bool profileValid = false;
};

void QMCaptureDevice::setTakeControl(std::shared_ptr<QMCaptureTakeControl> control) {
    std::lock_guard lock(writerMutex_);
    takeControl_ = std::move(control);
}

QMCaptureDevice::RecordingFormatChange QMCaptureDevice::lastRecordingFormatChange() const {
    std::lock_guard lock(writerMutex_);
    return recordingFormatChange_;
}

QMCaptureDevice::CaptureFormat QMCaptureDevice::captureFormat() const {
    std::lock_guard lock(writerMutex_);
    return captureFormat_;
}

void QMCaptureDevice::publishCaptureFormatLocked(const CaptureFormat& format, const QMFrameSignalReceipt& receipt) {
    captureFormat_ = format;
    displayModeSignalReceipt_ = receipt;
    ++signalReceiptGeneration_;
    QMCaptureInputTiming& timing = inputSide_->inputTiming;
    timing.frameDuration = format.frameDuration;
    timing.timeScale = format.timeScale;
    timing.valid = format.timingValid && format.frameDuration >= 1 && format.timeScale >= 1;
    timing.displayModeReceipt = receipt;
    timing.width = format.width;
    timing.height = format.height;
    timing.pixelFormat = format.pixelFormat;
    timing.displayMode = format.displayMode;
    timing.publishedDominance = format.fieldDominance;
    timing.writerPictureStructure = static_cast<std::int32_t>(format.writerPictureStructureHint);
}

QMCaptureDevice::FormatChangeDiagnostics QMCaptureDevice::formatChangeDiagnostics() const {
    std::lock_guard lock(inputDiagnosticsMutex_);
    return formatChangeDiagnostics_;
}

void QMCaptureDevice::noteFormatChangeDiagnostic(const char* stage) {
    std::lock_guard lock(inputDiagnosticsMutex_);
    auto& stages = formatChangeDiagnostics_.stages;
    stages.emplace_back(stage);
    if (stages.size() > kDiagnosticStagesKept) {
        stages.pop_front();
    }
}

void QMCaptureDevice::setFormatChangeDiagnosticValue(const char* key, std::int64_t value) {
    std::lock_guard lock(inputDiagnosticsMutex_);
    formatChangeDiagnostics_.values[key] = value;
}

void QMCaptureDevice::clearLastFormatChange() {
    lastFormatChangeStoppedRecording_.store(false, std::memory_order_release);
    lastFormatChangeWriterOwnershipGeneration_.store(0, std::memory_order_release);
}

HRESULT QMCaptureDevice::VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events,
                                                 IDeckLinkDisplayMode* mode,
                                                 BMDDetectedVideoInputFormatFlags detectedSignalFlags) {
    inputCallbacksInFlight_.fetch_add(1, std::memory_order_acq_rel);
    try {
        runFormatChange(events, mode, detectedSignalFlags);
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.VideoInputFormatChanged", exception.what());
        tearDownAfterFormatChangeException();
    } catch (...) {
        QMSDKLogException("DeckLink.VideoInputFormatChanged", "unknown C++ exception");
        tearDownAfterFormatChangeException();
    }
    inputCallbacksInFlight_.fetch_sub(1, std::memory_order_acq_rel);
    return S_OK;
}

void QMCaptureDevice::runFormatChange(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                      BMDDetectedVideoInputFormatFlags signalFlags) {
    // 1. Ingress.
    std::int64_t callbackCount = 0;
    {
        std::lock_guard lock(inputDiagnosticsMutex_);
        auto& values = formatChangeDiagnostics_.values;
        callbackCount = ++values["formatCallbackCount"];
        values["formatCallbackParsedSequence"] = 0;
        values["formatCallbackEvents"] = 0;
        values["formatCallbackSignalFlags"] = 0;
        values["formatCallbackMode"] = bmdModeUnknown;
        values["callbackIngressEvents"] = events;
        values["callbackIngressSignalFlags"] = signalFlags;
        formatChangeDiagnostics_.latestCallbackEntryStage = "entered";
    }
    qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                  "[QMDeckLink] format callback id=0x%llx events=0x%x signalFlags=0x%x",
                  static_cast<unsigned long long>(getDeviceID()), events, signalFlags);
    FormatChangePlan plan;
    plan.modeCode = mode != nullptr ? mode->GetDisplayMode() : bmdModeUnknown;
    noteFormatChangeDiagnostic("callback_ingress");
    {
        std::lock_guard lock(inputDiagnosticsMutex_);
        auto& values = formatChangeDiagnostics_.values;
        if (values["formatCallbackCount"] == callbackCount) {
            values["formatCallbackMode"] = plan.modeCode;
            values["formatCallbackEvents"] = events;
            values["formatCallbackSignalFlags"] = signalFlags;
            values["formatCallbackParsedSequence"] = callbackCount;
            formatChangeDiagnostics_.latestCallbackEntryStage = "mode_read";
        }
    }

    // 2. Classification.
    BMDPixelFormat detectedPixelFormat = 0;
    {
        std::lock_guard state(stateMutex_);
        std::lock_guard writer(writerMutex_);
        plan.snapshot = profileStore_.snapshot();
        plan.profileValid = plan.snapshot.published() && plan.snapshot.available;
        if ((signalFlags & bmdDetectedVideoInputRGB444) != 0) {
            detectedPixelFormat = bmdFormat8BitBGRA;
        } else if ((signalFlags & bmdDetectedVideoInputYCbCr422) != 0) {
            // An input that already fell back to 8 bits for this very mode stays there.
            const bool fellBack = captureFormat_.pixelFormat == bmdFormat8BitYUV &&
                                  captureFormat_.eightBitFallbackMode == plan.modeCode;
            detectedPixelFormat = fellBack ? bmdFormat8BitYUV : bmdFormat10BitYUV;
        }
        plan.modeChanged = (events & kFormatEventBits) != 0 && mode != nullptr &&
                           plan.modeCode != bmdModeUnknown && plan.modeCode != captureFormat_.displayMode;
        const bool pureObservation =
            !plan.modeChanged && (events & kFormatEventBits) == bmdVideoInputColorspaceChanged &&
            detectedPixelFormat != 0 && detectedPixelFormat == captureFormat_.pixelFormat;
        if (!pureObservation) {
            // Every frame callback from here on finds its lifecycle snapshot stale.
            lifecycleChangesInFlight_.fetch_add(1, std::memory_order_acq_rel);
            lifecycleGeneration_.fetch_add(1, std::memory_order_acq_rel);
            plan.lifecycleChangeBegun = true;
        }
        plan.changeGeneration = lifecycleGeneration_.load(std::memory_order_acquire);
        plan.changesInFlightAfterBegin = lifecycleChangesInFlight_.load(std::memory_order_acquire);
    }
    struct LifecycleChangeEnd {
        QMCaptureDevice& device;
        bool begun;
        ~LifecycleChangeEnd() {
            if (begun) {
                device.endLifecycleChange();
            }
        }
    } lifecycleChangeEnd{*this, plan.lifecycleChangeBegun};

    // 3. The rest of the change holds the capture lifecycle.
    std::unique_lock lifecycle(captureLifecycleMutex_);

    // 4. Gate.
    if (!acceptInputCallbacks_.load(std::memory_order_acquire) ||
        fullDisableRequested_.load(std::memory_order_acquire)) {
        noteFormatChangeDiagnostic("rejected_callback_gate");
        return;
    }
    std::uint64_t ownedStopReachedGeneration = 0;
    const auto current = [&] {
        const std::uint64_t generation = lifecycleGeneration_.load(std::memory_order_acquire);
        return !physicallyLost_.load(std::memory_order_acquire) &&
               !fullDisableRequested_.load(std::memory_order_acquire) &&
               lifecycleChangesInFlight_.load(std::memory_order_acquire) == plan.changesInFlightAfterBegin &&
               (generation == plan.changeGeneration ||
                (ownedStopReachedGeneration != 0 && generation == ownedStopReachedGeneration));
    };
    GateRestoreGuard restore([&] {
        if (current()) {
            acceptInputCallbacks_.store(true, std::memory_order_release);
        }
    });

    // 5. Currency.
    if (!current()) {
        noteFormatChangeDiagnostic("rejected_stale_receipt");
        return;
    }

    // 6. Automatic detection.
    if (!videoInputEnabled_ || !formatDetectionEffective_ || !plan.snapshot.supportsInputFormatDetection) {
        noteFormatChangeDiagnostic("rejected_automatic_detection");
        return;
    }

    std::shared_ptr<QMCaptureTakeControl> control;
    BMDPixelFormat capturePixelFormat = 0;
    {
        std::lock_guard writer(writerMutex_);
        control = takeControl_;
        capturePixelFormat = captureFormat_.pixelFormat;
    }
    const auto noteTransitionDropWhileRecording = [&] {
        if (control && getDeviceIOState() == QMDeviceIOState::recording) {
            control->noteInputTransitionDrop();
        }
    };
    // 13. Transition error: error 7 while recording keeps the take; everything else tears down.
    const auto transitionError = [&](QMDeviceError code) {
        setFormatChangeDiagnosticValue("transitionError", static_cast<std::int64_t>(code));
        noteFormatChangeDiagnostic("transition_error");
        if (code == QMDeviceError::formatChangeUninterpretable && getDeviceIOState() == QMDeviceIOState::recording) {
            if (current()) {
                acceptInputCallbacks_.store(true, std::memory_order_release);
            }
            noteTransitionDropWhileRecording();
            return;
        }
        restore.streamsPausing = true; // the capture is torn down: the gate stays closed
        if (control) {
            control->stopRecording(true);
            control->joinBufferedTakeFinalizationForTeardown();
        }
        disabled_ = true;
        acceptInputCallbacks_.store(false, std::memory_order_release);
        const bool cleaned = retryCaptureCleanup();
        setState(cleaned ? QMDeviceIOState::idle : QMDeviceIOState::error, false);
        notifyError(code, false);
    };

    // 7. Plan.
    QMFrameSignalReceipt receipt;
    BMDFieldDominance exactDominance = bmdUnknownFieldDominance;
    std::int64_t pictureHint = -1;
    long width = 0;
    long height = 0;
    if (mode != nullptr) {
        width = mode->GetWidth();
        height = mode->GetHeight();
        receipt = QMDeckLinkCaptureMetadata::displayModeSignalReceipt(width, height, mode->GetFlags());
        const BMDFieldDominance sdkDominance = mode->GetFieldDominance();
        exactDominance = QMDeckLinkFrameSignalMetadata::exactInputFieldDominance(
            width, height, sdkDominance, capabilitiesOf(plan.snapshot, plan.profileValid));
        pictureHint = QMDeckLinkRecordingSignalAdmission::writerPictureStructureHint(sdkDominance);
    }
    const bool colourEvent = (events & bmdVideoInputColorspaceChanged) != 0;
    const bool structureEvent =
        (events & (bmdVideoInputDisplayModeChanged | bmdVideoInputFieldDominanceChanged)) != 0;
    BMDPixelFormat target = capturePixelFormat;
    bool restart = false;
    if (colourEvent) {
        if ((signalFlags & bmdDetectedVideoInputRGB444) != 0) {
            target = bmdFormat8BitBGRA;
        } else if ((signalFlags & bmdDetectedVideoInputYCbCr422) != 0) {
            target = detectedPixelFormat;
        } else {
            transitionError(QMDeviceError::formatChangeUninterpretable);
            return;
        }
        restart = plan.modeChanged || structureEvent || target != capturePixelFormat;
    } else {
        restart = plan.modeChanged || structureEvent;
    }
    const bool hold = restart || colourEvent;
    if (hold) {
        enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    }
    setFormatChangeDiagnosticValue("plannedMode", plan.modeCode);
    setFormatChangeDiagnosticValue("plannedPixelFormat", target);
    noteFormatChangeDiagnostic(restart ? "restart_planned" : "observation_only");

    // 8. Observation.
    if (!restart) {
        clearLastFormatChange();
        if (!hold) {
            return;
        }
        noteTransitionDropWhileRecording();
        if (mode != nullptr && colourEvent && current()) {
            std::lock_guard writer(writerMutex_);
            if (!(displayModeSignalReceipt_ == receipt)) {
                displayModeSignalReceipt_ = receipt;
                ++signalReceiptGeneration_;
            }
        }
        if (current()) {
            notifyStatus(QMDeviceStatus::inputFormatChanged, false);
            clearLastFormatChange();
        }
        return;
    }

    // 9. Restart: close the gate.
    acceptInputCallbacks_.store(false, std::memory_order_release);
    restore.gateClosed = true;
    discardPendingProgramOutFrame();
    clearLastFormatChange();
    noteTransitionDropWhileRecording();

    // 10. Restart: the frame rate and the take.
    if (!current()) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    if (mode == nullptr) {
        transitionError(QMDeviceError::formatChangeUninterpretable);
        return;
    }
    BMDTimeValue frameDuration = 0;
    BMDTimeScale timeScale = 0;
    const HRESULT rateResult = mode->GetFrameRate(&frameDuration, &timeScale);
    if (rateResult != S_OK || QMCaptureFrameRateRational::resolve(timeScale, frameDuration).kind !=
                                  QMCaptureFrameRateRational::Kind::exact) {
        qmDeckLinkLog(QMDeckLinkLogLevel::error,
                      "[QMDeckLink] rejecting format change with malformed frame rate hr=0x%x duration=%lld "
                      "scale=%lld mode=0x%x",
                      static_cast<unsigned>(rateResult), static_cast<long long>(frameDuration),
                      static_cast<long long>(timeScale), plan.modeCode);
        transitionError(QMDeviceError::formatChangeUninterpretable);
        return;
    }
    if (!current()) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    QMDeviceIOState ioState = QMDeviceIOState::idle;
    QMCaptureTakeControl::TakeView take;
    bool takeWillStop = false;
    bool stopsRecording = true;
    {
        std::lock_guard writer(writerMutex_);
        ioState = getDeviceIOState();
        recordingFormatChange_ = {};
        const CaptureFormat& old = captureFormat_;
        const bool sameSize = !videoFrameProperties_ || (videoFrameProperties_->width == width &&
                                                         videoFrameProperties_->height == height);
        const bool sameRate = !old.timingValid || static_cast<WideInteger>(frameDuration) * old.timeScale ==
                                                      static_cast<WideInteger>(timeScale) * old.frameDuration;
        const bool sameStructure = exactDominance == bmdUnknownFieldDominance ||
                                   old.writerPictureStructureHint == -1 ||
                                   old.writerPictureStructureHint == pictureHint;
        stopsRecording =
            !(!plan.modeChanged && sameSize && sameRate && target == old.pixelFormat && sameStructure &&
              !QMRecordingFieldDominanceChanged(old.fieldDominance, exactDominance));
        recordingFormatChange_.stopsRecording = stopsRecording;
        recordingFormatChange_.previousFormat =
            QMRecordingFormatText(videoFrameProperties_ ? videoFrameProperties_->width : 0,
                                  videoFrameProperties_ ? videoFrameProperties_->height : 0,
                                  old.fieldDominance, old.timeScale, old.frameDuration);
        recordingFormatChange_.currentFormat =
            QMRecordingFormatText(width, height, exactDominance, timeScale, frameDuration);
        if (control) {
            take = control->currentTakeLocked();
        }
        takeWillStop = take.hasWriter && (stopsRecording || !take.everyWriterIsLiveMXF);
    }
    if (ioState == QMDeviceIOState::recording && control && take.writerGeneration != 0) {
        if (!stopsRecording) {
            control->closeLiveMXFWritersForInputDiscontinuity(kLiveMXFEarlyCloseInputFormatChange,
                                                              take.writerGeneration, false);
        }
        lastFormatChangeStoppedRecording_.store(takeWillStop, std::memory_order_release);
        lastFormatChangeWriterOwnershipGeneration_.store(take.writerGeneration, std::memory_order_release);
        if (takeWillStop) {
            notifyStatus(QMDeviceStatus::inputFormatChangeWillStopRecording, false);
        }
        control->stopRecordingWithRetarget(true, take.writerGeneration);
        // The stop this change owns finishes on the writer queue; the generation it reaches there is
        // still this change's own.
        const auto queue = writerQueue();
        if (queue && QMDispatchQueue::currentSpecific(&kQMFileWriterQueueSpecificKey) == nullptr) {
            queue->sync([] {});
        }
        ownedStopReachedGeneration = lifecycleGeneration_.load(std::memory_order_acquire);
    }
    if (getDeviceIOState() == QMDeviceIOState::recording) {
        clearLastFormatChange();
        return;
    }
    if (!current()) {
        return;
    }

    // 11. Restart: the streams.
    restore.streamsPausing = true;
    // One stream call of the restart, noted in the diagnostics; a failure is logged and ends it with
    // error 4.
    const auto streamCall = [&](const char* name, const char* resultKey, HRESULT (IDeckLinkInput::*call)()) {
        const HRESULT result = input_ ? (input_.get()->*call)() : E_FAIL;
        setFormatChangeDiagnosticValue(resultKey, result);
        noteFormatChangeDiagnostic(name);
        if (result != S_OK) {
            qmDeckLinkLog(QMDeckLinkLogLevel::error, "[QMDeckLink] format-change %s failed hr=0x%x", name,
                          static_cast<unsigned>(result));
            transitionError(QMDeviceError::captureStartFailed);
        }
        return result == S_OK;
    };
    if (!streamCall("PauseStreams", "pauseResult", &IDeckLinkInput::PauseStreams)) {
        return;
    }
    streamsPaused_ = true;
    if (!current()) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    HRESULT enableResult =
        input_->EnableVideoInput(plan.modeCode, target, bmdVideoInputEnableFormatDetection);
    setFormatChangeDiagnosticValue("enableResult", enableResult);
    setFormatChangeDiagnosticValue("transitionEnableMode", plan.modeCode);
    setFormatChangeDiagnosticValue("transitionEnablePixelFormat", target);
    setFormatChangeDiagnosticValue("transitionEnableFlags", bmdVideoInputEnableFormatDetection);
    noteFormatChangeDiagnostic("EnableVideoInput");
    if (enableResult != S_OK && target == bmdFormat10BitYUV && current()) {
        enableResult =
            input_->EnableVideoInput(plan.modeCode, bmdFormat8BitYUV, bmdVideoInputEnableFormatDetection);
        setFormatChangeDiagnosticValue("enableResult", enableResult);
        setFormatChangeDiagnosticValue("transitionEnablePixelFormat", bmdFormat8BitYUV);
        noteFormatChangeDiagnostic("EnableVideoInput_fallback");
        if (enableResult == S_OK) {
            target = bmdFormat8BitYUV;
        }
    }
    if (enableResult != S_OK || !current()) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    if (!streamCall("FlushStreams", "flushResult", &IDeckLinkInput::FlushStreams)) {
        return;
    }
    if (current()) {
        if (!streamCall("StartStreams", "startResult", &IDeckLinkInput::StartStreams)) {
            return;
        }
        streamsPaused_ = false;
    }

    // 12. Restart: publish the new format.
    if (!current()) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    {
        std::lock_guard writer(writerMutex_);
        CaptureFormat format;
        format.displayMode = plan.modeCode;
        format.pixelFormat = target;
        format.eightBitFallbackMode = target == bmdFormat8BitYUV ? plan.modeCode : bmdModeUnknown;
        format.frameDuration = frameDuration;
        format.timeScale = timeScale;
        format.timingValid = true;
        format.fieldDominance = exactDominance;
        format.writerPictureStructureHint = pictureHint;
        format.width = static_cast<std::int32_t>(width);
        format.height = static_cast<std::int32_t>(height);
        publishCaptureFormatLocked(format, receipt);
        // The video writer contract starts again with the next frame.
        videoFrameProperties_.reset();
        ++videoSourceContractGeneration_;
    }
    if (!current() || fullDisableRequested_.load(std::memory_order_acquire)) {
        transitionError(QMDeviceError::videoInputEnableFailed);
        return;
    }
    noteFormatChangeDiagnostic("restart_committed");
    acceptInputCallbacks_.store(true, std::memory_order_release);
    notifyStatus(QMDeviceStatus::inputFormatChanged, false);
    clearLastFormatChange();
}

void QMCaptureDevice::tearDownAfterFormatChangeException() {
    beginLifecycleChange();
    bool stopFailed = false;
    bool cleaned = false;
    {
        std::lock_guard lifecycle(captureLifecycleMutex_);
        disabled_ = true;
        acceptInputCallbacks_.store(false, std::memory_order_release);
        std::shared_ptr<QMCaptureTakeControl> control;
        {
            std::lock_guard writer(writerMutex_);
            control = takeControl_;
        }
        if (control) {
            try {
                control->stopRecording(true);
            } catch (...) {
                QMSDKLogException("DeckLink.VideoInputFormatChanged.stopRecording", "exception");
                stopFailed = true;
            }
            control->joinBufferedTakeFinalizationForTeardown();
        }
        cleaned = retryCaptureCleanup();
        setState(cleaned && !stopFailed ? QMDeviceIOState::idle : QMDeviceIOState::error, false);
    }
    endLifecycleChange();
    notifyError(QMDeviceError::sdkException, false);
}
