// Marks during a take on the simulated card: answered from where the take's writer put the frames.

#include "Device/CaptureArrivalTestSupport.h"
#include "Device/QMCaptureDeviceInputSide.h"

#include <thread>

using namespace capture_test;

namespace {

constexpr const char* kStudioCard = R"({"clock": "virtual", "cards": [{
    "signal": {"mode": "Hp59", "sampling": "yuv422", "colorimetry": "rec709", "transfer": "sdr", "vpid": true,
               "cameraRecording": false}}]})";

constexpr std::int64_t kFrameDuration = 1001;
constexpr std::int32_t kTimeScale = 60000;

class CaptureMediaPositionTest : public CaptureArrivalTest {
protected:
    void SetUp() override {
        CaptureArrivalTest::SetUp();
        makeDevice(kStudioCard);
        startCapture();
        writerGeneration = beginTake();
        ASSERT_NE(writerGeneration, 0u);
    }

    // Asks for a mark; its answers are collected in answers.
    void ask(std::uint64_t actionID, QMNativeMediaActionKind kind) {
        captureDevice->requestRecordingMediaPosition(actionID, kind, writerGeneration,
                                                     [this](const QMNativeMediaPositionReceipt& receipt) {
                                                         std::lock_guard lock(answersMutex);
                                                         answers.push_back(receipt);
                                                     });
    }
    std::vector<QMNativeMediaPositionReceipt> answered() {
        std::lock_guard lock(answersMutex);
        return answers;
    }
    // The mapped time the writer was handed the newest frame at.
    std::int64_t newestWrittenTime() const {
        const auto items = writer->items();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (item->video) {
                return item->mappedTime;
            }
        }
        ADD_FAILURE() << "no frame written";
        return -1;
    }
    static void expectPositionedAt(const QMNativeMediaPositionReceipt& receipt, std::int64_t mappedTime) {
        EXPECT_EQ(receipt.status, QMNativeMediaPositionStatus::positioned);
        ASSERT_EQ(receipt.destinations.size(), 1u);
        const QMNativeMediaPositionDestination& destination = receipt.destinations[0];
        EXPECT_EQ(destination.status, QMNativeMediaPositionStatus::positioned);
        EXPECT_EQ(destination.presentationStart, QMMediaTime::make(mappedTime, kTimeScale));
        EXPECT_EQ(destination.sourceFrameDuration, QMMediaTime::make(kFrameDuration, kTimeScale));
        EXPECT_EQ(destination.provisionalExclusiveEnd,
                  QMMediaTime::make(mappedTime + kFrameDuration, kTimeScale));
    }

    std::uint64_t writerGeneration = 0;
    std::mutex answersMutex;
    std::vector<QMNativeMediaPositionReceipt> answers;
};

} // namespace

TEST_F(CaptureMediaPositionTest, AMarkIsAnsweredOnceWithTheWritersPositionOfTheNewestSettledFrame) {
    advanceFrames(0, 3);
    drainWriterQueue();
    ASSERT_EQ(newestWrittenTime(), 2 * kFrameDuration);
    ask(1, QMNativeMediaActionKind::markOut);
    ASSERT_EQ(answered().size(), 1u);
    expectPositionedAt(answered()[0], 2 * kFrameDuration);
    EXPECT_EQ(answered()[0].writerOwnershipGeneration, writerGeneration);

    // Later frames answer later marks and leave the first answer alone.
    advanceFrames(0, 2);
    drainWriterQueue();
    ask(2, QMNativeMediaActionKind::markIn);
    const auto all = answered();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].actionID, 1u);
    expectPositionedAt(all[1], 4 * kFrameDuration);
}

TEST_F(CaptureMediaPositionTest, AfterADroppedFrameAMarkWaitsForTheNextFrameTheWriterPlaces) {
    advanceFrames(0, 1);
    drainWriterQueue();
    // The writer stops taking frames: 48 wait in the queue and the 49th is dropped in the callback.
    writer->hold(true);
    advanceFrames(0, 49);
    ASSERT_EQ(captureDevice->inputSide().counters.refusedBeforeWriter.load(), 1u);
    // No position older than the drop is given.
    ask(1, QMNativeMediaActionKind::markIn);
    ASSERT_EQ(answered().size(), 1u);
    EXPECT_EQ(answered()[0].status, QMNativeMediaPositionStatus::unavailable);
    writer->hold(false);
    drainWriterQueue();
    ASSERT_EQ(answered().size(), 1u);

    // The next frame queued: a mark waits for it and is answered once the writer placed it.
    writer->hold(true);
    advanceFrames(0, 1);
    ask(2, QMNativeMediaActionKind::markOut);
    EXPECT_EQ(answered().size(), 1u);
    writer->hold(false);
    drainWriterQueue();
    const auto all = answered();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].actionID, 2u);
    expectPositionedAt(all[1], newestWrittenTime());
}

TEST_F(CaptureMediaPositionTest, AStopAnswersTheMarksWaitingOnItsFramesAndLaterMarksAreStale) {
    advanceFrames(0, 1);
    drainWriterQueue();
    writer->hold(true);
    advanceFrames(0, 1);
    ask(1, QMNativeMediaActionKind::markIn);
    EXPECT_TRUE(answered().empty());
    std::thread stopping([device = captureDevice] { device->stopRecording(true); });
    writer->hold(false);
    stopping.join();
    ASSERT_EQ(answered().size(), 1u);
    expectPositionedAt(answered()[0], kFrameDuration);

    ask(2, QMNativeMediaActionKind::markIn);
    ASSERT_EQ(answered().size(), 2u);
    EXPECT_EQ(answered()[1].status, QMNativeMediaPositionStatus::stale);
    EXPECT_EQ(captureDevice->nativeMediaPositionState(), nullptr);
}
