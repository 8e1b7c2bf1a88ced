#include "Device/QMCaptureDeviceInputSide.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>

QMCaptureDeviceInputSide::QMCaptureDeviceInputSide(QMCaptureDeviceGateWords gateWords, std::mutex& writer,
                                                   const void* deviceKey)
    : gates(gateWords), writerMutex(writer),
      timecode({recordingBoundaryMutex, writerMutex, ancillary.ancillaryObservationMutex}, gate),
      recordTrigger({recordingBoundaryMutex, writerMutex, ancillary.ancillaryObservationMutex},
                    recordFlagDetector, gate),
      stopSchedulingState(QMRecordingIntegrity::stopSchedulingStateFor(deviceKey)), deviceKey_(deviceKey) {}

QMCaptureDeviceInputSide::~QMCaptureDeviceInputSide() {
    QMRecordingIntegrity::forgetStopSchedulingState(deviceKey_);
}

bool QMCaptureDeviceInputSide::lifecycleSnapshotIsCurrent(std::uint64_t generation) const {
    return gates.lifecycleChangesInFlight.load(std::memory_order_acquire) == 0 &&
           gates.lifecycleGeneration.load(std::memory_order_acquire) == generation;
}

QMRecordFlagDetector::FrameConfiguration QMCaptureDeviceInputSide::frameConfiguration() const {
    QMRecordFlagDetector::FrameConfiguration configuration;
    configuration.recordFlagEnabled = recordFlagEnabled.load(std::memory_order_acquire) ? 1 : 0;
    configuration.triggerMode =
        static_cast<std::int32_t>(recordTriggerOriginWord.load(std::memory_order_acquire) & 3);
    configuration.recordFlagMode = QMRecordFlagDetector::recordFlagModeAutomatic;
    configuration.cameraStatusAncillaryAvailable = 1;
    return configuration;
}

void QMCaptureDeviceInputSide::setRecordFlagEnabled(bool enabled) {
    if (recordFlagEnabled.exchange(enabled, std::memory_order_acq_rel) == enabled) {
        return;
    }
    // The origin advances by 4 and keeps the trigger mode in its low bits; from the largest value it
    // restarts at 4.
    std::uint64_t word = recordTriggerOriginWord.load(std::memory_order_acquire);
    std::uint64_t next = 0;
    do {
        next = word > ~std::uint64_t{0} - 4 ? 4 | (word & 3) : word + 4;
    } while (!recordTriggerOriginWord.compare_exchange_weak(word, next, std::memory_order_acq_rel));
    recordFlagDetector.requestObservationReset();
}

bool QMCaptureDeviceInputSide::Gate::frameCallbackIsCurrentLocked(std::uint64_t generation) const {
    return side_.gates.acceptInputCallbacks.load(std::memory_order_acquire) &&
           side_.lifecycleSnapshotIsCurrent(generation);
}

bool QMCaptureDeviceInputSide::Gate::recordTriggerOriginIsCurrentLocked(
    const QMDeckLinkRecordTriggerEventReceipt& receipt) const {
    return receipt.originWord >= 4 && receipt.generation != 0 &&
           receipt.originWord == side_.recordTriggerOriginWord.load(std::memory_order_acquire) &&
           frameCallbackIsCurrentLocked(receipt.generation);
}

void QMCaptureDeviceInputSide::Gate::notifyRecordTriggerChanged() {
    if (side_.recordTriggerChanged) {
        side_.recordTriggerChanged();
    }
}

void QMCameraRecordFlagFollower::processObservation(const FrameObservation& observation) {
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) {
        known_.store(false, std::memory_order_release);
        recording_.store(false, std::memory_order_release);
    }
    if (observation.configuration.recordFlagEnabled == 0 || observation.frameSeen == 0) {
        return;
    }
    if (observation.inputSourcePresent == 0) {
        known_.store(false, std::memory_order_release);
        return;
    }
    bool recording = false;
    if (observation.cameraStatus.frameStatusSeen != 0) {
        recording = observation.cameraStatus.frameStatusRecording != 0;
    } else {
        for (const auto& slot : observation.slots) {
            recording = recording || (slot.present != 0 && slot.recordingTriggered != 0);
        }
    }
    recording_.store(recording, std::memory_order_release);
    known_.store(true, std::memory_order_release);
}

std::shared_ptr<QMCaptureDeviceInputSide> QMCaptureDevice::makeInputSide(QMCaptureDevice& device) {
    auto side = std::make_shared<QMCaptureDeviceInputSide>(
        QMCaptureDeviceGateWords{device.acceptInputCallbacks_, device.lifecycleGeneration_,
                                 device.lifecycleChangesInFlight_},
        device.writerMutex_, &device);
    side->recordTriggerChanged = [&device] { device.notifyStatus(QMDeviceStatus::recordTriggerChanged); };
    return side;
}

void QMCaptureDevice::setTimecodeListener(std::function<void(const QMTimecode&)> listener) {
    inputSide_->timecode.setTimecodeListener(std::move(listener));
}

void QMCaptureDevice::setRecordFlagEnabled(bool enabled) {
    inputSide_->setRecordFlagEnabled(enabled);
}

void QMCaptureDevice::setPreRecordSeconds(std::int32_t seconds) {
    inputSide_->preRecord.setPreRecordSeconds(seconds);
}

void QMCaptureDevice::setCaptureAudioBus(std::shared_ptr<QMCaptureAudioBus> bus) {
    std::lock_guard lock(inputSide_->consumersMutex);
    inputSide_->audioBus = std::move(bus);
}

QMPixelBufferRef QMCaptureDevice::latestPreviewPixelBuffer() const {
    std::lock_guard lock(inputSide_->previewMutex);
    return inputSide_->latestPreview;
}
