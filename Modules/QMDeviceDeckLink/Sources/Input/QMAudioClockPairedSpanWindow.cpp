#include "Input/QMAudioClockPairedSpanWindow.h"

namespace {
constexpr std::int64_t kAudioRate = 48000;
}

void QMAudioClockPairedSpanWindow::noteCompleteCallback(std::uint64_t snapshotEpoch,
                                                        std::uint64_t currentEpoch, bool streamTimeValid,
                                                        std::int64_t streamTime, std::int64_t frameTimeScale,
                                                        bool audioForRecording, std::int64_t packetTime48k) {
    if (snapshotEpoch == 0 || snapshotEpoch != currentEpoch || !streamTimeValid || !audioForRecording ||
        streamTime < 0 || packetTime48k < 0 || frameTimeScale <= 0) {
        return;
    }
    if (epoch == snapshotEpoch && timeScale == frameTimeScale && streamTime >= lastStreamTime &&
        packetTime48k >= lastPacketTime) {
        lastStreamTime = streamTime;
        lastPacketTime = packetTime48k;
        videoSpan = streamTime - firstStreamTime;
        audioSpan = packetTime48k - firstPacketTime;
        audioRate = kAudioRate;
        return;
    }
    firstStreamTime = lastStreamTime = streamTime;
    firstPacketTime = lastPacketTime = packetTime48k;
    videoSpan = 0;
    audioSpan = 0;
    timeScale = frameTimeScale;
    audioRate = kAudioRate;
    epoch = snapshotEpoch;
}

QMAudioClockPairedSpanWindow::Snapshot QMAudioClockPairedSpanWindow::snapshot(std::uint64_t forEpoch) const {
    if (forEpoch == 0 || forEpoch != epoch) {
        return {};
    }
    return {videoSpan, timeScale, audioSpan, audioRate, epoch};
}
