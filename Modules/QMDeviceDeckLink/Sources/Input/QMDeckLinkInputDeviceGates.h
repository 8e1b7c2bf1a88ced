#pragma once
// The slice of the capture device that the input's record-flag and timecode components call back:
// the device's locks and its currency tests. The device owns all of it and outlives the
// components it lends it to.
//
// Lock order: recordingBoundaryMutex -> writerMutex -> ancillaryObservationMutex.

#include <cstdint>
#include <mutex>

struct QMDeckLinkRecordTriggerEventReceipt;

struct QMDeckLinkInputLocks {
    std::mutex& recordingBoundaryMutex;
    std::mutex& writerMutex;
    std::mutex& ancillaryObservationMutex;
};

class QMDeckLinkInputCallbackGate {
public:
    virtual ~QMDeckLinkInputCallbackGate() = default;
    // With recordingBoundaryMutex held: input callbacks accepted, no lifecycle change in flight and
    // the generation is the current lifecycle generation.
    virtual bool frameCallbackIsCurrentLocked(std::uint64_t generation) const = 0;
    // With recordingBoundaryMutex held: the receipt's origin and generation are still current.
    virtual bool
    recordTriggerOriginIsCurrentLocked(const QMDeckLinkRecordTriggerEventReceipt& receipt) const = 0;
    // The synchronous recordTriggerChanged status, on the calling thread with no lock held.
    virtual void notifyRecordTriggerChanged() = 0;
};
