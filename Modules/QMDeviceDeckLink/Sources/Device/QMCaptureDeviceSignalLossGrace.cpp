// The capture device's guards against a take that outlives its input: the signal-loss recording
// grace, its expiry, and the no-append watchdog that ends a take whose writers get no real frame.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

} // namespace

// The take as it stands now: the stop entry, then the generation, then the pause word.
QMDeckLinkVideoDeliveryReceipt QMCaptureDevice::makeVideoDeliveryReceipt() const {
    const QMCaptureDeviceInputSide& side = *inputSide_;
    const QMRecordingIntegrity::StopEntrySnapshot snapshot =
        QMRecordingIntegrity::stableStopEntrySnapshot(ioState_, *side.stopSchedulingState);
    QMDeckLinkVideoDeliveryReceipt receipt;
    receipt.ioState = snapshot.ioState;
    receipt.stopEntry = snapshot.entryGeneration;
    receipt.lifecycleGeneration = lifecycleGeneration_.load(std::memory_order_acquire);
    receipt.pauseState = side.timeline.pauseState.load(std::memory_order_acquire);
    return receipt;
}

bool QMCaptureDevice::signalLossGraceRunning() const {
    return inputSide_->signalLossGrace.isRunning();
}

bool QMCaptureDevice::updateSignalLossRecordingGrace(QMDeckLinkSignalLossGraceObservation observation,
                                                     const QMDeckLinkVideoDeliveryReceipt& captured) {
    QMCaptureDeviceInputSide& side = *inputSide_;
    std::unique_lock boundary(side.recordingBoundaryMutex);
    const QMDeckLinkVideoDeliveryReceipt current = makeVideoDeliveryReceipt();
    if (lifecycleChangesInFlight_.load(std::memory_order_acquire) != 0 ||
        current.lifecycleGeneration != captured.lifecycleGeneration || !captured.exactlyMatches(current) ||
        current.ioState != QMDeviceIOState::recording) {
        return false;
    }
    QMWriterVideoLed::VideoAxisSuspension& suspension = *side.timeline.videoAxisSuspension();
    switch (observation) {
    case QMDeckLinkSignalLossGraceObservation::signalPresent:
        if (side.signalLossGrace.recover()) {
            suspension.setSuspended(QMWriterVideoLed::VideoAxisSuspension::kSignalLossReason, false);
            qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                          "[QMDeckLink] signal recovered \xE2\x80\x94 resuming live recording id=0x%llx",
                          static_cast<unsigned long long>(getDeviceID()));
        }
        return false;
    case QMDeckLinkSignalLossGraceObservation::noVideo:
        if (!side.signalLossGrace.isRunning()) {
            return false;
        }
        break;
    case QMDeckLinkSignalLossGraceObservation::signalLost:
        break;
    default:
        return false;
    }
    const std::int64_t nowMilliseconds =
        static_cast<std::int64_t>(side.uptimeNanoseconds()) / kNanosecondsPerMillisecond;
    suspension.setSuspended(QMWriterVideoLed::VideoAxisSuspension::kSignalLossReason, true);
    const bool frameWithoutInput = observation == QMDeckLinkSignalLossGraceObservation::signalLost;
    if (frameWithoutInput) {
        std::uint64_t writerGeneration = 0;
        {
            std::lock_guard writer(writerMutex_);
            writerGeneration = side.take.writerGeneration;
        }
        side.timeline.withCaptureGate([&](QMD1PCMFill::CaptureGate& gate) {
            gate.confirmNoSignal({captured.stopEntry, writerGeneration, captured.lifecycleGeneration});
        });
    }
    const QMSignalLossGrace::LossVerdict verdict =
        side.signalLossGrace.observeLoss(nowMilliseconds, frameWithoutInput);
    if (verdict.started) {
        qmDeckLinkLog(
            QMDeckLinkLogLevel::standard,
            "[QMDeckLink] signal lost while recording \xE2\x80\x94 app-owned black fill up to %ds id=0x%llx",
            static_cast<int>(QMSignalLossGrace::kGraceMilliseconds / 1000),
            static_cast<unsigned long long>(getDeviceID()));
    }
    if (!verdict.expiryDue) {
        return verdict.blackAllowed;
    }
    std::uint64_t writerGeneration = 0;
    {
        std::lock_guard writer(writerMutex_);
        writerGeneration = side.take.writerGeneration;
    }
    const std::optional<QMDispatchQueue> queue = writerQueue();
    if (writerGeneration == 0 || !queue) {
        return false;
    }
    boundary.unlock();
    queue->async([device = com_ptr<QMCaptureDevice>::retain(this), captured, writerGeneration] {
        device->runSignalLossGraceExpiry(captured, writerGeneration);
    });
    return false;
}

void QMCaptureDevice::runSignalLossGraceExpiry(const QMDeckLinkVideoDeliveryReceipt& captured,
                                               std::uint64_t writerGeneration) {
    const QMDeckLinkVideoDeliveryReceipt current = makeVideoDeliveryReceipt();
    const bool lifecycleCurrent = lifecycleChangesInFlight_.load(std::memory_order_acquire) == 0 &&
                                  current.lifecycleGeneration == captured.lifecycleGeneration;
    if (lifecycleCurrent && captured.exactlyMatches(current) && current.isActiveUnpausedTake()) {
        tickNoAppendWatchdog(inputSide_->uptimeNanoseconds(), writerGeneration);
    }
}

void QMCaptureDevice::noteRecordingVideoAppended(std::uint64_t writerGeneration) {
    // A frame that just reached the writers cannot make the run terminal: no tick follows it.
    QMCaptureDeviceInputSide& side = *inputSide_;
    std::lock_guard writer(writerMutex_);
    side.noAppendWatchdog.noteAppended(writerGeneration, side.uptimeNanoseconds());
}

void QMCaptureDevice::startNoAppendWatchdogLocked() {
    const std::optional<QMDispatchQueue>& queue = writerQueue_;
    if (!queue) {
        return;
    }
    // The destructor cancels the timer and drains the writer queue before anything else, so a tick
    // never outlives the device.
    inputSide_->noAppendWatchdog.start(*queue,
                                       [this] { tickNoAppendWatchdog(inputSide_->uptimeNanoseconds(), 0); });
}

void QMCaptureDevice::stopNoAppendWatchdogLocked() {
    inputSide_->noAppendWatchdog.stop();
}

void QMCaptureDevice::tickNoAppendWatchdog(std::uint64_t nowNanoseconds, std::uint64_t writerGeneration) {
    if (!onWriterQueue()) {
        qmDeckLinkLog(QMDeckLinkLogLevel::fault,
                      "[QMDeckLink] no-append watchdog ticked off the writer queue");
        return;
    }
    try {
        std::uint64_t generation = 0;
        QMNoAppendWatchdog::Terminal terminal = QMNoAppendWatchdog::Terminal::none;
        {
            std::lock_guard writer(writerMutex_);
            if (ioState_.load(std::memory_order_acquire) != QMDeviceIOState::recording) {
                return;
            }
            generation = inputSide_->take.writerGeneration;
            if (generation == 0 || (writerGeneration != 0 && writerGeneration != generation)) {
                return;
            }
            terminal = inputSide_->noAppendWatchdog.terminal(
                generation, nowNanoseconds, inputSide_->timeline.videoAxisSuspension()->snapshot());
        }
        if (terminal != QMNoAppendWatchdog::Terminal::none) {
            stopNoVideoAppendRun(generation, static_cast<std::uint8_t>(terminal));
        }
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.tickNoAppendWatchdog", exception.what());
        notifyError(QMDeviceError::sdkException, false);
        stopRecording(true);
    } catch (...) {
        QMSDKLogException("DeckLink.tickNoAppendWatchdog", "non-standard C++ exception");
        notifyError(QMDeviceError::sdkException, false);
        stopRecording(true);
    }
}

void QMCaptureDevice::stopNoVideoAppendRun(std::uint64_t writerGeneration, std::uint8_t terminal) {
    {
        std::lock_guard writer(writerMutex_);
        if (writerGeneration == 0 || writerGeneration != inputSide_->take.writerGeneration ||
            ioState_.load(std::memory_order_acquire) != QMDeviceIOState::recording) {
            return;
        }
        appendedNoVideo_.store(!inputSide_->noAppendWatchdog.hasAppended(writerGeneration),
                               std::memory_order_release);
    }
    stopRecording(true);
    if (terminal == static_cast<std::uint8_t>(QMNoAppendWatchdog::Terminal::lostInput)) {
        notifyError(QMDeviceError::noInputFrameTimeout, false);
    }
}
