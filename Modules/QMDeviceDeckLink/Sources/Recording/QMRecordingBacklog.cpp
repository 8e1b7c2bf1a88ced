#include <QMDeviceDeckLink/Recording/QMRecordingBacklog.h>

QMRecordingBacklogSnapshot QMRecordingBacklogCounters::recordingBacklogSnapshot() const {
    QMRecordingBacklogSnapshot snapshot;
    snapshot.framesQueued = framesQueued.load(std::memory_order_acquire);
    snapshot.frameBudget = frameBudget.load(std::memory_order_acquire);
    snapshot.bytesQueued = bytesQueued.load(std::memory_order_acquire);
    snapshot.byteBudget = byteBudget.load(std::memory_order_acquire);
    snapshot.frameCapRefusals = frameCapRefusals.load(std::memory_order_acquire);
    snapshot.byteCapRefusals = byteCapRefusals.load(std::memory_order_acquire);
    snapshot.invalidBudgetRefusals = invalidBudgetRefusals.load(std::memory_order_acquire);
    snapshot.meetsMinimumDepth = meetsMinimumDepth.load(std::memory_order_acquire);
    snapshot.meetsTargetDepth = meetsTargetDepth.load(std::memory_order_acquire);
    snapshot.deviceByteBudget = deviceByteBudget.load(std::memory_order_acquire);
    return snapshot;
}

std::optional<QMRecordingBacklogBudget::DestinationClass>
QMRecordingBacklogCounters::destinationClassFromRawValue(std::int64_t rawClass) {
    if (rawClass < 0 || rawClass > 2) {
        return std::nullopt;
    }
    return static_cast<QMRecordingBacklogBudget::DestinationClass>(rawClass);
}

bool QMRecordingBacklogCounters::setRecordingDestinationClass(std::int64_t rawClass, bool hasWriters,
                                                              bool isRecording) {
    const auto destinationClass = destinationClassFromRawValue(rawClass);
    if (!destinationClass || hasWriters || isRecording) {
        return false;
    }
    destinationClass_.store(*destinationClass, std::memory_order_release);
    return true;
}

QMRecordingBacklogBudget::DestinationClass QMRecordingBacklogCounters::recordingDestinationClass() const {
    return destinationClass_.load(std::memory_order_acquire);
}
