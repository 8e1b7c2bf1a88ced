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
    // The take a capture gate serves: its stop entry, writer generation and lifecycle generation.
    struct TakeIdentity {
        std::uint64_t stopEntry = 0;
        std::uint64_t writerGeneration = 0;
        std::uint64_t lifecycleGeneration = 0;

        bool isValid() const { return stopEntry != 0 && writerGeneration != 0 && lifecycleGeneration != 0; }
        friend bool operator==(const TakeIdentity&, const TakeIdentity&) = default;
    };

    // Records the last real video frame.
    void recordVideoFrame(QMRecordingMediaTime time, QMRecordingMediaTime duration,
                          std::int32_t pictureStructure);
    // Binds the gate to a take (an invalid identity deactivates it).
    void activate(const TakeIdentity& identity) { identity_ = identity; }
    // Tells the gate that the signal is lost, for the take it serves only.
    void confirmNoSignal(const TakeIdentity& identity) {
        if (identity_.isValid() && identity_ == identity) {
            noSignalConfirmed_ = true;
        }
    }
    // Back to the initial state: flags, identities and counters zero, reference times invalid, enabled.
    void reset() { *this = CaptureGate{}; }

    bool enabled() const { return enabled_; }
    bool hasVideoFrame() const { return lastVideoTime_.valid; }
    bool noSignalConfirmed() const { return noSignalConfirmed_; }
    const TakeIdentity& identity() const { return identity_; }
    std::uint64_t videoFramesRecorded() const { return videoFramesRecorded_; }

private:
    bool enabled_ = true;
    bool noSignalConfirmed_ = false;
    TakeIdentity identity_;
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
