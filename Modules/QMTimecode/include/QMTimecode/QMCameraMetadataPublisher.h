#pragma once
// The newest camera metadata of one capture device, with a revision that moves only when the shot
// content changes, and the time since which the camera's record flag has been high.
//
// One per capture device, owned by it for its whole life. Not thread-safe on purpose: the device
// guards every call (publish and observe on its capture thread, snapshot() from the engine bridge)
// with its own mutex.

#include <QMTimecode/QMCameraMetadataSnapshot.h>
#include <cstdint>

class QMCameraMetadataPublisher {
public:
    // Stores `snapshot` as the latest, numbering the observation and bumping the revision only when the
    // content differs (semanticallyEquals) from the previous latest. `observationTime` is wall-clock
    // seconds.
    void publish(QMCameraMetadataSnapshot snapshot, double observationTime);

    // Feeds the camera's record flag of one frame; a rising flag remembers `time` as its high-since
    // time.
    void observeRecordFlag(bool recordFlag, double time);

    // A frame without a readable record flag: the flag counts as low, so the next high one starts a new
    // high-since time.
    void observeUnknownFrame();

    // A copy of the latest snapshot, carrying recordFlagHighSince while the record flag is high.
    QMCameraMetadataSnapshot snapshot() const;

private:
    QMCameraMetadataSnapshot latest_;
    std::uint64_t revision_ = 0;
    std::uint64_t observationCount_ = 0;
    bool recordFlagHigh_ = false;
    double recordFlagHighSince_ = 0;
};
