#pragma once
// The capture device's current timecode and its listener, the RP188 diagnostics epoch and records,
// and the camera metadata publisher: retiring the timecode when the input stops delivering it, and
// publishing each frame's camera metadata observation.
//
// One per capture device, embedded in it; every operation runs on the DeckLink callback thread or a
// device path that stops capture. Guards: the current timecode and the listener by writerMutex;
// the diagnostics and the publisher by ancillaryObservationMutex; rp188Epoch is an atomic changed
// under that lock. The listener is called with no lock held.

#include "Input/QMDeckLinkInputDeviceGates.h"

#include <QMDeviceDeckLink/Input/QMTimecode.h>
#include <QMTimecode/QMCameraMetadataPublisher.h>
#include <array>
#include <atomic>
#include <functional>

class QMDeckLinkTimecodeState {
public:
    using Listener = std::function<void(const QMTimecode&)>;

    QMDeckLinkTimecodeState(QMDeckLinkInputLocks locks, QMDeckLinkInputCallbackGate& gate)
        : locks_(locks), gate_(gate) {}

    // Resets the current timecode to the empty one, advances the RP188 epoch, empties the RP188
    // diagnostics, notes an unknown camera frame and tells the listener. With a generation given,
    // does nothing and answers false while that generation is not current.
    bool retireCurrentTimecode(const std::uint64_t* generation);
    void invalidateCurrentTimecode() { retireCurrentTimecode(nullptr); }

    // Under a current generation: the camera's record flag and, when present, its metadata snapshot.
    void publishCameraMetadataObservation(std::uint64_t generation, double captureSeconds,
                                          bool cameraReportsRecording, bool snapshotPresent,
                                          QMCameraMetadataSnapshot snapshot);

    void setTimecodeListener(Listener listener);
    // A copy of the listener; the caller holds writerMutex.
    Listener timecodeListenerLocked() const { return timecodeListener_; }
    // Takes writerMutex.
    QMTimecode currentTimecode() const;

    // Guarded by writerMutex.
    QMTimecode currentTimecodeLocked;
    std::atomic<std::uint64_t> rp188Epoch{0};
    // Guarded by ancillaryObservationMutex: one record per physical RP188 slot.
    std::array<QMTimecode, 4> rp188DiagnosticRecords{};
    QMCameraMetadataPublisher cameraMetadataPublisher;

private:
    QMDeckLinkInputLocks locks_;
    QMDeckLinkInputCallbackGate& gate_;
    Listener timecodeListener_; // guarded by writerMutex
};
