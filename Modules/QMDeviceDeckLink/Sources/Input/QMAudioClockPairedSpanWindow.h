#pragma once
// The span of video stream time and of 48 kHz audio packet time covered by consecutive complete
// callbacks of one capture run, for the audio clock drift receipt.
// A value kept by the capture device under recordingBoundaryMutex; noted on the DeckLink callback
// thread.

#include <cstdint>

struct QMAudioClockPairedSpanWindow {
    std::int64_t videoSpan = 0; // input time-scale units
    std::int64_t timeScale = 0;
    std::int64_t audioSpan = 0; // 48 kHz sample frames
    std::int64_t audioRate = 0; // 48000 once written
    std::uint64_t epoch = 0;
    std::int64_t firstStreamTime = 0;
    std::int64_t firstPacketTime = 0;
    std::int64_t lastStreamTime = 0;
    std::int64_t lastPacketTime = 0;

    struct Snapshot {
        std::int64_t videoSpan = 0;
        std::int64_t timeScale = 0;
        std::int64_t audioSpan = 0;
        std::int64_t audioRate = 0;
        std::uint64_t epoch = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    // Grows the window by one complete callback, or restarts it at this one when the epoch, time
    // scale or time order breaks. Nothing changes unless the snapshot epoch is current and non-zero,
    // the stream time is valid, the frame carries audio for recording, both times are not negative
    // and the time scale is positive.
    void noteCompleteCallback(std::uint64_t snapshotEpoch, std::uint64_t currentEpoch, bool streamTimeValid,
                              std::int64_t streamTime, std::int64_t frameTimeScale, bool audioForRecording,
                              std::int64_t packetTime48k);
    // The spans of that epoch; zeros for epoch 0 or another epoch.
    Snapshot snapshot(std::uint64_t forEpoch) const;
};
