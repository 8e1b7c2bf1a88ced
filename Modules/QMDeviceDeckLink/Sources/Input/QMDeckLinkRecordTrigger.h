#pragma once
// Commits each frame's record flag observation to the record flag detector and publishes what it
// decides as record trigger events: one event per change of the recording value, origin or
// callback generation.
//
// One per capture device, embedded in it. commitRecordFlagObservation runs on the DeckLink callback
// thread; setRecordTriggerListener on any thread. The last committed and published receipts are
// guarded by recordingBoundaryMutex, the listener by writerMutex; the listener is called with no
// lock held, so it may call back into the device.

#include "Input/QMDeckLinkInputDeviceGates.h"
#include "Input/QMRecordFlagDetector.h"

#include <cstdint>
#include <functional>

struct QMDeckLinkRecordTriggerEventReceipt {
    // Bits 0-1 the trigger mode, bits 2-63 the selection count; below 4 names no origin.
    std::uint64_t originWord = 0;
    std::uint64_t generation = 0;
    std::uint8_t recording = 0;
    // Bits 0-8 of QMRecordFlagEvidenceWord.
    std::uint64_t evidenceWord = 0;
    friend bool operator==(const QMDeckLinkRecordTriggerEventReceipt&,
                           const QMDeckLinkRecordTriggerEventReceipt&) = default;
};

class QMDeckLinkRecordTrigger {
public:
    using Listener = std::function<void(const QMDeckLinkRecordTriggerEventReceipt&)>;

    QMDeckLinkRecordTrigger(QMDeckLinkInputLocks locks, QMRecordFlagDetector& detector,
                            QMDeckLinkInputCallbackGate& gate)
        : locks_(locks), detector_(detector), gate_(gate) {}

    // receipt carries the origin word and generation of the frame's snapshot.
    void commitRecordFlagObservation(const QMRecordFlagDetector::FrameObservation& observation,
                                     const QMDeckLinkRecordTriggerEventReceipt& receipt);
    void setRecordTriggerListener(Listener listener);
    // Takes recordingBoundaryMutex.
    bool recordTriggerOriginIsCurrent(const QMDeckLinkRecordTriggerEventReceipt& receipt) const;

    // Guarded by recordingBoundaryMutex.
    QMDeckLinkRecordTriggerEventReceipt lastCommittedTriggerReceipt;
    QMDeckLinkRecordTriggerEventReceipt lastPublishedTriggerEvent;

private:
    QMDeckLinkInputLocks locks_;
    QMRecordFlagDetector& detector_;
    QMDeckLinkInputCallbackGate& gate_;
    Listener recordTriggerListener_; // guarded by writerMutex
};
