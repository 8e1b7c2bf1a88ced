#include "Recording/RecordingTestWriter.h"

#include <QMDeviceDeckLink/Recording/QMNativeMediaPosition.h>
#include <gtest/gtest.h>
#include <stdexcept>

using qm_recording_test::RecordingTestWriter;
using Status = QMNativeMediaPositionStatus;
using Kind = QMNativeMediaActionKind;
namespace positions = QMNativeMediaPositions;

namespace {

constexpr std::uint64_t kTakeGeneration = 3;
constexpr std::uint64_t kWriterGeneration = 5;
constexpr std::uint64_t kCaptureGeneration = 8;
constexpr std::int64_t kFrameDuration = 1001;
constexpr std::int32_t kTimeScale = 60000;

// A take's state with two writers and a device context that is recording the current writer generation.
struct PositionScene {
    PositionScene() {
        context.recording = true;
        context.currentWriterGeneration = kWriterGeneration;
        context.captureGenerationIsCurrent = [this](std::uint64_t generation) {
            return generation == currentCaptureGeneration;
        };
    }

    std::shared_ptr<QMNativeMediaPositionToken> seal(bool synthetic = false,
                                                     std::int64_t duration = kFrameDuration,
                                                     std::uint64_t writerGeneration = kWriterGeneration) {
        return positions::seal(state, writers, writerGeneration, kCaptureGeneration, duration, kTimeScale,
                               synthetic);
    }
    // Both writers append the frame; the token is settled with their positions.
    void appendAndSettle(const std::shared_ptr<QMNativeMediaPositionToken>& token) {
        positions::settle(
            state, token,
            {first->appendVideo(kFrameDuration, kTimeScale), second->appendVideo(kFrameDuration, kTimeScale)},
            Status::notReported);
    }
    std::optional<QMNativeMediaPositionReceipt> ask(std::uint64_t actionID, Kind kind = Kind::markIn,
                                                    std::uint64_t writerGeneration = kWriterGeneration) {
        return positions::request(
            state, actionID, kind, writerGeneration, context,
            [this](const QMNativeMediaPositionReceipt& receipt) { later.push_back(receipt); });
    }
    Status askStatus(std::uint64_t actionID, Kind kind = Kind::markIn) {
        const auto answer = ask(actionID, kind);
        EXPECT_TRUE(answer.has_value()) << "action " << actionID << " was not answered at once";
        return answer ? answer->status : Status::failed;
    }

    std::shared_ptr<QMNativeMediaPositionState> state =
        std::make_shared<QMNativeMediaPositionState>(kTakeGeneration);
    std::shared_ptr<RecordingTestWriter> first = RecordingTestWriter::make(0, "/takes/A001.mov");
    std::shared_ptr<RecordingTestWriter> second = RecordingTestWriter::make(1, "/takes/A001.mxf");
    std::vector<std::shared_ptr<QMProResWriter>> writers{first, second};
    std::uint64_t currentCaptureGeneration = kCaptureGeneration;
    QMNativeMediaPositionRequestContext context;
    std::vector<QMNativeMediaPositionReceipt> later;

    PositionScene(const PositionScene&) = delete;
    PositionScene& operator=(const PositionScene&) = delete;
};

class NativeMediaPositionTest : public testing::Test, public PositionScene {};

} // namespace

TEST_F(NativeMediaPositionTest, MarkInAndMarkOutAreAnsweredFromTheNewestSettledFrame) {
    appendAndSettle(seal());
    const auto token = seal();
    appendAndSettle(token);

    const auto in = ask(1, Kind::markIn);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->status, Status::positioned);
    EXPECT_EQ(in->takeGeneration, kTakeGeneration);
    EXPECT_EQ(in->captureGeneration, kCaptureGeneration);
    EXPECT_EQ(in->writerOwnershipGeneration, kWriterGeneration);
    EXPECT_EQ(in->targetVideoSequence, 2u);
    ASSERT_EQ(in->destinations.size(), 2u);
    const QMMediaTime start = QMMediaTime::make(kFrameDuration, kTimeScale);
    const QMMediaTime end = QMMediaTime::make(2 * kFrameDuration, kTimeScale);
    EXPECT_EQ(in->destinations[0].writerOrdinal, 0);
    EXPECT_EQ(in->destinations[1].writerOrdinal, 1);
    EXPECT_EQ(in->destinations[1].expectedFilePath, "/takes/A001.mxf");
    EXPECT_EQ(in->destinations[1].acceptedFilePath, "/takes/A001.mxf.attempt");
    EXPECT_EQ(in->destinations[0].presentationStart, start);

    const auto out = ask(2, Kind::markOut);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, Status::positioned);
    EXPECT_EQ(out->destinations[0].sourceFrameDuration, QMMediaTime::make(kFrameDuration, kTimeScale));
    EXPECT_EQ(out->destinations[0].provisionalExclusiveEnd, end);
    EXPECT_TRUE(later.empty());
}

TEST_F(NativeMediaPositionTest, ARequestWaitsOnTheUnsettledFrameAndIsAnsweredWhenItSettles) {
    const auto token = seal();
    EXPECT_FALSE(ask(1, Kind::markOut));
    EXPECT_TRUE(later.empty());

    // Only the first writer put the frame somewhere.
    positions::settle(state, token, {first->appendVideo(kFrameDuration, kTimeScale)}, Status::notReported);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].actionID, 1u);
    EXPECT_EQ(later[0].status, Status::partlyPositioned);
    EXPECT_EQ(later[0].destinations[0].status, Status::positioned);
    EXPECT_EQ(later[0].destinations[1].status, Status::notReported);
    EXPECT_EQ(later[0].destinations[0].expectedFilePath, "/takes/A001.mov");

    // A second settle answers nobody again.
    positions::settle(state, token, {}, Status::failed);
    EXPECT_EQ(later.size(), 1u);
}

TEST_F(NativeMediaPositionTest, SettleStatusReachesEveryDestinationWithoutAPosition) {
    const struct {
        const char* name;
        Status settleStatus;
        bool firstAppends;
        Status answer;
    } cases[] = {
        {"writer generation moved on", Status::stale, false, Status::stale},
        {"nothing written", Status::failed, false, Status::failed},
        {"no writer reported", Status::notReported, false, Status::notReported},
        {"moved on after one appended", Status::stale, true, Status::partlyPositioned},
    };
    std::uint64_t actionID = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        later.clear();
        const auto token = seal();
        ASSERT_FALSE(ask(++actionID));
        std::vector<QMVideoAppendPosition> appended;
        if (c.firstAppends) {
            appended.push_back(first->appendVideo(kFrameDuration, kTimeScale));
        }
        positions::settle(state, token, appended, c.settleStatus);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0].status, c.answer);
        EXPECT_EQ(later[0].destinations[1].status, c.settleStatus);
    }
}

TEST_F(NativeMediaPositionTest, AMarkOutWithoutADurationHasNoExclusiveEnd) {
    const auto token = seal(false, 0);
    appendAndSettle(token);
    const auto out = ask(1, Kind::markOut);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, Status::noExclusiveEnd);
    EXPECT_EQ(out->destinations[0].status, Status::noExclusiveEnd);
    EXPECT_TRUE(out->destinations[0].presentationStart.isNumeric());
    EXPECT_FALSE(out->destinations[0].provisionalExclusiveEnd.isValid());
    // A mark in needs no end.
    EXPECT_EQ(askStatus(2, Kind::markIn), Status::positioned);
}

TEST_F(NativeMediaPositionTest, AnActionIDIsTakenOncePerWriterGeneration) {
    appendAndSettle(seal());
    EXPECT_EQ(askStatus(7), Status::positioned);
    EXPECT_EQ(askStatus(7), Status::actionIDReused);

    // A rollover: the new writer generation takes the ID again.
    context.currentWriterGeneration = kWriterGeneration + 1;
    const auto token = positions::seal(state, writers, kWriterGeneration + 1, kCaptureGeneration,
                                       kFrameDuration, kTimeScale, false);
    appendAndSettle(token);
    const auto again = ask(7, Kind::markIn, kWriterGeneration + 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, Status::positioned);
}

TEST_F(NativeMediaPositionTest, AtMost128ActionIDsAndSixtyFourOutstandingAnswersPerWriterGeneration) {
    // Unanswerable requests (nothing sealed) take IDs but are not outstanding.
    for (std::uint64_t id = 1; id <= 128; ++id) {
        ASSERT_EQ(askStatus(id), Status::unavailable) << id;
    }
    EXPECT_EQ(askStatus(129), Status::tooManyRequests);

    // A new writer generation: positioned answers stay outstanding; the 65th request is refused.
    context.currentWriterGeneration = kWriterGeneration + 1;
    appendAndSettle(positions::seal(state, writers, kWriterGeneration + 1, kCaptureGeneration, kFrameDuration,
                                    kTimeScale, false));
    for (std::uint64_t id = 1; id <= 64; ++id) {
        const auto answer = ask(id, Kind::markIn, kWriterGeneration + 1);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, Status::positioned) << id;
    }
    const auto refused = ask(65, Kind::markIn, kWriterGeneration + 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, Status::tooManyRequests);
}

TEST_F(NativeMediaPositionTest, NoPositionWhilePausedOrWithoutARealFrame) {
    EXPECT_EQ(askStatus(1), Status::unavailable); // nothing sealed
    appendAndSettle(seal());
    context.paused = true;
    EXPECT_EQ(askStatus(2), Status::unavailable);
    context.paused = false;
    appendAndSettle(seal(true)); // one of the device's own black frames
    EXPECT_EQ(askStatus(3), Status::unavailable);
    appendAndSettle(seal());
    positions::invalidateLatest(state); // a dropped frame: no answer from older frames
    EXPECT_EQ(askStatus(4), Status::unavailable);
    appendAndSettle(seal());
    EXPECT_EQ(askStatus(5), Status::positioned);
}

TEST_F(NativeMediaPositionTest, StaleWheneverTheRequestDoesNotMatchTheTake) {
    const struct {
        const char* name;
        std::function<void(PositionScene&)> arrange;
        std::uint64_t actionID;
        std::uint64_t writerGeneration;
    } cases[] = {
        {"not recording", [](PositionScene& t) { t.context.recording = false; }, 1, kWriterGeneration},
        {"not the current writer generation", [](PositionScene& t) { t.context.currentWriterGeneration = 9; },
         1, kWriterGeneration},
        {"action ID 0", [](PositionScene&) {}, 0, kWriterGeneration},
        {"writer generation 0", [](PositionScene& t) { t.context.currentWriterGeneration = 0; }, 1, 0},
        {"take closed", [](PositionScene& t) { positions::close(t.state); }, 1, kWriterGeneration},
        {"no take opened the state",
         [](PositionScene& t) { t.state = std::make_shared<QMNativeMediaPositionState>(); }, 1,
         kWriterGeneration},
        {"capture lifecycle changed since the frame",
         [](PositionScene& t) { t.currentCaptureGeneration += 2; }, 1, kWriterGeneration},
        {"no state", [](PositionScene& t) { t.state.reset(); }, 1, kWriterGeneration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PositionScene test;
        test.appendAndSettle(test.seal());
        c.arrange(test);
        const auto answer = test.ask(c.actionID, Kind::markIn, c.writerGeneration);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, Status::stale);
    }
}

TEST_F(NativeMediaPositionTest, AClosedStateSealsNothingAndForgetsItsLatestFrame) {
    appendAndSettle(seal());
    positions::close(state);
    EXPECT_EQ(seal(), nullptr);
    std::lock_guard lock(state->lock);
    EXPECT_EQ(state->latestToken, nullptr);
}

TEST_F(NativeMediaPositionTest, AThrowingCallbackDoesNotKeepTheOthersFromTheirAnswers) {
    const auto token = seal();
    int called = 0;
    const auto throwing = [&](const QMNativeMediaPositionReceipt&) {
        ++called;
        throw std::runtime_error("listener failed");
    };
    ASSERT_FALSE(positions::request(state, 1, Kind::markIn, kWriterGeneration, context, throwing));
    ASSERT_FALSE(ask(2));
    ASSERT_FALSE(positions::request(state, 3, Kind::markIn, kWriterGeneration, context, throwing));

    testing::internal::CaptureStderr();
    appendAndSettle(token);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(called, 2);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].actionID, 2u);
    EXPECT_EQ(console, "[QMDeckLink] native media position callback threw\n"
                       "[QMDeckLink] native media position callback threw\n");

    // An answer given at once is delivered the same way.
    testing::internal::CaptureStderr();
    positions::deliver(throwing, *ask(4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QMDeckLink] native media position callback threw\n");
}
