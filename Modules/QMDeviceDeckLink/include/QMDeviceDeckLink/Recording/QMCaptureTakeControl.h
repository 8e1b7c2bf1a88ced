#pragma once
// What the capture device's input side asks of the take it records while the input changes under
// it: which take runs, closing its live MXF files early, noting an input transition, and stopping it.
// The device's recording control implements it; the device holds it by shared ownership.
//
// Threads: called on the DeckLink callback thread with the device's capture lifecycle mutex held, so
// no member may wait for that mutex (a stop finishes its work on the device's writer queue).

#include <cstdint>

class QMCaptureTakeControl {
public:
    struct TakeView {
        std::uint64_t writerGeneration = 0; // 0: no take
        bool hasWriter = false;
        bool everyWriterIsLiveMXF = false;
    };

    virtual ~QMCaptureTakeControl() = default;
    // The take being recorded; called with the device's writer mutex held (must not take it).
    virtual TakeView currentTakeLocked() const = 0;
    // Asks the take's live MXF writers to close early for the reason (4: input format change),
    // keeping what was written as a finalised prefix.
    virtual void closeLiveMXFWritersForInputDiscontinuity(std::uint8_t reason, std::uint64_t writerGeneration,
                                                          bool stopAfterwards) = 0;
    // A change of the input signal, noted as an upstream video drop of cause 1 for the take's
    // no-append run.
    virtual void noteInputTransitionDrop() = 0;
    // Stops the take of that writer generation without renaming its files. Leaves the device no longer
    // recording when it returns; the writers finish on the writer queue.
    virtual void stopRecordingWithRetarget(bool asynchronous, std::uint64_t writerGeneration) = 0;
    virtual void stopRecording(bool asynchronous) = 0;
    virtual void joinBufferedTakeFinalizationForTeardown() = 0;
};
