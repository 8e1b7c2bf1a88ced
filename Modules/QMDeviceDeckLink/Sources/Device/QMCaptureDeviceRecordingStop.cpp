// The capture device's take boundary: take start, the one-owner stop of a take, the order in which a
// stop's reports reach the take's owners, and teardown's join of the writer queue.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMDeckLinkConsole.h"
#include "Recording/QMNoAppendWatchdog.h"
#include "Recording/QMRecordingIntegrity.h"
#include "Recording/QMRecordingStopCoordinator.h"
#include "Recording/QMRecordingTimeline.h"
#include "Recording/QMSignalLossGrace.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <utility>

namespace {

// A copy of the listener taken under the lock; the device calls it after letting go.
template <typename Listener> Listener copiedUnder(std::mutex& mutex, const Listener& listener) {
    std::lock_guard lock(mutex);
    return listener;
}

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

std::shared_ptr<QMNoAppendWatchdog> QMCaptureDevice::makeNoAppendWatchdog() {
    return std::make_shared<QMNoAppendWatchdog>();
}

std::shared_ptr<QMSignalLossGrace> QMCaptureDevice::makeSignalLossGrace() {
    return std::make_shared<QMSignalLossGrace>();
}

void QMCaptureDevice::useRecordingClock(std::function<std::uint64_t()> uptimeNanoseconds) {
    inputSide_->uptimeNanoseconds = std::move(uptimeNanoseconds);
}

std::uint64_t QMCaptureDevice::recordingUptimeNanoseconds() const {
    return inputSide_->uptimeNanoseconds();
}

void QMCaptureDevice::setRecordingFinalizationListener(RecordingFinalizationListener listener) {
    std::lock_guard lock(writerMutex_);
    recordingFinalizationListener_ = std::move(listener);
}

void QMCaptureDevice::notifyRecordingFinalization(const std::string& attemptPath,
                                                  const std::string& finalPath, bool success,
                                                  bool asynchronous) {
    if (asynchronous) {
        deliverRecordingNoticeAfterOwners([this, attemptPath, finalPath, success] {
            notifyRecordingFinalization(attemptPath, finalPath, success, false);
        });
        return;
    }
    if (const RecordingFinalizationListener listener =
            copiedUnder(writerMutex_, recordingFinalizationListener_)) {
        listener(*this, attemptPath, finalPath, success);
    }
}

bool QMCaptureDevice::onWriterQueue() const {
    return QMDispatchQueue::currentSpecific(&kQMFileWriterQueueSpecificKey) != nullptr;
}

bool QMCaptureDevice::setStateIfCurrent(QMDeviceIOState expected, QMDeviceIOState next,
                                        std::uint64_t* generation, bool asynchronous) {
    {
        std::lock_guard lock(stateMutex_);
        if (!ioState_.compare_exchange_strong(expected, next, std::memory_order_acq_rel)) {
            return false;
        }
        const std::uint64_t current = expected != next
                                          ? lifecycleGeneration_.fetch_add(2, std::memory_order_acq_rel) + 2
                                          : lifecycleGeneration_.load(std::memory_order_acquire);
        if (generation != nullptr) {
            *generation = current;
        }
    }
    notifyStatus(QMDeviceStatus::stateChanged, asynchronous);
    return true;
}

std::uint64_t QMCaptureDevice::record(std::vector<std::shared_ptr<QMRecordingWriter>> writers) {
    std::erase(writers, nullptr);
    if (writers.empty() || !writerQueue()) {
        return 0;
    }
    const std::shared_ptr<QMRecordingIntegrity::StopSchedulingState> state =
        QMRecordingIntegrity::stopSchedulingStateFor(this);
    std::lock_guard control(recordingControlMutex_);
    std::uint64_t ticket = 0;
    {
        std::lock_guard admission(captureFormatAdmissionMutex_);
        ticket = QMRecordingIntegrity::issueRecordingAdmissionTicket(recordingAdmissionTicketCounter_);
    }
    if (ticket == 0) {
        return 0;
    }
    std::lock_guard boundary(recordingBoundaryMutex_);
    inputSide_->timeline.resetRecordingTimeline();
    const bool anyRequired =
        std::any_of(writers.begin(), writers.end(), [](const auto& writer) { return !writer->isOptional(); });
    const QMRecordingIntegrity::TakeEntryPublication publication(ioState_, *state, ticket);
    if (!publication.started()) {
        return 0;
    }
    std::uint64_t writerGeneration = 0;
    {
        std::lock_guard writer(writerMutex_);
        writerGeneration = currentWriterGeneration_ = ++lastIssuedWriterGeneration_;
        writers_ = std::move(writers);
        appendedNoVideo_.store(false, std::memory_order_release);
        noAppendWatchdog_->beginRun(writerGeneration, recordingUptimeNanoseconds());
        if (anyRequired) {
            startNoAppendWatchdogLocked();
        }
    }
    const QMD1PCMFill::CaptureGate::TakeIdentity take{publication.entryGeneration(), writerGeneration,
                                                      lifecycleGeneration_.load(std::memory_order_acquire)};
    inputSide_->timeline.withCaptureGate([&](QMD1PCMFill::CaptureGate& gate) { gate.activate(take); });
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
            retarget->writerGeneration == currentWriterGeneration_ && !installedStopRetarget_) {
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
    const std::shared_ptr<QMRecordingIntegrity::StopSchedulingState> state =
        QMRecordingIntegrity::stopSchedulingStateFor(this);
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
    std::unique_lock boundary(recordingBoundaryMutex_);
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
            state->stopReserved = true;
            state->reservedStopGeneration.store(requested, std::memory_order_release);
            state->stopInFlightAsynchronous = asynchronous;
        }
    }
    switch (role) {
    case QMRecordingIntegrity::StopRequestRole::none:
        return;
    case QMRecordingIntegrity::StopRequestRole::owner: {
        // The stop is queued while the state's lock is held, so every later request for this take,
        // which finds the stop reserved, waits behind it on the writer queue. No lock is held while
        // the stop runs: the stop takes recordingBoundaryMutex_, which a waiting request may hold.
        const auto done = std::make_shared<QMStopCompletion>();
        queue->async([this, asynchronous, done] {
            stopRecordingOnWriterQueue(asynchronous);
            done->signal();
        });
        stateLock.unlock();
        boundary.unlock();
        control.unlock();
        done->wait();
        stateLock.lock();
        state->stoppedGeneration = std::max(state->stoppedGeneration, requested);
        if (state->reservedStopGeneration.load(std::memory_order_acquire) == requested) {
            state->stopReserved = false;
            state->reservedStopGeneration.store(0, std::memory_order_release);
            state->stopInFlightAsynchronous = false;
        }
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

void QMCaptureDevice::stopRecordingOnWriterQueue(bool asynchronous) {
    const bool forced = forcedStop_.exchange(false, std::memory_order_acq_rel);
    switch (ioState_.load(std::memory_order_acquire)) {
    case QMDeviceIOState::recording:
        if (!QMRecordingIntegrity::beginStop(ioState_)) {
            return;
        }
        break;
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
    std::vector<std::shared_ptr<QMRecordingWriter>> writers;
    std::shared_ptr<PendingStopRetarget> retarget;
    std::uint64_t writerGeneration = 0;
    {
        std::lock_guard writer(writerMutex_);
        retarget = std::move(installedStopRetarget_);
        installedStopRetarget_.reset();
        writerGeneration = currentWriterGeneration_;
        stopNoAppendWatchdogLocked();
        writers = std::move(writers_);
        writers_.clear();
        currentWriterGeneration_ = 0;
    }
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
    inputSide_->timeline.setRecordingPaused(false, inputSide_->recordingBoundaryMutex, false, {});
    inputSide_->timeline.resetRecordingTimeline();
    setStateIfCurrent(QMDeviceIOState::stopping, QMDeviceIOState::running, nullptr, true);
    if (coordinator) {
        coordinator->announce();
    }
}

void QMCaptureDevice::applyStopRetarget(const std::shared_ptr<PendingStopRetarget>& retarget,
                                        bool asynchronous, std::uint64_t writerGeneration,
                                        const std::vector<std::shared_ptr<QMRecordingWriter>>& writers) {
    if (!retarget || !retarget->claim()) {
        return;
    }
    PendingStopRetarget::RenamePairs renamed;
    const bool applies = asynchronous && retarget->writerGeneration == writerGeneration;
    if (applies) {
        for (const std::shared_ptr<QMRecordingWriter>& writer : writers) {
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
    if (hasActiveRecording_.load(std::memory_order_acquire) ||
        activeTakeFinalisations_.load(std::memory_order_acquire) != 0) {
        return true;
    }
    std::lock_guard writer(writerMutex_);
    return !writers_.empty();
}

std::vector<std::string> QMCaptureDevice::lastCompletedPaths() const {
    std::lock_guard writer(writerMutex_);
    return lastCompletedPaths_;
}

std::uint64_t QMCaptureDevice::recordingTakeWriterGeneration() const {
    std::lock_guard writer(writerMutex_);
    return currentWriterGeneration_;
}

void QMCaptureDevice::endRecordingWorkForTeardown() {
    {
        std::lock_guard writer(writerMutex_);
        stopNoAppendWatchdogLocked();
    }
    if (const std::optional<QMDispatchQueue> queue = writerQueue(); queue && !onWriterQueue()) {
        queue->sync([] {});
    }
    QMRecordingIntegrity::forgetStopSchedulingState(this);
}
