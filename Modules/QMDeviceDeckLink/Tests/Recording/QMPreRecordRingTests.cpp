#include "Recording/QMPreRecordRing.h"
#include "Recording/QMRecordingTimeline.h"
#include "RecordingTestMedia.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

using namespace qm_recording_test;

namespace {

constexpr std::int64_t kScale = 30'000;
constexpr std::int64_t kFrame = 1'001;
constexpr std::uint64_t kDeviceID = 0x51;

// The device's routed audio as the audio bus would answer it: not routed unless a take is queued.
class ScriptedRoutedAudio final : public QMRoutedAudioSource {
public:
    std::deque<QMRoutedAudioTake> takes;
    std::function<void()> duringTake; // runs while a push is under way

    QMRoutedAudioTake consumeRoutedPackets() override {
        if (duringTake) {
            duringTake();
        }
        if (takes.empty()) {
            return {};
        }
        QMRoutedAudioTake take = std::move(takes.front());
        takes.pop_front();
        return take;
    }
};

QMAudioPacketSnapshot routedPacket(std::size_t bytes) {
    QMAudioPacketSnapshot packet;
    packet.bytes.assign(bytes, 0);
    packet.frames = 1600;
    packet.sampleRate = 48'000;
    packet.channels = 2;
    packet.bitsPerSample = 16;
    return packet;
}

class PreRecordRingTest : public ::testing::Test {
protected:
    std::shared_ptr<LiveObjects> live = std::make_shared<LiveObjects>();
    VirtualUptime uptime;
    QMRecordingTimeline timeline{uptime.clock()};
    ScriptedRoutedAudio routedAudio;
    QMPreRecordRing ring;
    QMPreRecordDeviceContext device{timeline, routedAudio, kDeviceID, 2, 16};

    void SetUp() override { ring.setPreRecordSeconds(5); }

    QMPreRecordFrame videoFrame(std::int64_t time, long rowBytes = 7680, long height = 1080) {
        QMPreRecordFrame frame;
        frame.videoFrame = makeFrame(live, rowBytes, height);
        frame.audioPacket = makePacket(live);
        frame.frameTime = time;
        frame.frameDuration = kFrame;
        frame.timeScale = kScale;
        frame.audioPacketTime = time * 48'000 / kScale;
        frame.audioPresent = true;
        frame.timecodeText = "01:00:00:00";
        frame.signalReceipt.valid = true;
        frame.sourceContractGeneration = 3;
        frame.pictureStructure = 1;
        frame.lifecycleGeneration = 9;
        return frame;
    }

    QMPreRecordFrame audioOnly(std::int64_t time) {
        QMPreRecordFrame frame;
        frame.audioPacket = makePacket(live);
        frame.frameTime = time;
        frame.timeScale = kScale;
        frame.audioPacketTime = time * 48'000 / kScale;
        frame.audioPresent = true;
        return frame;
    }

    void push(QMPreRecordFrame frame) { ring.pushPreRecord(std::move(frame), device); }

    std::vector<std::int64_t> heldTimes() {
        std::deque<QMPreRecordEntry> taken = ring.takeWholeRing();
        std::vector<std::int64_t> times;
        for (const QMPreRecordEntry& entry : taken) {
            times.push_back(entry.frameTime);
        }
        return times;
    }
};

} // namespace

TEST_F(PreRecordRingTest, EntriesOlderThanThePreRecordWindowAreEvicted) {
    // 5 s at 30000: a frame at T evicts every entry earlier than T − 150000.
    for (std::int64_t time = 0; time <= 300'000; time += 30'000) {
        push(videoFrame(time));
    }
    EXPECT_EQ(heldTimes(), (std::vector<std::int64_t>{150'000, 180'000, 210'000, 240'000, 270'000, 300'000}));
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, AnEntryLargerThanTheByteCapLeavesTheRingEmpty) {
    push(videoFrame(0));
    push(videoFrame(kFrame, 1 << 20, 513)); // 513 MiB of picture
    EXPECT_EQ(ring.entryCount(), 0U);
    EXPECT_EQ(live->count.load(), 0); // every reference went back
}

TEST_F(PreRecordRingTest, TheRingHoldsAtMost3600Entries) {
    for (int index = 0; index < 3601; ++index) {
        push(videoFrame(1'000'000, 4, 1));
    }
    EXPECT_EQ(ring.entryCount(), 3600U);
}

TEST_F(PreRecordRingTest, EntriesHoldTheRuntimeObjectsThemselves) {
    QMPreRecordFrame frame = videoFrame(kFrame);
    IDeckLinkVideoInputFrame* const picture = frame.videoFrame.get();
    IDeckLinkAudioInputPacket* const packet = frame.audioPacket.get();
    timeline.publishRecordingStreamRestart();
    push(std::move(frame));
    std::deque<QMPreRecordEntry> taken = ring.takeWholeRing();
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(ring.entryCount(), 0U);
    const QMPreRecordEntry& entry = taken.front();
    EXPECT_EQ(entry.videoFrame.get(), picture);
    EXPECT_EQ(entry.audioPacket.get(), packet);
    EXPECT_TRUE(entry.audioPaired);
    EXPECT_FALSE(entry.routed);
    EXPECT_EQ(entry.routeSource, kDeviceID);
    EXPECT_EQ(entry.frameDuration, kFrame);
    EXPECT_EQ(entry.timecodeText, "01:00:00:00");
    EXPECT_EQ(entry.pictureStructure, 1);
    EXPECT_EQ(entry.sourceContractGeneration, 3U);
    EXPECT_EQ(entry.lifecycleGeneration, 9U);
    EXPECT_EQ(entry.uptime, uptime.now());
    EXPECT_EQ(entry.preRecordEpoch, ring.preRecordEpoch());
    EXPECT_EQ(entry.pcmFillPermit.kind, QMD1PCMFill::Permit::Kind::none);
    EXPECT_EQ(entry.streamClockReceipt,
              (QMRecordingStreamClockReceipt{QMRecordingMediaTime::zero(), 2, uptime.now()}));
    EXPECT_EQ(timeline.streamClock().latestEnd, QMRecordingMediaTime::make(2 * kFrame, kScale));
    taken.clear();
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, RoutedAudioReplacesTheCardPacket) {
    QMRoutedAudioTake routed;
    routed.routed = true;
    routed.sourceDeviceID = 0x77;
    routed.packets.push_back(routedPacket(6400));
    routedAudio.takes.push_back(std::move(routed));
    push(videoFrame(0));
    std::deque<QMPreRecordEntry> taken = ring.takeWholeRing();
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_TRUE(taken.front().routed);
    EXPECT_FALSE(taken.front().audioPacket);
    EXPECT_FALSE(taken.front().audioPaired);
    EXPECT_EQ(taken.front().routeSource, 0x77U);
    EXPECT_EQ(taken.front().routedPackets.size(), 1U);
}

TEST_F(PreRecordRingTest, AudioOnlyEntriesNeedAudio) {
    struct Row {
        const char* what;
        bool routed;
        std::uint64_t source;
        std::size_t packets;
        bool stored;
    };
    const Row rows[] = {
        {"card audio", false, 0, 0, true},
        {"routed, packets", true, 0x77, 1, true},
        {"routed, no packets", true, 0x77, 0, false},
        {"routed, no source", true, 0, 1, false},
    };
    for (const Row& row : rows) {
        QMRoutedAudioTake routed;
        routed.routed = row.routed;
        routed.sourceDeviceID = row.source;
        for (std::size_t index = 0; index < row.packets; ++index) {
            routed.packets.push_back(routedPacket(6400));
        }
        routedAudio.takes.push_back(std::move(routed));
        push(audioOnly(kFrame));
        std::deque<QMPreRecordEntry> taken = ring.takeWholeRing();
        ASSERT_EQ(taken.size(), row.stored ? 1U : 0U) << row.what;
        if (row.stored) {
            EXPECT_EQ(taken.front().frameDuration, 0) << row.what;
            EXPECT_TRUE(taken.front().timecodeText.empty()) << row.what;
            EXPECT_EQ(taken.front().pictureStructure, -1) << row.what;
            EXPECT_EQ(taken.front().signalReceipt, QMFrameSignalReceipt{}) << row.what;
        }
    }
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, SwitchingPreRecordOffAndOnEmptiesTheRingAndDropsThePushUnderWay) {
    push(videoFrame(0));
    push(videoFrame(kFrame));
    // Switched off and on while the next push is under way: that push's entry is dropped and the ring
    // emptied.
    routedAudio.duringTake = [&] {
        routedAudio.duringTake = nullptr;
        ring.setPreRecordSeconds(0);
        ring.setPreRecordSeconds(5);
    };
    push(videoFrame(2 * kFrame));
    EXPECT_EQ(ring.entryCount(), 0U);
    EXPECT_EQ(ring.ringEpoch(), ring.preRecordEpoch());
    push(videoFrame(3 * kFrame));
    EXPECT_EQ(heldTimes(), (std::vector<std::int64_t>{3 * kFrame}));

    // Switched between two frames: the next push empties the ring and is kept.
    push(videoFrame(4 * kFrame));
    ring.setPreRecordSeconds(0);
    ring.setPreRecordSeconds(5);
    push(videoFrame(5 * kFrame));
    EXPECT_EQ(heldTimes(), (std::vector<std::int64_t>{5 * kFrame}));
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, PreRecordOffEmptiesTheRingAtTheNextPush) {
    push(videoFrame(0));
    ring.setPreRecordSeconds(0);
    EXPECT_EQ(ring.entryCount(), 1U);
    push(videoFrame(kFrame));
    EXPECT_EQ(ring.entryCount(), 0U);
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, AZeroTimeScaleEmptiesTheRingAndKeepsItsEpoch) {
    push(videoFrame(0));
    const std::uint64_t epoch = ring.ringEpoch();
    QMPreRecordFrame frame = videoFrame(kFrame);
    frame.timeScale = 0;
    push(std::move(frame));
    EXPECT_EQ(ring.entryCount(), 0U);
    EXPECT_EQ(ring.ringEpoch(), epoch);
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, AfterAnAudioDiscontinuityTheRingNeitherGrowsNorEvicts) {
    EXPECT_FALSE(ring.markNewestFollowedByAudioDiscontinuity());
    push(videoFrame(0));
    push(videoFrame(kFrame));
    ASSERT_TRUE(ring.markNewestFollowedByAudioDiscontinuity());
    push(videoFrame(1'000'000)); // would evict both
    EXPECT_EQ(heldTimes(), (std::vector<std::int64_t>{0, kFrame}));
    push(videoFrame(1'000'000)); // emptied by the take: stored again
    EXPECT_EQ(ring.entryCount(), 1U);
}

TEST_F(PreRecordRingTest, EmptyingReleasesEveryReference) {
    push(videoFrame(0));
    push(videoFrame(kFrame));
    ring.emptyRing();
    EXPECT_EQ(ring.entryCount(), 0U);
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(PreRecordRingTest, ADisableRacingPushesNeverMixesEpochsInTheRing) {
    std::atomic<bool> done{false};
    std::latch start(2);
    std::thread capture([&] {
        start.arrive_and_wait();
        for (std::int64_t index = 0; index < 20'000; ++index) {
            push(videoFrame(index * kFrame, 4, 1));
        }
        done = true;
    });
    bool mixed = false;
    start.arrive_and_wait();
    do {
        ring.setPreRecordSeconds(0);
        ring.setPreRecordSeconds(5);
        std::deque<QMPreRecordEntry> taken = ring.takeWholeRing();
        for (const QMPreRecordEntry& entry : taken) {
            mixed = mixed || entry.preRecordEpoch != taken.front().preRecordEpoch;
        }
    } while (!done.load());
    capture.join();
    EXPECT_FALSE(mixed);
    ring.emptyRing();
    EXPECT_EQ(live->count.load(), 0);
}

TEST(QMPreRecordEntry, MovingTakesTheMediaAndCopiesTheRest) {
    const auto live = std::make_shared<LiveObjects>();
    QMPreRecordEntry source;
    source.videoFrame = makeFrame(live);
    source.audioPacket = makePacket(live);
    source.timecodeText = "10:00:00:00";
    source.routedPackets.push_back(routedPacket(8));
    source.frameTime = 42;
    source.uptime = 7;
    source.followedByAudioDiscontinuity = true;
    QMPreRecordEntry moved(std::move(source));
    EXPECT_TRUE(moved.videoFrame);
    EXPECT_TRUE(moved.audioPacket);
    EXPECT_EQ(moved.timecodeText, "10:00:00:00");
    EXPECT_EQ(moved.routedPackets.size(), 1U);
    EXPECT_EQ(moved.frameTime, 42);
    EXPECT_TRUE(moved.followedByAudioDiscontinuity);
    // The moved-from entry keeps its values but no media, text or packets.
    EXPECT_FALSE(source.videoFrame); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(source.audioPacket);
    EXPECT_TRUE(source.timecodeText.empty());
    EXPECT_TRUE(source.routedPackets.empty());
    EXPECT_EQ(source.frameTime, 42);
    EXPECT_EQ(source.uptime, 7U);
    EXPECT_EQ(live->count.load(), 2);
    moved = QMPreRecordEntry{};
    EXPECT_EQ(live->count.load(), 0);
}
