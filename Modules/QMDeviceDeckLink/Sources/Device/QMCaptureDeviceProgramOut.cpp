// The capture side of program output: the audio queue the callback fills, the hand-over of each frame
// through the latest-only slot, and the source authority hold that stops the feed until exact frames
// prove the input again.
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

namespace {

constexpr std::uint64_t kHALAdmissionBlocked = 1ull << 63;

} // namespace

bool QMCaptureDevice::lifecycleSnapshotIsCurrent(std::uint64_t generation) const {
    return lifecycleChangesInFlight_.load(std::memory_order_acquire) == 0 &&
           lifecycleGeneration_.load(std::memory_order_acquire) == generation;
}

bool QMCaptureDevice::programOutSourceAuthorityReceiptIsCurrent(std::uint64_t epoch) const {
    return epoch != 0 && sourceAuthorityHeld_.load(std::memory_order_acquire) != 0 &&
           sourceAuthorityEpoch_.load(std::memory_order_acquire) == epoch;
}

bool QMCaptureDevice::commitProgramOutSourceAuthorityHALAdmission(std::uint64_t epoch) {
    if (!programOutSourceAuthorityReceiptIsCurrent(epoch)) {
        return false;
    }
    std::uint64_t expected = kHALAdmissionBlocked;
    return programOutHALAdmissionWord_.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

void QMCaptureDevice::enqueueProgramOutAudioPacket(QMProgramOutAudioPacket packet) {
    const bool hasWayOut = programOutTargetCommitted_.load(std::memory_order_acquire) != 0 ||
                           sameDeviceOutputCarriesAudio_.load(std::memory_order_acquire) != 0;
    if (!programOutProcessedQueue_ || !packet.bytes || packet.frames == 0 ||
        packet.lifecycleGeneration == 0 || !QMProgramOutAudioQueue::packetFitsQueueBounds(packet) ||
        programOutActive_.load(std::memory_order_acquire) == 0 || !hasWayOut ||
        sourceAuthorityHeld_.load(std::memory_order_acquire) != 0 ||
        !lifecycleSnapshotIsCurrent(packet.lifecycleGeneration)) {
        return;
    }
    packet.programOutTargetGeneration = programOutTargetGeneration_.load(std::memory_order_acquire);
    packet.sourceAuthorityEpoch = sourceAuthorityEpoch_.load(std::memory_order_acquire);
    if (!programOutAudio_.push(std::move(packet))) {
        return; // a drain is already scheduled
    }
    AddRef(); // the work item keeps the device alive
    programOutProcessedQueue_->async([this] {
        drainProgramOutAudioPackets();
        Release();
    });
}

void QMCaptureDevice::drainProgramOutAudioPackets() {
    const std::deque<QMProgramOutAudioPacket> packets = programOutAudio_.takeForDrain();
    std::shared_ptr<QMFrameSink> target;
    {
        std::lock_guard lock(programOutTargetMutex_);
        target = programOutTarget_;
    }
    if (!target) {
        return;
    }
    for (const QMProgramOutAudioPacket& packet : packets) {
        // Packets queued under an older target or hold are stale for this target.
        if (packet.programOutTargetGeneration !=
                programOutTargetGeneration_.load(std::memory_order_acquire) ||
            packet.sourceAuthorityEpoch != sourceAuthorityEpoch_.load(std::memory_order_acquire) ||
            sourceAuthorityHeld_.load(std::memory_order_acquire) != 0) {
            continue;
        }
        QMContainPlatformCallNoThrow("QMFrameSink", "DeckLink.programOutAudio",
                                     [&] { target->presentProgramOutAudio(packet); });
    }
}

void QMCaptureDevice::discardPendingProgramOutAudioPackets() {
    [[maybe_unused]] const auto discarded = programOutAudio_.discardAll(); // freed here, unlocked
}

void QMCaptureDevice::pushProcessedProgramOutAsync(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                                   std::uint64_t callbackGeneration) {
    enqueueProgramOutFrame(std::move(pixelBuffer), std::move(metadata), callbackGeneration, true);
}

void QMCaptureDevice::pushRawProgramOutAsync(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                             std::uint64_t callbackGeneration) {
    enqueueProgramOutFrame(std::move(pixelBuffer), std::move(metadata), callbackGeneration, false);
}

void QMCaptureDevice::enqueueProgramOutFrame(QMPixelBufferRef pixelBuffer, QMFrameMetadata metadata,
                                             std::uint64_t callbackGeneration, bool processed) {
    if (!pixelBuffer || !programOutProcessedQueue_ ||
        sourceAuthorityHeld_.load(std::memory_order_acquire) != 0 ||
        !lifecycleSnapshotIsCurrent(callbackGeneration)) {
        return; // the buffer is released on return
    }
    ProgramOutFramePacket packet;
    packet.callbackGeneration = callbackGeneration;
    packet.targetGeneration = programOutTargetGeneration_.load(std::memory_order_acquire);
    packet.sourceAuthorityEpoch = sourceAuthorityEpoch_.load(std::memory_order_acquire);
    packet.processed = processed;
    metadata.callbackGeneration = packet.callbackGeneration;
    metadata.programOutTargetGeneration = packet.targetGeneration;
    metadata.sourceAuthorityEpoch = packet.sourceAuthorityEpoch;
    packet.pixelBuffer = std::move(pixelBuffer);
    packet.metadata = std::move(metadata);
    auto admission = programOutFrameSlot_.admit(std::move(packet));
    admission.displaced.reset(); // a replaced pending frame is released at once
    if (!admission.startWith) {
        return;
    }
    AddRef(); // the work item keeps the device alive
    programOutProcessedQueue_->async([this, first = std::move(*admission.startWith)]() mutable {
        runProgramOutFrameWorker(std::move(first));
        Release();
    });
}

void QMCaptureDevice::runProgramOutFrameWorker(ProgramOutFramePacket packet) {
    for (std::optional<ProgramOutFramePacket> next = std::move(packet); next;
         next = programOutFrameSlot_.complete()) {
        std::shared_ptr<QMFrameSink> target;
        {
            std::lock_guard lock(programOutTargetMutex_);
            target = programOutTarget_;
        }
        const bool current =
            next->targetGeneration == programOutTargetGeneration_.load(std::memory_order_acquire) &&
            next->sourceAuthorityEpoch == sourceAuthorityEpoch_.load(std::memory_order_acquire) &&
            sourceAuthorityHeld_.load(std::memory_order_acquire) == 0;
        if (target && current) {
            QMContainPlatformCallNoThrow("QMFrameSink", "DeckLink.programOutFrame",
                                         [&] { target->presentProgramOutFrame(*next); });
        }
    }
}

void QMCaptureDevice::discardPendingProgramOutFrame() {
    [[maybe_unused]] const auto discarded = programOutFrameSlot_.discardPending();
}

void QMCaptureDevice::enterProgramOutSourceAuthorityHold(bool force, const char* reason,
                                                         std::uint64_t callbackGeneration) {
    bool newHold = false;
    std::uint64_t epoch = 0;
    bool hadTarget = false;
    {
        std::lock_guard lock(stateMutex_);
        if (callbackGeneration != 0 && !lifecycleSnapshotIsCurrent(callbackGeneration)) {
            return;
        }
        const bool held = sourceAuthorityHeld_.load(std::memory_order_acquire) != 0;
        newHold = force || !held || programOutOpenRequested_;
        if (newHold) {
            epoch = sourceAuthorityEpoch_.fetch_add(1, std::memory_order_acq_rel) + 1;
            sameDeviceReopenLatch_.store(0, std::memory_order_release);
            sourceAuthorityHeld_.store(1, std::memory_order_release);
            programOutRecoveryGate_.begin(epoch);
            programOutOpenRequested_ = false;
            programOutRequestedConfiguration_ = {};
            programOutDeferredOpenEpoch_ = 0;
        } else {
            epoch = sourceAuthorityEpoch_.load(std::memory_order_acquire);
            programOutRecoveryGate_.restartEvidence();
        }
        programOutHALAdmissionWord_.fetch_or(kHALAdmissionBlocked, std::memory_order_acq_rel);
        std::shared_ptr<QMFrameSink> target;
        {
            std::lock_guard targetLock(programOutTargetMutex_);
            target = programOutTarget_;
        }
        hadTarget = target != nullptr;
        if (newHold && target) {
            QMContainPlatformCallNoThrow("QMFrameSink", "DeckLink.programOutHold",
                                         [&] { target->requestSourceAuthorityHold(epoch); });
        }
    }
    discardPendingProgramOutFrame();
    discardPendingProgramOutAudioPackets();
    if (!newHold) {
        return;
    }
    if (!hadTarget) {
        scheduleSameDeviceProgramOutAuthorityHold(epoch);
    }
    qmDeckLinkLog(QMDeckLinkLogLevel::error,
                  "[QMDeckLink] Program Out source-authority hold epoch=%llu reason=%s",
                  static_cast<unsigned long long>(epoch), reason != nullptr ? reason : "unknown");
}

bool QMCaptureDevice::noteProgramOutSourceAuthorityExactFrame(
    const QMSourceAuthorityConfiguration& configuration, std::uint64_t callbackGeneration,
    std::uint64_t formatWord) {
    {
        std::unique_lock lock(stateMutex_);
        if (programOutSourceAuthorityReceiptIsCurrent(configuration.sourceAuthorityEpoch) &&
            programOutOpenRequested_ && configuration != programOutRequestedConfiguration_) {
            lock.unlock();
            enterProgramOutSourceAuthorityHold(true, "exact candidate changed after authority open request",
                                               0);
            return false;
        }
    }
    std::unique_lock lock(stateMutex_);
    if (lifecycleChangesInFlight_.load(std::memory_order_acquire) != 0 ||
        lifecycleGeneration_.load(std::memory_order_acquire) != callbackGeneration ||
        !programOutSourceAuthorityReceiptIsCurrent(configuration.sourceAuthorityEpoch)) {
        return false;
    }
    if (!programOutRecoveryGate_.noteExact(configuration, callbackGeneration, formatWord)) {
        return false;
    }
    std::shared_ptr<QMFrameSink> target;
    {
        std::lock_guard targetLock(programOutTargetMutex_);
        target = programOutTarget_;
    }
    if (target) {
        programOutOpenRequested_ = true;
        programOutRequestedConfiguration_ = configuration;
        std::uint8_t answer = 0;
        QMContainPlatformCallNoThrow("QMFrameSink", "DeckLink.programOutOpen",
                                     [&] { answer = target->requestSourceAuthorityOpen(configuration); });
        if (answer == QMFrameSink::kSourceAuthorityOpened &&
            commitProgramOutSourceAuthorityHALAdmission(configuration.sourceAuthorityEpoch)) {
            sourceAuthorityHeld_.store(0, std::memory_order_release);
            programOutDeferredOpenEpoch_ = 0;
            return true;
        }
        return false;
    }
    if (programOutDeferredOpenEpoch_ == configuration.sourceAuthorityEpoch) {
        return false;
    }
    programOutOpenRequested_ = true;
    programOutRequestedConfiguration_ = configuration;
    programOutDeferredOpenEpoch_ = configuration.sourceAuthorityEpoch;
    lock.unlock();
    scheduleSameDeviceProgramOutReopen(callbackGeneration);
    return false;
}

void QMCaptureDevice::considerSameDeviceProgramOutReopenForFrame(bool exact,
                                                                 std::uint64_t callbackGeneration) {
    if (exact && lifecycleSnapshotIsCurrent(callbackGeneration) &&
        sameDeviceProgramOutIntent_.load(std::memory_order_acquire) != 0 &&
        programOutActive_.load(std::memory_order_acquire) == 0 &&
        programOutTargetCommitted_.load(std::memory_order_acquire) == 0 &&
        sameDeviceReopenLatch_.load(std::memory_order_acquire) == 0) {
        scheduleSameDeviceProgramOutReopen(callbackGeneration);
    }
}

void QMCaptureDevice::scheduleSameDeviceProgramOutAuthorityHold(std::uint64_t epoch) {
    if (!programOutReopenQueue_ || epoch == 0) {
        return;
    }
    AddRef();
    programOutReopenQueue_->async([this, epoch] {
        // The same-device output acts only on the hold that is still held; it has no hardware to stop yet.
        if (programOutSourceAuthorityReceiptIsCurrent(epoch)) {
            sameDeviceHoldRequests_.fetch_add(1, std::memory_order_acq_rel);
        }
        Release();
    });
}

void QMCaptureDevice::scheduleSameDeviceProgramOutReopen(std::uint64_t callbackGeneration) {
    if (!programOutReopenQueue_ || !lifecycleSnapshotIsCurrent(callbackGeneration) ||
        sameDeviceReopenScheduled_.exchange(true, std::memory_order_acq_rel)) {
        return; // a second request while one is queued coalesces into it
    }
    if (sameDeviceProgramOutIntent_.load(std::memory_order_acquire) == 0 &&
        sourceAuthorityHeld_.load(std::memory_order_acquire) == 0) {
        sameDeviceReopenScheduled_.store(false, std::memory_order_release);
        return;
    }
    AddRef();
    programOutReopenQueue_->async([this] {
        // The same-device output opens here once it exists; the request is counted meanwhile.
        sameDeviceReopenRequests_.fetch_add(1, std::memory_order_acq_rel);
        sameDeviceReopenScheduled_.store(false, std::memory_order_release);
        Release();
    });
}

std::uint64_t QMCaptureDevice::attachProgramOutTarget(std::shared_ptr<QMFrameSink> sink) {
    std::lock_guard lock(programOutTargetMutex_);
    programOutTarget_ = std::move(sink);
    programOutTargetCommitted_.store(programOutTarget_ ? 1 : 0, std::memory_order_release);
    return programOutTargetGeneration_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

bool QMCaptureDevice::clearProgramOutTargetIfCurrent(std::uint64_t targetGeneration,
                                                     const std::shared_ptr<QMFrameSink>& sink) {
    std::shared_ptr<QMFrameSink> released; // dropped outside the lock
    std::lock_guard lock(programOutTargetMutex_);
    if (targetGeneration != programOutTargetGeneration_.load(std::memory_order_acquire) ||
        sink != programOutTarget_) {
        return false;
    }
    released = std::move(programOutTarget_);
    programOutTargetCommitted_.store(0, std::memory_order_release);
    programOutTargetGeneration_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void QMCaptureDevice::setProgramOutActive(bool active) {
    programOutActive_.store(active ? 1 : 0, std::memory_order_release);
}

void QMCaptureDevice::setSameDeviceProgramOutIntent(bool intent, bool carriesAudio) {
    sameDeviceProgramOutIntent_.store(intent ? 1 : 0, std::memory_order_release);
    sameDeviceOutputCarriesAudio_.store(carriesAudio ? 1 : 0, std::memory_order_release);
}
