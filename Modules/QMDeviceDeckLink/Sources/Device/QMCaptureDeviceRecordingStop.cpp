// The capture device's take boundary: take start, the one-owner stop of a take and teardown's join of
// the writer queue. The take itself lives in the input side.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMDeckLinkConsole.h"
#include "Recording/QMRecordingStopCoordinator.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <optional>
#include <utility>

namespace {

// The retarget a stopRecordingWithRetarget call hands to the stopRecording it makes on this thread.
thread_local std::shared_ptr<QMCaptureDevice::PendingStopRetarget> callersStopRetarget;

constexpr auto kTeardownJoinLimit = std::chrono::seconds(70);

// Set once by the task it was handed to; waited for by the task's owner.
class QMStopCompletion {
public:
    void signal() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
    }
    bool waitFor(std::chrono::nanoseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
};

} // namespace

void QMCaptureDevice::useRecordingClock(std::function<std::uint64_t()> uptimeNanoseconds) {
    inputSide_->uptimeNanoseconds = std::move(uptimeNanoseconds);
}

std::uint64_t QMCaptureDevice::recordingUptimeNanoseconds() const {
    return inputSide_->uptimeNanoseconds();
}

bool QMCaptureDevice::onWriterQueue() const {
    return QMDispatchQueue::currentSpecific(&kQMFileWriterQueueSpecificKey) != nullptr;
}

std::uint64_t QMCaptureDevice::record(std::vector<std::shared_ptr<QMProResWriter>> writers) {
    std::erase(writers, nullptr);
    if (writers.empty() || !writerQueue()) {
        return 0;
    }
    QMCaptureDeviceInputSide& side = *inputSide_;
    std::lock_guard control(recordingControlMutex_);
    std::uint64_t ticket = 0;
    {
        std::lock_guard admission(captureFormatAdmissionMutex_);
        ticket = QMRecordingIntegrity::issueRecordingAdmissionTicket(recordingAdmissionTicketCounter_);
    }
    if (ticket == 0) {
        return 0;
    }
    std::lock_guard boundary(side.recordingBoundaryMutex);
    if (ioState_.load(std::memory_order_acquire) != QMDeviceIOState::running) {
        return 0;
    }
    side.timeline.resetRecordingTimeline();
    const bool anyRequired =
        std::any_of(writers.begin(), writers.end(), [](const auto& writer) { return !writer->isOptional(); });
    // The writers and their contract are in place before the I/O state says recording, so a callback
    // that sees the take sees them too; the device is still running, so nothing uses them yet.
    std::uint64_t writerGeneration = 0;
    {
        std::lock_guard writer(writerMutex_);
        const QMCaptureInputTiming& timing = side.inputTiming;
        writerGeneration = ++side.take.lastIssuedGeneration;
        side.take.writers = std::move(writers);
        side.take.contract = {timing.width,         timing.height,
                              timing.pixelFormat,   timing.writerPictureStructure,
                              timing.frameDuration, timing.timeScale};
    }
    std::uint64_t entryGeneration = 0;
    {
        // The I/O state moves to recording under the state mutex, which the media queue's final
        // admission holds.
        std::lock_guard state(stateMutex_);
        const QMRecordingIntegrity::TakeEntryPublication publication(ioState_, *side.stopSchedulingState,
                                                                     ticket);
        std::lock_guard writer(writerMutex_);
        if (!publication.started()) {
            side.take.writers.clear();
            side.take.contract = {};
            return 0;
        }
        entryGeneration = publication.entryGeneration();
        side.take.writerGeneration = writerGeneration;
        // The take's media positions exist before its first frame can be queued (the queue's final
        // admission holds the state mutex).
        openNativeMediaPositions(entryGeneration);
        side.audioPairingGapLogged.store(false, std::memory_order_release);
        appendedNoVideo_.store(false, std::memory_order_release);
        side.noAppendWatchdog.beginRun(writerGeneration, side.uptimeNanoseconds());
        if (anyRequired) {
            startNoAppendWatchdogLocked();
        }
    }
    const QMD1PCMFill::CaptureGate::TakeIdentity take{entryGeneration, writerGeneration,
                                                      lifecycleGeneration_.load(std::memory_order_acquire)};
    side.timeline.withCaptureGate([&](QMD1PCMFill::CaptureGate& gate) { gate.activate(take); });
    return writerGeneration;
}

void QMCaptureDevice::stopRecordingWithRetarget(bool asynchronous, std::uint64_t writerGeneration,
                                                PendingStopRetarget::RenamePairs renames,
                                                PendingStopRetarget::Completion completion) {
    auto retarget = std::make_shared<PendingStopRetarget>();
    retarget->writerGeneration = writerGeneration;
    retarget->renames = std::move(renames);
    retarget->completion = std::move(completion);
    callersStopRetarget = std::move(retarget);
    stopRecording(asynchronous);
    callersStopRetarget.reset(); // a stop that never looked at the slot leaves nothing behind
}

bool QMCaptureDevice::installCallersStopRetarget(bool asynchronous) {
    const std::shared_ptr<PendingStopRetarget> retarget = std::exchange(callersStopRetarget, nullptr);
    if (!retarget) {
        return true;
    }
    {
        std::lock_guard writer(writerMutex_);
        if (asynchronous && retarget->writerGeneration != 0 &&
            retarget->writerGeneration == inputSide_->take.writerGeneration && !installedStopRetarget_) {
            installedStopRetarget_ = retarget;
            return true;
        }
    }
    if (retarget->claim() && retarget->completion) {
        retarget->completion(false, {});
    }
    return false;
}

void QMCaptureDevice::stopRecording(bool asynchronous) {
    std::optional<QMDispatchQueue> queue = writerQueue();
    if (!queue) {
        return;
    }
    if (onWriterQueue()) {
        if (installCallersStopRetarget(asynchronous)) {
            stopRecordingOnWriterQueue(asynchronous);
        }
        return;
    }
    QMCaptureDeviceInputSide& side = *inputSide_;
    const std::shared_ptr<QMRecordingIntegrity::StopSchedulingState> state = side.stopSchedulingState;
    std::uint64_t ticket = 0;
    {
        // Every recording admission issued so far is covered by this stop.
        std::lock_guard admission(captureFormatAdmissionMutex_);
        if (!installCallersStopRetarget(asynchronous)) {
            return;
        }
        ticket = recordingAdmissionTicketCounter_.load(std::memory_order_acquire);
        QMRecordingIntegrity::cancelRecordingAdmissionsThrough(recordingAdmissionsCancelledThrough_, ticket);
    }
    const QMRecordingIntegrity::StopEntrySnapshot snapshot =
        QMRecordingIntegrity::stableStopEntrySnapshot(ioState_, *state);
    const std::uint64_t requested =
        QMRecordingIntegrity::requestedStopGenerationForEntry(snapshot.ioState, snapshot.entryGeneration);

    std::unique_lock control(recordingControlMutex_);
    std::unique_lock boundary(side.recordingBoundaryMutex);
    std::unique_lock stateLock(state->lock);
    const bool matches = QMRecordingIntegrity::stopEntryReceiptMatchesCurrentTake(
        requested, ticket, state->entryGeneration.load(std::memory_order_acquire), state->takeTicket);
    QMRecordingIntegrity::StopRequestRole role = QMRecordingIntegrity::StopRequestRole::none;
    if (matches) {
        std::lock_guard writer(writerMutex_);
        role = QMRecordingIntegrity::stopRequestRole(
            ioState_, requested, state->entryGeneration.load(std::memory_order_acquire),
            state->stoppedGeneration, state->reservedStopGeneration.load(std::memory_order_acquire));
        if (role == QMRecordingIntegrity::StopRequestRole::owner) {
            reserveOwnedStopLocked(*state, requested, asynchronous);
        }
    }
    switch (role) {
    case QMRecordingIntegrity::StopRequestRole::none:
        return;
    case QMRecordingIntegrity::StopRequestRole::owner: {
        // The stop is queued while the state's lock is held, so every later request for this take,
        // which finds the stop reserved, waits behind it on the writer queue. No lock is held while
        // the stop runs: the stop takes recordingBoundaryMutex, which a waiting request may hold.
        const auto done = std::make_shared<QMStopCompletion>();
        queue->async([this, asynchronous, requested, done] {
            runOwnedStop(asynchronous, requested);
            done->signal();
        });
        stateLock.unlock();
        boundary.unlock();
        control.unlock();
        done->wait();
        return;
    }
    case QMRecordingIntegrity::StopRequestRole::reserved:
        boundary.unlock();
        stateLock.unlock();
        control.unlock();
        queue->sync([] {}); // the owner's stop is finished once the queue drained
        return;
    }
}

void QMCaptureDevice::reserveOwnedStopLocked(QMRecordingIntegrity::StopSchedulingState& state,
                                             std::uint64_t requested, bool asynchronous) {
    state.stopReserved = true;
    state.reservedStopGeneration.store(requested, std::memory_order_release);
    state.stopInFlightAsynchronous = asynchronous;
}

void QMCaptureDevice::runOwnedStop(bool asynchronous, std::uint64_t requested) {
    stopRecordingOnWriterQueue(asynchronous);
    QMRecordingIntegrity::StopSchedulingState& state = *inputSide_->stopSchedulingState;
    std::lock_guard stateLock(state.lock);
    state.stoppedGeneration = std::max(state.stoppedGeneration, requested);
    if (state.reservedStopGeneration.load(std::memory_order_acquire) == requested) {
        state.stopReserved = false;
        state.reservedStopGeneration.store(0, std::memory_order_release);
        state.stopInFlightAsynchronous = false;
    }
}

void QMCaptureDevice::stopRecordingOnWriterQueue(bool asynchronous) {
    QMCaptureDeviceInputSide& side = *inputSide_;
    const bool forced = forcedStop_.exchange(false, std::memory_order_acq_rel);
    switch (ioState_.load(std::memory_order_acquire)) {
    case QMDeviceIOState::recording: {
        // Under the state mutex: the media queue's final admission sees either the take or the stop.
        std::lock_guard state(stateMutex_);
        if (!QMRecordingIntegrity::beginStop(ioState_)) {
            return;
        }
        break;
    }
    case QMDeviceIOState::stopping:
        break;
    case QMDeviceIOState::idle:
    case QMDeviceIOState::running:
    case QMDeviceIOState::error:
        if (!forced) {
            return;
        }
        break;
    }
    std::vector<std::shared_ptr<QMProResWriter>> writers;
    std::shared_ptr<PendingStopRetarget> retarget;
    std::uint64_t writerGeneration = 0;
    {
        std::lock_guard writer(writerMutex_);
        retarget = std::move(installedStopRetarget_);
        installedStopRetarget_.reset();
        writerGeneration = side.take.writerGeneration;
        stopNoAppendWatchdogLocked();
        writers = std::move(side.take.writers);
        side.take.writers.clear();
        side.take.writerGeneration = 0;
        side.take.contract = {};
    }
    // Every frame of the take queued before the stop has run (and settled its position) on this queue.
    closeNativeMediaPositions();
    applyStopRetarget(retarget, asynchronous, writerGeneration, writers);
    // A stop without writers (the take lost them all before it ended) has no file to report.
    std::optional<QMRecordingStopCoordinator> coordinator;
    if (!writers.empty()) {
        if (asynchronous) {
            activeTakeFinalisations_.fetch_add(1, std::memory_order_acq_rel);
        }
        const com_ptr<QMCaptureDevice> self = com_ptr<QMCaptureDevice>::retain(this);
        QMRecordingStopCoordinator::Reporting reporting;
        reporting.fileFinalized = [self](const std::string& attempt, const std::string& final, bool success) {
            self->notifyRecordingFinalization(attempt, final, success, true);
        };
        reporting.completedPaths = [self](std::vector<std::string> paths) {
            std::lock_guard writer(self->writerMutex_);
            self->lastCompletedPaths_ = std::move(paths);
        };
        reporting.takeCompleted = [self] { self->notifyStatus(QMDeviceStatus::recordingCompleted, true); };
        reporting.fileWriteFailed = [self] { self->notifyError(QMDeviceError::fileWriteFailed, true); };
        // This take's finalisation ends only its own count: another take's never clears it.
        reporting.finalNotice = [self] {
            self->deliverRecordingNoticeAfterOwners([self] {
                QMDispatchQueue::main().async(
                    [self] { self->activeTakeFinalisations_.fetch_sub(1, std::memory_order_acq_rel); });
            });
        };
        coordinator.emplace(std::move(writers), asynchronous,
                            appendedNoVideo_.load(std::memory_order_acquire), std::move(reporting));
        coordinator->finishWriters();
        if (!asynchronous) {
            std::lock_guard writer(writerMutex_);
            lastCompletedPaths_ = coordinator->requiredPaths();
        }
    }
    side.timeline.setRecordingPaused(false, side.recordingBoundaryMutex, false, {});
    side.timeline.resetRecordingTimeline();
    setStateIfCurrent(QMDeviceIOState::stopping, QMDeviceIOState::running, nullptr, true);
    if (coordinator) {
        coordinator->announce();
    }
}

void QMCaptureDevice::applyStopRetarget(const std::shared_ptr<PendingStopRetarget>& retarget,
                                        bool asynchronous, std::uint64_t writerGeneration,
                                        const std::vector<std::shared_ptr<QMProResWriter>>& writers) {
    if (!retarget || !retarget->claim()) {
        return;
    }
    PendingStopRetarget::RenamePairs renamed;
    const bool applies = asynchronous && retarget->writerGeneration == writerGeneration;
    if (applies) {
        for (const std::shared_ptr<QMProResWriter>& writer : writers) {
            const std::string current = writer->filePath();
            const auto pair = std::find_if(retarget->renames.begin(), retarget->renames.end(),
                                           [&](const auto& rename) { return rename.first == current; });
            if (pair != retarget->renames.end() && writer->renameOutputFile(pair->second)) {
                renamed.push_back(*pair);
            }
        }
    }
    // A retarget that no longer applies is answered too, so its caller never waits for nothing.
    if (retarget->completion) {
        retarget->completion(applies, applies ? renamed : PendingStopRetarget::RenamePairs{});
    }
}

void QMCaptureDevice::joinBufferedTakeFinalizationForTeardown() {
    const std::optional<QMDispatchQueue> queue = writerQueue();
    if (!queue || onWriterQueue()) {
        return;
    }
    try {
        const auto join = std::make_shared<QMStopCompletion>();
        queue->async([join] { join->signal(); });
        if (!join->waitFor(kTeardownJoinLimit)) {
            qmDeckLinkLog(QMDeckLinkLogLevel::fault,
                          "[QMDeckLink] buffered take finalizer outlived its teardown join id=0x%llx",
                          static_cast<unsigned long long>(getDeviceID()));
        }
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.joinBufferedTakeFinalization", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.joinBufferedTakeFinalization", nullptr);
    }
}

bool QMCaptureDevice::hasActiveRecording() const {
    if (activeTakeFinalisations_.load(std::memory_order_acquire) != 0) {
        return true;
    }
    std::lock_guard writer(writerMutex_);
    return !inputSide_->take.writers.empty();
}

std::vector<std::string> QMCaptureDevice::lastCompletedPaths() const {
    std::lock_guard writer(writerMutex_);
    return lastCompletedPaths_;
}

void QMCaptureDevice::endRecordingWorkForTeardown() {
    {
        std::lock_guard writer(writerMutex_);
        stopNoAppendWatchdogLocked();
    }
    if (const std::optional<QMDispatchQueue> queue = writerQueue(); queue && !onWriterQueue()) {
        queue->sync([] {});
    }
}
