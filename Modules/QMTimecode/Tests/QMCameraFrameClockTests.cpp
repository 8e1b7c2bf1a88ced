#include <QMTimecode/QMCameraFrameClock.h>
#include <chrono>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kWall = 1'700'000'000.5;
constexpr std::int64_t kSteady = 50'000'000; // 50 s after the monotonic epoch
constexpr std::int64_t kFrame = 41'708;      // one frame at 23.976

TEST(QMCameraFrameClock, FrameStartFromItsHardwareReference) {
    const QMCameraFrameClockSample sample{kWall, kSteady};
    struct Case {
        const char* name;
        bool valid;
        std::int64_t reference;
        std::int64_t duration;
        double expected;
    };
    const Case cases[] = {
        {"frame just arrived", true, kSteady, kFrame, kWall - kFrame / 1e6},
        {"arrived 10 ms before the callback", true, kSteady - 10'000, kFrame,
         kWall - (kFrame + 10'000) / 1e6},
        {"exactly one second old", true, kSteady - 1'000'000 + kFrame, kFrame, kWall - 1.0},
        {"just over one second old", true, kSteady - 1'000'000 + kFrame - 1, kFrame, kWall},
        {"two seconds older than the sample", true, kSteady - 2'000'000, kFrame, kWall},
        {"reference not valid", false, kSteady, kFrame, kWall},
        {"zero duration", true, kSteady, 0, kWall},
        {"negative duration", true, kSteady, -kFrame, kWall},
        {"one-second frame", true, kSteady, 1'000'000, kWall - 1.0},
        {"frame longer than a second", true, kSteady, 1'000'001, kWall},
        {"reference before the clock's start", true, kFrame - 1, kFrame, kWall},
        {"reference equal to the duration", true, kFrame, kFrame, kWall},
        {"frame started after the sample", true, kSteady + kFrame + 1, kFrame, kWall},
        {"frame starting exactly at the sample", true, kSteady + kFrame, kFrame, kWall},
        {"reference at the end of time", true, std::numeric_limits<std::int64_t>::max(), kFrame, kWall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(QMCameraFrameCaptureWallClockSeconds(sample, c.valid, c.reference, c.duration),
                         c.expected);
    }
}

// A reference of the first second after the monotonic epoch, with the sample taken at once.
TEST(QMCameraFrameClock, EarlyReferenceNearTheClockEpoch) {
    const QMCameraFrameClockSample sample{kWall, kFrame};
    EXPECT_DOUBLE_EQ(QMCameraFrameCaptureWallClockSeconds(sample, true, kFrame, kFrame),
                     kWall - kFrame / 1e6);
}

TEST(QMCameraFrameClock, SampleReadsBothClocks) {
    const double wallBefore =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto steadyBefore = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    const QMCameraFrameClockSample sample = QMCameraFrameClockSampleNow();
    const double wallNow = QMCameraMetadataWallClockSeconds();
    const auto steadyAfter = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    EXPECT_GE(sample.wallClockSeconds, wallBefore);
    EXPECT_LE(sample.wallClockSeconds, wallNow);
    EXPECT_GE(sample.steadyMicroseconds, steadyBefore);
    EXPECT_LE(sample.steadyMicroseconds, steadyAfter);
}

} // namespace
