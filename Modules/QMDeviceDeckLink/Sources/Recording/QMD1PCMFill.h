#pragma once
// The device's PCM fill capture gate, which the recording timeline resets; the permit an entry
// carries for its card audio packet is the shared QMD1PCMFill::Permit. The gate's verdicts belong to
// the recording control code that owns the fill rules.
// CaptureGate is a member of the capture device, used only under its recordingTimelineMutex.

#include "Recording/QMRecordingMediaTime.h"

#include <QMMediaTypes/Audio/QMD1PCMFill.h>

#include <cstdint>

namespace QMD1PCMFill {

class CaptureGate {
public:
    // Records the last real video frame.
    void recordVideoFrame(QMRecordingMediaTime time, QMRecordingMediaTime duration,
                          std::int32_t pictureStructure);
    // Tells the gate that the signal is lost.
    void confirmNoSignal() { noSignalConfirmed_ = true; }
    // Back to the initial state: flags, identities and counters zero, reference times invalid, enabled.
    void reset() { *this = CaptureGate{}; }

    bool enabled() const { return enabled_; }
    bool hasVideoFrame() const { return lastVideoTime_.valid; }
    bool noSignalConfirmed() const { return noSignalConfirmed_; }
    std::uint64_t videoFramesRecorded() const { return videoFramesRecorded_; }

private:
    bool enabled_ = true;
    bool noSignalConfirmed_ = false;
    QMRecordingMediaTime lastVideoTime_ = QMRecordingMediaTime::invalid();
    QMRecordingMediaTime lastVideoDuration_ = QMRecordingMediaTime::invalid();
    std::int32_t lastPictureStructure_ = 0;
    std::uint64_t videoFramesRecorded_ = 0;
};

inline void CaptureGate::recordVideoFrame(QMRecordingMediaTime time, QMRecordingMediaTime duration,
                                          std::int32_t pictureStructure) {
    lastVideoTime_ = time;
    lastVideoDuration_ = duration;
    lastPictureStructure_ = pictureStructure;
    ++videoFramesRecorded_;
}

} // namespace QMD1PCMFill
