// The capture device's native media positions: the current take's state and the requests made of it.

#include "Device/QMCaptureDeviceInputSide.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>

std::shared_ptr<QMCaptureDevice::NativeMediaPositionToken> QMCaptureDevice::sealNativeMediaPositionVideo(
    const std::shared_ptr<NativeMediaPositionState>& state,
    const std::vector<std::shared_ptr<QMProResWriter>>& writers, std::uint64_t writerGeneration,
    std::uint64_t captureGeneration, std::int64_t frameDuration, std::int64_t timeScale, bool synthetic) {
    return QMNativeMediaPositions::seal(state, writers, writerGeneration, captureGeneration, frameDuration,
                                        timeScale, synthetic);
}

void QMCaptureDevice::settleNativeMediaPositionVideo(
    const std::shared_ptr<NativeMediaPositionState>& state,
    const std::shared_ptr<NativeMediaPositionToken>& token,
    const std::vector<QMVideoAppendPosition>& appendPositions, QMNativeMediaPositionStatus status) {
    QMNativeMediaPositions::settle(state, token, appendPositions, status);
}

void QMCaptureDevice::invalidateNativeMediaPositionLatest() {
    QMNativeMediaPositions::invalidateLatest(nativeMediaPositions_.current());
}

void QMCaptureDevice::requestRecordingMediaPosition(std::uint64_t actionID, QMNativeMediaActionKind kind,
                                                    std::uint64_t writerGeneration,
                                                    QMNativeMediaPositionCompletion completion) {
    if (!completion) {
        return;
    }
    std::optional<QMNativeMediaPositionReceipt> answer;
    {
        std::lock_guard boundary(inputSide_->recordingBoundaryMutex);
        const std::shared_ptr<NativeMediaPositionState> state = nativeMediaPositions_.current();
        std::uint64_t currentWriterGeneration = 0;
        {
            std::lock_guard writer(writerMutex_);
            currentWriterGeneration = inputSide_->take.writerGeneration;
        }
        QMNativeMediaPositionRequestContext context;
        context.recording = ioState_.load(std::memory_order_acquire) == QMDeviceIOState::recording;
        context.currentWriterGeneration = currentWriterGeneration;
        context.paused = (inputSide_->timeline.pauseState.load(std::memory_order_acquire) & 1) != 0;
        context.captureGenerationIsCurrent = [this](std::uint64_t captureGeneration) {
            return lifecycleChangesInFlight_.load(std::memory_order_acquire) == 0 &&
                   lifecycleGeneration_.load(std::memory_order_acquire) == captureGeneration;
        };
        answer =
            QMNativeMediaPositions::request(state, actionID, kind, writerGeneration, context, completion);
    }
    if (answer) {
        QMNativeMediaPositions::deliver(completion, *answer);
    }
}

std::shared_ptr<QMCaptureDevice::NativeMediaPositionState>
QMCaptureDevice::openNativeMediaPositions(std::uint64_t takeGeneration) {
    auto state = std::make_shared<NativeMediaPositionState>(takeGeneration);
    QMNativeMediaPositions::close(nativeMediaPositions_.replace(state));
    return state;
}

void QMCaptureDevice::closeNativeMediaPositions() {
    QMNativeMediaPositions::close(nativeMediaPositions_.replace(nullptr));
}

std::shared_ptr<QMCaptureDevice::NativeMediaPositionState> QMCaptureDevice::nativeMediaPositionState() const {
    return nativeMediaPositions_.current();
}

void QMCaptureDevice::setRecordingPauseState(std::uint64_t pauseState) {
    std::lock_guard boundary(inputSide_->recordingBoundaryMutex);
    inputSide_->timeline.pauseState.store(pauseState, std::memory_order_release);
}
