#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/ProgramOut/QMDeckLinkProgramOutAuthorityRecoveryGate.h>
#include <QMDeviceDeckLink/ProgramOut/QMLatestOnlyItemSlot.h>
#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioQueue.h>
#include <vector>

using namespace decklink_test;

namespace {

QMProgramOutAudioPacket audioPacket(std::uint64_t sequence, std::uint32_t frames, std::size_t bytes = 0) {
    QMProgramOutAudioPacket packet;
    packet.bytes = std::make_shared<const std::vector<std::byte>>(bytes != 0 ? bytes : frames * 4u);
    packet.frames = frames;
    packet.channels = 2;
    packet.bitsPerSample = 16;
    packet.lifecycleGeneration = 1;
    packet.callbackSequence = sequence;
    return packet;
}

std::vector<std::uint64_t> sequences(const std::deque<QMProgramOutAudioPacket>& packets) {
    std::vector<std::uint64_t> answer;
    for (const auto& packet : packets) {
        answer.push_back(packet.callbackSequence);
    }
    return answer;
}

QMSourceAuthorityConfiguration exactConfiguration(std::uint64_t epoch, std::int32_t width = 1920) {
    QMSourceAuthorityConfiguration configuration;
    configuration.sourceAuthorityEpoch = epoch;
    configuration.activeVideoInputConnection = 1;
    configuration.width = width;
    configuration.height = 1080;
    configuration.frameRate = 25;
    configuration.pictureStructureHint = -2;
    configuration.timeScale = 25000;
    configuration.frameDuration = 1000;
    configuration.progressive = true;
    return configuration;
}

} // namespace

TEST(QMProgramOutAudioQueue, KeepsCallbackOrderAndEqualSequencesInArrivalOrder) {
    QMProgramOutAudioQueue queue;
    EXPECT_TRUE(queue.push(audioPacket(10, 100))) << "the first packet schedules the drain";
    EXPECT_FALSE(queue.push(audioPacket(30, 100))) << "one drain at a time";
    auto late = audioPacket(20, 100);
    late.channels = 8;
    queue.push(late);
    auto equal = audioPacket(20, 100);
    equal.channels = 4;
    queue.push(equal);
    const auto packets = queue.snapshot();
    EXPECT_EQ(sequences(packets), (std::vector<std::uint64_t>{10, 20, 20, 30}));
    EXPECT_EQ(packets[1].channels, 8);
    EXPECT_EQ(packets[2].channels, 4);
    EXPECT_EQ(queue.takeForDrain().size(), 4u);
    EXPECT_TRUE(queue.push(audioPacket(40, 100))) << "the drain took the flag back";
}

TEST(QMProgramOutAudioQueue, BoundsDropTheOldestAndMarkTheNewFront) {
    QMProgramOutAudioQueue queue;
    for (std::uint64_t sequence = 1; sequence <= 12; ++sequence) {
        queue.push(audioPacket(sequence, 2000));
    }
    EXPECT_EQ(queue.queuedFrames(), 24000u);
    EXPECT_FALSE(queue.snapshot().front().discontinuity);
    queue.push(audioPacket(13, 2000));
    const auto packets = queue.snapshot();
    ASSERT_EQ(packets.size(), 12u);
    EXPECT_EQ(packets.front().callbackSequence, 2u);
    EXPECT_TRUE(packets.front().discontinuity);
    EXPECT_EQ(queue.queuedFrames(), 24000u);
}

TEST(QMProgramOutAudioQueue, BoundsNeverEmptyTheQueue) {
    QMProgramOutAudioQueue queue;
    queue.push(audioPacket(1, 24000));
    queue.push(audioPacket(2, 24000));
    const auto packets = queue.snapshot();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets.front().callbackSequence, 2u);
    EXPECT_EQ(queue.queuedFrames(), 24000u);
}

TEST(QMProgramOutAudioQueue, RefusesOversizedPacketsWhole) {
    EXPECT_TRUE(QMProgramOutAudioQueue::packetFitsQueueBounds(audioPacket(1, 24000)));
    EXPECT_FALSE(QMProgramOutAudioQueue::packetFitsQueueBounds(audioPacket(1, 24001)));
    EXPECT_FALSE(QMProgramOutAudioQueue::packetFitsQueueBounds(audioPacket(1, 10, 2097153)));
    auto empty = audioPacket(1, 10);
    empty.bytes.reset();
    EXPECT_FALSE(QMProgramOutAudioQueue::packetFitsQueueBounds(empty));
}

TEST(QMProgramOutAudioQueue, TheNextPacketAfterADiscardCarriesTheCut) {
    QMProgramOutAudioQueue queue;
    queue.push(audioPacket(1, 100));
    EXPECT_EQ(queue.discardAll().size(), 1u);
    EXPECT_EQ(queue.queuedFrames(), 0u);
    queue.push(audioPacket(2, 100));
    queue.push(audioPacket(3, 100));
    const auto packets = queue.snapshot();
    EXPECT_TRUE(packets[0].discontinuity);
    EXPECT_FALSE(packets[1].discontinuity);
}

TEST(QMDeckLinkProgramOutAuthorityRecoveryGate, OpensFromTheSixthEqualExactFrame) {
    QMDeckLinkProgramOutAuthorityRecoveryGate gate;
    gate.begin(7);
    const auto configuration = exactConfiguration(7);
    for (int arrival = 1; arrival <= 5; ++arrival) {
        EXPECT_FALSE(gate.noteExact(configuration, 3, 1)) << arrival;
    }
    EXPECT_TRUE(gate.noteExact(configuration, 3, 1));
    EXPECT_TRUE(gate.noteExact(configuration, 3, 1)) << "the same candidate keeps answering yes";
}

TEST(QMDeckLinkProgramOutAuthorityRecoveryGate, DifferentOrInadmissibleArrivalsRestartTheEvidence) {
    struct Case {
        const char* name;
        QMSourceAuthorityConfiguration configuration;
        std::uint64_t generation;
        std::uint64_t formatWord;
        std::uint32_t countAfter;
    };
    auto noStructure = exactConfiguration(7);
    noStructure.pictureStructureHint = -1;
    const Case cases[] = {
        {"other width", exactConfiguration(7, 1280), 3, 1, 1},
        {"other generation", exactConfiguration(7), 4, 1, 1},
        {"other format word", exactConfiguration(7), 3, 2, 1},
        {"other epoch", exactConfiguration(8), 3, 1, 0},
        {"no structure", noStructure, 3, 1, 0},
        {"generation 0", exactConfiguration(7), 0, 1, 0},
    };
    for (const Case& c : cases) {
        QMDeckLinkProgramOutAuthorityRecoveryGate gate;
        gate.begin(7);
        for (int arrival = 0; arrival < 5; ++arrival) {
            gate.noteExact(exactConfiguration(7), 3, 1);
        }
        EXPECT_FALSE(gate.noteExact(c.configuration, c.generation, c.formatWord)) << c.name;
        EXPECT_EQ(gate.count(), c.countAfter) << c.name;
    }
}

TEST(QMLatestOnlyItemSlot, KeepsOnlyTheNewestPendingItem) {
    QMLatestOnlyItemSlot<int> slot;
    auto first = slot.admit(1);
    EXPECT_EQ(first.startWith, 1);
    EXPECT_FALSE(first.displaced);
    EXPECT_FALSE(slot.admit(2).displaced);
    EXPECT_EQ(slot.admit(3).displaced, 2);
    EXPECT_EQ(slot.complete(), 3);
    EXPECT_EQ(slot.admit(4).startWith, std::nullopt) << "still busy with 3";
    EXPECT_EQ(slot.discardPending(), 4);
    EXPECT_TRUE(slot.busy()) << "a discard leaves the running worker alone";
    EXPECT_EQ(slot.complete(), std::nullopt);
    EXPECT_FALSE(slot.busy());
}

namespace {

// A program-out target that records what reaches it and answers opens as the test says.
class RecordingSink final : public QMFrameSink {
public:
    bool detach() override { return true; }
    void requestSourceAuthorityHold(std::uint64_t epoch) override {
        std::lock_guard lock(mutex_);
        holds.push_back(epoch);
    }
    std::uint8_t requestSourceAuthorityOpen(const QMSourceAuthorityConfiguration& configuration) override {
        std::lock_guard lock(mutex_);
        opens.push_back(configuration);
        return openAnswer;
    }
    void presentProgramOutFrame(const QMProgramOutFramePacket& frame) override {
        std::lock_guard lock(mutex_);
        frames.push_back(frame.metadata.streamTime);
    }
    void presentProgramOutAudio(const QMProgramOutAudioPacket& packet) override {
        std::lock_guard lock(mutex_);
        audio.push_back(packet);
    }
    template <typename Read> auto read(Read&& read) {
        std::lock_guard lock(mutex_);
        return read();
    }

    std::uint8_t openAnswer = 0;
    std::vector<std::uint64_t> holds;
    std::vector<QMSourceAuthorityConfiguration> opens;
    std::vector<std::int64_t> frames;
    std::vector<QMProgramOutAudioPacket> audio;

private:
    std::mutex mutex_;
};

class ProgramOutFeedTest : public DeckLinkDeviceTest {
protected:
    void SetUp() override {
        DeckLinkDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        loadScenario(R"({"clock": "virtual", "cards": [{"inputConnections": ["sdi"]}]})");
        auto deckLink = device();
        captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice->init(0x0F030000));
        captureDevice->setState(QMDeviceIOState::running, false); // a current, non-zero generation
        generation = captureDevice->lifecycleGeneration();
        ASSERT_NE(generation, 0u);
    }
    void TearDown() override {
        if (captureDevice) {
            fence();
            captureDevice->disable();
            EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
        }
    }
    // Returns once the program-out queues ran everything queued before.
    void fence() {
        captureDevice->programOutProcessedQueue()->sync([] {});
        captureDevice->programOutReopenQueue()->sync([] {});
    }
    void pushFrame(std::int64_t streamTime) {
        QMFrameMetadata metadata;
        metadata.streamTime = streamTime;
        captureDevice->pushRawProgramOutAsync(QMPixelBuffer::create(16, 2, kQMPixelFormatBGRA), metadata,
                                              generation);
    }
    void queueAudio(std::uint64_t sequence) {
        auto packet = audioPacket(sequence, 100);
        packet.lifecycleGeneration = generation;
        captureDevice->enqueueProgramOutAudioPacket(packet);
    }
    // Offers count exact frames of the current hold; answers how many lifted it.
    int noteExactFrames(int count, std::int32_t width = 1920) {
        int lifted = 0;
        for (int i = 0; i < count; ++i) {
            const auto configuration =
                exactConfiguration(captureDevice->programOutSourceAuthorityEpoch(), width);
            lifted +=
                captureDevice->noteProgramOutSourceAuthorityExactFrame(configuration, generation, 1) ? 1 : 0;
        }
        return lifted;
    }

    com_ptr<QMCaptureDevice> captureDevice;
    std::uint64_t generation = 0;
};

} // namespace

TEST_F(ProgramOutFeedTest, FramesFlowToTheTargetOnlyWhileTheAuthorityIsOpen) {
    auto sink = std::make_shared<RecordingSink>();
    captureDevice->attachProgramOutTarget(sink);
    pushFrame(1);
    fence();
    EXPECT_EQ(sink->read([&] { return sink->frames; }), (std::vector<std::int64_t>{1}));

    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    pushFrame(2);
    fence();
    EXPECT_EQ(sink->read([&] { return sink->frames.size(); }), 1u) << "dropped at the door while held";
    EXPECT_EQ(sink->read([&] { return sink->holds; }),
              (std::vector<std::uint64_t>{captureDevice->programOutSourceAuthorityEpoch()}));

    sink->read([&] { return sink->openAnswer = QMFrameSink::kSourceAuthorityOpened; });
    EXPECT_EQ(noteExactFrames(6), 1);
    EXPECT_FALSE(captureDevice->programOutSourceAuthorityHeld());
    EXPECT_EQ(captureDevice->programOutHALAdmissionWord(), 0u);
    pushFrame(3);
    fence();
    EXPECT_EQ(sink->read([&] { return sink->frames; }), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(ProgramOutFeedTest, ARefusedOpenKeepsTheHoldAndTheNextExactFrameAsksAgain) {
    auto sink = std::make_shared<RecordingSink>();
    captureDevice->attachProgramOutTarget(sink);
    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    EXPECT_EQ(noteExactFrames(5), 0);
    EXPECT_TRUE(sink->read([&] { return sink->opens.empty(); })) << "five frames are not enough";
    EXPECT_EQ(noteExactFrames(1), 0);
    EXPECT_EQ(sink->read([&] { return sink->opens.size(); }), 1u);
    EXPECT_TRUE(captureDevice->programOutSourceAuthorityHeld());
    EXPECT_EQ(captureDevice->programOutHALAdmissionWord(), 1ull << 63);
    EXPECT_EQ(noteExactFrames(1), 0);
    EXPECT_EQ(sink->read([&] { return sink->opens.size(); }), 2u) << "the seventh frame asks again";
}

TEST_F(ProgramOutFeedTest, AChangedCandidateAfterAnOpenRequestStartsANewHold) {
    auto sink = std::make_shared<RecordingSink>();
    captureDevice->attachProgramOutTarget(sink);
    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    const std::uint64_t first = captureDevice->programOutSourceAuthorityEpoch();
    noteExactFrames(6);
    EXPECT_EQ(noteExactFrames(1, 1280), 0);
    EXPECT_EQ(captureDevice->programOutSourceAuthorityEpoch(), first + 1);
    EXPECT_EQ(sink->read([&] { return sink->holds; }), (std::vector<std::uint64_t>{first, first + 1}));
}

TEST_F(ProgramOutFeedTest, AHoldWhileHeldWithoutAnOpenRequestOnlyRestartsTheEvidence) {
    auto sink = std::make_shared<RecordingSink>();
    captureDevice->attachProgramOutTarget(sink);
    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    const std::uint64_t epoch = captureDevice->programOutSourceAuthorityEpoch();
    noteExactFrames(5);
    captureDevice->enterProgramOutSourceAuthorityHold(false, "frame field structure is not exact",
                                                      generation);
    EXPECT_EQ(captureDevice->programOutSourceAuthorityEpoch(), epoch);
    EXPECT_EQ(sink->read([&] { return sink->holds.size(); }), 1u);
    EXPECT_EQ(noteExactFrames(1), 0) << "the five earlier frames no longer count";
    EXPECT_TRUE(sink->read([&] { return sink->opens.empty(); }));
}

TEST_F(ProgramOutFeedTest, AStaleCallbackGenerationCannotHold) {
    captureDevice->enterProgramOutSourceAuthorityHold(false, "bmdFrameHasNoInputSource", generation + 2);
    EXPECT_FALSE(captureDevice->programOutSourceAuthorityHeld());
    EXPECT_EQ(captureDevice->programOutSourceAuthorityEpoch(), 0u);
}

TEST_F(ProgramOutFeedTest, WithoutATargetTheOpenGoesToTheSameDevicePathOncePerEpoch) {
    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    fence();
    EXPECT_EQ(captureDevice->sameDeviceProgramOutHoldRequests(), 1u);
    noteExactFrames(6);
    fence();
    EXPECT_EQ(captureDevice->sameDeviceProgramOutReopenRequests(), 1u);
    noteExactFrames(6);
    fence();
    EXPECT_EQ(captureDevice->sameDeviceProgramOutReopenRequests(), 1u)
        << "the epoch's open was already handed over";
    EXPECT_TRUE(captureDevice->programOutSourceAuthorityHeld());
}

TEST_F(ProgramOutFeedTest, AudioAfterAHoldCarriesTheCutAndNothingQueuesDuringIt) {
    auto sink = std::make_shared<RecordingSink>();
    captureDevice->attachProgramOutTarget(sink);
    captureDevice->setProgramOutActive(true);
    queueAudio(1);
    fence();
    ASSERT_EQ(sink->read([&] { return sink->audio.size(); }), 1u);
    EXPECT_FALSE(sink->read([&] { return sink->audio[0].discontinuity; }));

    captureDevice->enterProgramOutSourceAuthorityHold(true, "VideoInputFormatChanged", 0);
    queueAudio(2);
    EXPECT_EQ(captureDevice->programOutAudioQueue().queuedFrames(), 0u) << "refused while held";
    sink->read([&] { return sink->openAnswer = QMFrameSink::kSourceAuthorityOpened; });
    ASSERT_EQ(noteExactFrames(6), 1);
    queueAudio(3);
    fence();
    const auto audio = sink->read([&] { return sink->audio; });
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[1].callbackSequence, 3u);
    EXPECT_TRUE(audio[1].discontinuity);
    EXPECT_EQ(audio[1].sourceAuthorityEpoch, captureDevice->programOutSourceAuthorityEpoch());
}

TEST_F(ProgramOutFeedTest, AudioNeedsActiveOutputAWayOutAndACurrentGeneration) {
    queueAudio(1);
    EXPECT_EQ(captureDevice->programOutAudioQueue().queuedFrames(), 0u) << "program out not active";
    captureDevice->setProgramOutActive(true);
    queueAudio(2);
    EXPECT_EQ(captureDevice->programOutAudioQueue().queuedFrames(), 0u) << "no target, no same-device audio";
    captureDevice->setSameDeviceProgramOutIntent(true, true);
    auto stale = audioPacket(3, 100);
    stale.lifecycleGeneration = generation + 2;
    captureDevice->enqueueProgramOutAudioPacket(stale);
    EXPECT_EQ(captureDevice->programOutAudioQueue().queuedFrames(), 0u) << "stale generation";
    queueAudio(4);
    fence();
    EXPECT_EQ(captureDevice->programOutAudioQueue().queuedFrames(), 0u) << "drained";
}
