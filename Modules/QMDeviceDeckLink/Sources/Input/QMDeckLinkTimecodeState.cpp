#include "Input/QMDeckLinkTimecodeState.h"

bool QMDeckLinkTimecodeState::retireCurrentTimecode(const std::uint64_t* generation) {
    Listener listener;
    {
        std::lock_guard boundary(locks_.recordingBoundaryMutex);
        if (generation != nullptr && !gate_.frameCallbackIsCurrentLocked(*generation)) {
            return false;
        }
        std::lock_guard writer(locks_.writerMutex);
        currentTimecodeLocked = QMTimecode::empty();
        {
            std::lock_guard ancillary(locks_.ancillaryObservationMutex);
            // A diagnostics sample a concurrent frame took before now fails its epoch check.
            rp188Epoch.fetch_add(1);
            rp188DiagnosticRecords.fill(QMTimecode::empty());
            cameraMetadataPublisher.observeUnknownFrame();
        }
        listener = timecodeListener_;
    }
    if (listener) {
        listener(QMTimecode::empty());
    }
    return true;
}

void QMDeckLinkTimecodeState::publishCameraMetadataObservation(std::uint64_t generation,
                                                               double captureSeconds,
                                                               bool cameraReportsRecording,
                                                               bool snapshotPresent,
                                                               QMCameraMetadataSnapshot snapshot) {
    std::lock_guard boundary(locks_.recordingBoundaryMutex);
    if (!gate_.frameCallbackIsCurrentLocked(generation)) {
        return;
    }
    std::lock_guard ancillary(locks_.ancillaryObservationMutex);
    cameraMetadataPublisher.observeRecordFlag(cameraReportsRecording, captureSeconds);
    if (snapshotPresent) {
        cameraMetadataPublisher.publish(std::move(snapshot), captureSeconds);
    }
}

void QMDeckLinkTimecodeState::setTimecodeListener(Listener listener) {
    std::lock_guard writer(locks_.writerMutex);
    timecodeListener_ = std::move(listener);
}

QMTimecode QMDeckLinkTimecodeState::currentTimecode() const {
    std::lock_guard writer(locks_.writerMutex);
    return currentTimecodeLocked;
}
