#include <QMTimecode/QMCameraFrameClock.h>
#include <chrono>

namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

} // namespace

double QMCameraMetadataWallClockSeconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

QMCameraFrameClockSample QMCameraFrameClockSampleNow() {
    QMCameraFrameClockSample sample;
    sample.wallClockSeconds = QMCameraMetadataWallClockSeconds();
    sample.steadyMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    return sample;
}

double QMCameraFrameCaptureWallClockSeconds(QMCameraFrameClockSample sample, bool referenceValid,
                                            std::int64_t frameReferenceMicroseconds,
                                            std::int64_t frameDurationMicroseconds) {
    if (!referenceValid || frameDurationMicroseconds <= 0 ||
        frameDurationMicroseconds > kMicrosecondsPerSecond ||
        frameReferenceMicroseconds < frameDurationMicroseconds) {
        return sample.wallClockSeconds;
    }
    // The hardware stamps a frame when it has arrived, one duration after it began. Both terms are
    // non-negative here, so neither difference can overflow.
    const std::int64_t frameStart = frameReferenceMicroseconds - frameDurationMicroseconds;
    if (sample.steadyMicroseconds < frameStart) {
        return sample.wallClockSeconds;
    }
    const std::int64_t age = sample.steadyMicroseconds - frameStart;
    // An older reference belongs to a stalled or restarted clock, not to this frame.
    if (age > kMicrosecondsPerSecond) {
        return sample.wallClockSeconds;
    }
    return sample.wallClockSeconds - static_cast<double>(age) / static_cast<double>(kMicrosecondsPerSecond);
}
