// The capture device's writer bindings and its buffered takes' live media admission.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Recording/QMBufferedLiveAdmission.h"
#include "Recording/QMRecordingIntegrity.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <algorithm>

// What the buffered take admission asks of the device, lent for one call.
class QMCaptureDevice::BufferedTakeServices final : public QMBufferedTakeDevice {
public:
    explicit BufferedTakeServices(QMCaptureDevice& device) : device_(device) {}

    void invalidateNativeMediaPositionLatest() override { device_.invalidateNativeMediaPositionLatest(); }
    QMBufferedAudioFormat bufferedAdmissionAudioFormat() override {
        std::lock_guard writer(device_.writerMutex_);
        return {device_.recordingWriters_.audioChannelCount, device_.recordingWriters_.audioBitsPerSample};
    }
    void noteWriterGenerationStoppedForContractChange(std::uint64_t writerGeneration) override {
        std::lock_guard writer(device_.writerMutex_);
        if (writerGeneration != 0 && device_.inputSide_->take.writerGeneration == writerGeneration) {
            device_.writerGenerationStoppedForContractChange_.store(writerGeneration,
                                                                    std::memory_order_release);
        }
    }
    void checkWriteResult(QMWriteResult result) override { device_.checkWriteResult(result); }
    bool requestBufferedAutoStop(std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                 std::uint64_t writerGeneration) override {
        return device_.requestBufferedAutoStop(takeGeneration, reason, writerGeneration);
    }
    // The no-append run counts only real frames that reached the writers: a dropped frame is counted
    // through checkWriteResult only.
    void noteUpstreamVideoDrop(std::uint64_t, std::uint64_t) override {}
    bool reserveBufferedTakeStop(std::uint64_t takeGeneration) override {
        return QMRecordingIntegrity::reserveBufferedTakeStop(
            device_.ioState_, *device_.inputSide_->stopSchedulingState, takeGeneration);
    }
    void setHasActiveRecording() override {
        // The buffered take's finalisation: recording control, which ends it, is not built yet.
        device_.activeTakeFinalisations_.fetch_add(1, std::memory_order_acq_rel);
    }
    void raiseDeviceError(QMDeviceError error) override { device_.notifyError(error, false); }
    std::chrono::steady_clock::time_point steadyNow() override { return std::chrono::steady_clock::now(); }

private:
    QMCaptureDevice& device_;
};

bool QMCaptureDevice::OrdinaryWriterQueueBinding::ownsWriters(
    const std::vector<std::shared_ptr<QMProResWriter>>& given) const {
    if (writers.empty() || given.empty()) {
        return false;
    }
    bool anyGiven = false;
    for (const auto& writer : given) {
        if (!writer) {
            continue;
        }
        anyGiven = true;
        if (std::find(writers.begin(), writers.end(), writer) == writers.end()) {
            return false;
        }
    }
    return anyGiven;
}

bool QMCaptureDevice::OrdinaryWriterQueueBinding::sameFormat(const OrdinaryWriterQueueBinding& other) const {
    return videoWidth == other.videoWidth && videoHeight == other.videoHeight &&
           pixelFormat == other.pixelFormat && pictureStructure == other.pictureStructure &&
           frameDuration == other.frameDuration && timeScale == other.timeScale &&
           audioChannelCount == other.audioChannelCount && audioBitsPerSample == other.audioBitsPerSample &&
           audioBusInputSession == other.audioBusInputSession;
}

QMCaptureDevice::OrdinaryWriterQueueBinding
QMCaptureDevice::snapshotOrdinaryWriterQueueBindingLocked() const {
    OrdinaryWriterQueueBinding binding = recordingWriters_;
    binding.writers = inputSide_->take.writers;
    return binding;
}

bool QMCaptureDevice::ordinaryWriterQueueBindingIsCurrentLocked(
    const OrdinaryWriterQueueBinding& binding) const {
    return binding.ownsWriters(inputSide_->take.writers) && binding.sameFormat(recordingWriters_);
}

std::shared_ptr<const QMCaptureDevice::BufferedWriterGeneration>
QMCaptureDevice::snapshotBufferedWriterGeneration() const {
    auto generation = std::make_shared<BufferedWriterGeneration>();
    std::lock_guard writer(writerMutex_);
    generation->writers = inputSide_->take.writers;
    generation->contractReceipt = writerContractReceipt_;
    generation->writerGeneration = inputSide_->take.writerGeneration;
    generation->contractRequired = writerContractRequired_;
    generation->videoWidth = recordingWriters_.videoWidth;
    generation->videoHeight = recordingWriters_.videoHeight;
    generation->pixelFormat = recordingWriters_.pixelFormat;
    generation->pictureStructure = recordingWriters_.pictureStructure;
    return generation;
}

std::uint64_t QMCaptureDevice::bindRecordingWriters(OrdinaryWriterQueueBinding binding,
                                                    const QMFrameSignalReceipt& contract,
                                                    bool contractRequired) {
    std::lock_guard writer(writerMutex_);
    QMCaptureTakeState& take = inputSide_->take;
    take.writers = std::move(binding.writers); // the take's one writer list
    recordingWriters_ = std::move(binding);
    recordingWriters_.writers.clear();
    writerContractReceipt_ = contract;
    writerContractRequired_ = contractRequired;
    return take.writerGeneration = ++take.lastIssuedGeneration;
}

std::uint64_t QMCaptureDevice::currentWriterGeneration() const {
    std::lock_guard writer(writerMutex_);
    return inputSide_->take.writerGeneration;
}

std::uint64_t QMCaptureDevice::writerGenerationStoppedForContractChange() const {
    return writerGenerationStoppedForContractChange_.load(std::memory_order_acquire);
}

bool QMCaptureDevice::admitBufferedLiveMedia(const std::shared_ptr<BufferedTake>& take,
                                             PreRecordEntry&& entry, std::int64_t timeScale,
                                             std::uint64_t pauseEpoch, std::uint64_t sourceAuthorityEpoch,
                                             bool synthetic) {
    BufferedTakeServices services(*this);
    const QMBufferedLiveProcessBudget budget{kQMBufferedExtraLiveBytesInProcess,
                                             kQMBufferedTakesPumpingInProcess,
                                             QMBufferedLiveAggregateByteLimit()};
    return QMBufferedLiveAdmission::admit(services, take, std::move(entry), timeScale, pauseEpoch,
                                          sourceAuthorityEpoch, synthetic, budget);
}

std::shared_ptr<QMCaptureDevice::BufferedTake> QMCaptureDevice::currentBufferedTake() const {
    std::lock_guard boundary(inputSide_->recordingBoundaryMutex);
    return bufferedTake_;
}

void QMCaptureDevice::setCurrentBufferedTake(std::shared_ptr<BufferedTake> take) {
    std::lock_guard boundary(inputSide_->recordingBoundaryMutex);
    bufferedTake_ = std::move(take);
}

void QMCaptureDevice::closeBufferedTakeAdmission(const std::shared_ptr<BufferedTake>& take, bool finalize) {
    BufferedTakeServices services(*this);
    QMBufferedLiveAdmission::closeAdmission(services, take, finalize);
}

void QMCaptureDevice::failBufferedLiveAdmission(const std::shared_ptr<BufferedTake>& take, bool videoOffered,
                                                std::uint64_t audioBlocksOffered) {
    BufferedTakeServices services(*this);
    QMBufferedLiveAdmission::failAdmission(services, take, videoOffered, audioBlocksOffered);
}

bool QMCaptureDevice::requestBufferedAutoStopWithBoundaryHeld(std::uint64_t takeGeneration,
                                                              QMBufferedTakeTerminalReason reason,
                                                              std::uint64_t writerGeneration) {
    BufferedTakeServices services(*this);
    return QMBufferedLiveAdmission::requestAutoStopWithBoundaryHeld(services, bufferedTake_, takeGeneration,
                                                                    reason, writerGeneration);
}

bool QMCaptureDevice::requestBufferedAutoStop(std::uint64_t takeGeneration,
                                              QMBufferedTakeTerminalReason reason,
                                              std::uint64_t writerGeneration) {
    std::lock_guard boundary(inputSide_->recordingBoundaryMutex);
    return requestBufferedAutoStopWithBoundaryHeld(takeGeneration, reason, writerGeneration);
}

void QMCaptureDevice::checkWriteResult(QMWriteResult result) {
    switch (result) {
    case QMWriteResult::videoFrameLost:
    case QMWriteResult::writeFailed:
        droppedVideoFrames_.fetch_add(1, std::memory_order_acq_rel);
        break;
    case QMWriteResult::audioBlockLost:
        droppedAudioBlocks_.fetch_add(1, std::memory_order_acq_rel);
        break;
    case QMWriteResult::written:
    case QMWriteResult::noLoss:
        break;
    }
}
