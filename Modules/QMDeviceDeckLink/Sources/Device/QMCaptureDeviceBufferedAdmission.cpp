// The capture device's writer bindings and its buffered takes' live media admission.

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
        if (writerGeneration != 0 &&
            device_.writerGeneration_.load(std::memory_order_acquire) == writerGeneration) {
            device_.writerGenerationStoppedForContractChange_.store(writerGeneration,
                                                                    std::memory_order_release);
        }
    }
    void checkWriteResult(QMWriteResult result) override { device_.checkWriteResult(result); }
    bool requestBufferedAutoStop(std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                 std::uint64_t writerGeneration) override {
        return device_.requestBufferedAutoStop(takeGeneration, reason, writerGeneration);
    }
    // The upstream video drop feed belongs to the no-append watchdog's run, which the device does not
    // keep yet: a dropped frame is counted through checkWriteResult only.
    void noteUpstreamVideoDrop(std::uint64_t, std::uint64_t) override {}
    bool reserveBufferedTakeStop(std::uint64_t takeGeneration) override {
        const auto state = QMRecordingIntegrity::stopSchedulingStateFor(&device_);
        return QMRecordingIntegrity::reserveBufferedTakeStop(device_.ioState_, *state, takeGeneration);
    }
    void setHasActiveRecording() override {
        device_.hasActiveRecording_.store(true, std::memory_order_release);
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
    return recordingWriters_;
}

bool QMCaptureDevice::ordinaryWriterQueueBindingIsCurrentLocked(
    const OrdinaryWriterQueueBinding& binding) const {
    return binding.ownsWriters(recordingWriters_.writers) && binding.sameFormat(recordingWriters_);
}

std::shared_ptr<const QMCaptureDevice::BufferedWriterGeneration>
QMCaptureDevice::snapshotBufferedWriterGeneration() const {
    auto generation = std::make_shared<BufferedWriterGeneration>();
    std::lock_guard writer(writerMutex_);
    generation->writers = recordingWriters_.writers;
    generation->contractReceipt = writerContractReceipt_;
    generation->writerGeneration = writerGeneration_.load(std::memory_order_acquire);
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
    recordingWriters_ = std::move(binding);
    writerContractReceipt_ = contract;
    writerContractRequired_ = contractRequired;
    return writerGeneration_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::uint64_t QMCaptureDevice::currentWriterGeneration() const {
    return writerGeneration_.load(std::memory_order_acquire);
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
    std::lock_guard boundary(recordingBoundaryMutex_);
    return bufferedTake_;
}

void QMCaptureDevice::setCurrentBufferedTake(std::shared_ptr<BufferedTake> take) {
    std::lock_guard boundary(recordingBoundaryMutex_);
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
    std::lock_guard boundary(recordingBoundaryMutex_);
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
