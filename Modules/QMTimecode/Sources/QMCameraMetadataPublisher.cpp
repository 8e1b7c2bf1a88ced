#include <QMTimecode/QMCameraMetadataPublisher.h>
#include <utility>

void QMCameraMetadataPublisher::publish(QMCameraMetadataSnapshot snapshot, double observationTime) {
    ++observationCount_;
    snapshot.observationSequence = observationCount_;
    if (!snapshot.semanticallyEquals(latest_)) {
        ++revision_;
    }
    snapshot.revision = revision_;
    snapshot.observationTime = observationTime;
    // The record state lives in the publisher; snapshot() adds it to each copy.
    snapshot.recordFlagHighSince.reset();
    latest_ = std::move(snapshot);
}

void QMCameraMetadataPublisher::observeRecordFlag(bool recordFlag, double time) {
    if (recordFlag && !recordFlagHigh_) {
        recordFlagHighSince_ = time;
    }
    recordFlagHigh_ = recordFlag;
}

void QMCameraMetadataPublisher::observeUnknownFrame() {
    recordFlagHigh_ = false;
}

QMCameraMetadataSnapshot QMCameraMetadataPublisher::snapshot() const {
    QMCameraMetadataSnapshot copy = latest_;
    if (recordFlagHigh_) {
        copy.recordFlagHighSince = recordFlagHighSince_;
    } else {
        copy.recordFlagHighSince.reset();
    }
    return copy;
}
