#include "Recording/QMBufferedLiveAdmission.h"
#include "Recording/QMRecordingIntegrity.h"
#include "Recording/RecordingTestMedia.h"
#include "Recording/RecordingTestWriter.h"
#include "Recording/SignalReceiptTestValues.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qm_recording_test;
namespace admission = QMBufferedLiveAdmission;

namespace {

constexpr std::uint64_t kMiB = 1'048'576;
constexpr std::uint64_t kTakeGeneration = 1;
constexpr std::uint64_t kWriterGeneration = 5;
constexpr long kRowBytes = 7680; // 1920 wide in the test frames
constexpr long kHeight = 1080;
constexpr std::uint64_t kFrameBytes = kRowBytes * kHeight;
constexpr BMDPixelFormat kV210 = 0x76323130;
constexpr std::int64_t kTimeScale = 60000;

QMFrameSignalReceipt declared(QMSignalDescription description, QMSignalProvenance presented) {
    return preservedReceipt(description, presented, presented != QMSignalProvenance::capabilityAssumption);
}

const QMFrameSignalReceipt kRec709 =
    declared({QMSignalTransfer::bt709, QMSignalColorimetry::rec709, QMSignalRange::narrow},
             QMSignalProvenance::frameMetadata);

// A recording device as a buffered take sees it: its stop scheduling state, its current take behind a
// recording boundary, its audio format, and what it was told of lost media and failures.
class TakeRecordingDevice final : public QMBufferedTakeDevice {
public:
    TakeRecordingDevice() { stopState.entryGeneration = kTakeGeneration; }

    void invalidateNativeMediaPositionLatest() override { ++invalidations; }
    QMBufferedAudioFormat bufferedAdmissionAudioFormat() override { return audioFormat; }
    void noteWriterGenerationStoppedForContractChange(std::uint64_t writerGeneration) override {
        if (writerGeneration == currentWriterGeneration) {
            stoppedForContractChange = writerGeneration;
        }
    }
    void checkWriteResult(QMWriteResult result) override {
        lostVideoFrames += result == QMWriteResult::videoFrameLost ? 1 : 0;
        lostAudioBlocks += result == QMWriteResult::audioBlockLost ? 1 : 0;
    }
    bool requestBufferedAutoStop(std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                 std::uint64_t writerGeneration) override {
        std::lock_guard boundary(recordingBoundary);
        return admission::requestAutoStopWithBoundaryHeld(*this, currentTake, takeGeneration, reason,
                                                          writerGeneration);
    }
    void noteUpstreamVideoDrop(std::uint64_t uptime, std::uint64_t writerGeneration) override {
        upstreamDrops.emplace_back(uptime, writerGeneration);
    }
    bool reserveBufferedTakeStop(std::uint64_t takeGeneration) override {
        return QMRecordingIntegrity::reserveBufferedTakeStop(ioState, stopState, takeGeneration);
    }
    void setHasActiveRecording() override { hasActiveRecording = true; }
    void raiseDeviceError(QMDeviceError error) override { errors.push_back(error); }
    std::chrono::steady_clock::time_point steadyNow() override { return now; }

    std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::recording};
    QMRecordingIntegrity::StopSchedulingState stopState;
    std::mutex recordingBoundary;
    std::shared_ptr<QMBufferedTake> currentTake;
    QMBufferedAudioFormat audioFormat{2, 32};
    std::uint64_t currentWriterGeneration = kWriterGeneration;
    std::uint64_t stoppedForContractChange = 0;
    int invalidations = 0;
    int lostVideoFrames = 0;
    int lostAudioBlocks = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> upstreamDrops;
    bool hasActiveRecording = false;
    std::vector<QMDeviceError> errors;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

// Public members: the case tables reach the fixture through a reference.
class BufferedLiveAdmissionTest : public testing::Test {
public:
    BufferedLiveAdmissionTest() {
        auto generation = std::make_shared<QMBufferedWriterGeneration>();
        generation->writers = {writer};
        generation->contractReceipt = kRec709;
        generation->writerGeneration = kWriterGeneration;
        generation->contractRequired = true;
        generation->videoWidth = kRowBytes / 4;
        generation->videoHeight = kHeight;
        generation->pixelFormat = kV210;
        generation->pictureStructure = 0;
        take = makeTake(generation);
        device.currentTake = take;
    }

    std::shared_ptr<QMBufferedTake> makeTake(std::shared_ptr<const QMBufferedWriterGeneration> generation) {
        auto made = std::make_shared<QMBufferedTake>();
        made->takeGeneration = kTakeGeneration;
        made->writerGeneration = std::move(generation);
        made->nativeMediaPositions = std::make_shared<QMNativeMediaPositionState>(kTakeGeneration);
        return made;
    }

    QMPreRecordEntry videoEntry(long rowBytes = kRowBytes, long height = kHeight, BMDFrameFlags flags = 0) {
        QMPreRecordEntry entry;
        entry.videoFrame = makeFrame(live, rowBytes, height, kV210, flags);
        entry.audioPacket = makePacket(live, 1600);
        entry.frameTime = 1001;
        entry.frameDuration = 1001;
        entry.pictureStructure = 0;
        entry.signalReceipt = kRec709;
        entry.sourceContractGeneration = 1;
        entry.lifecycleGeneration = 2;
        entry.uptime = 77;
        return entry;
    }
    QMPreRecordEntry audioEntry(long sampleFrames = 1600) {
        QMPreRecordEntry entry;
        entry.audioPacket = makePacket(live, sampleFrames);
        entry.uptime = 78;
        return entry;
    }

    bool admit(QMPreRecordEntry entry, std::int64_t timeScale = kTimeScale, bool synthetic = false,
               std::uint64_t authorityEpoch = 0) {
        return admit(take, std::move(entry), timeScale, synthetic, authorityEpoch);
    }
    bool admit(const std::shared_ptr<QMBufferedTake>& into, QMPreRecordEntry entry,
               std::int64_t timeScale = kTimeScale, bool synthetic = false,
               std::uint64_t authorityEpoch = 0) {
        return admission::admit(device, into, std::move(entry), timeScale, 4, authorityEpoch, synthetic,
                                budget);
    }

    std::shared_ptr<LiveObjects> live = std::make_shared<LiveObjects>();
    std::shared_ptr<RecordingTestWriter> writer = RecordingTestWriter::make(0, "/takes/B002.mov");
    TakeRecordingDevice device;
    std::shared_ptr<QMBufferedTake> take;
    std::atomic<std::uint64_t> extraLiveBytes{0};
    std::atomic<std::uint64_t> pumpingTakes{0};
    QMBufferedLiveProcessBudget budget{extraLiveBytes, pumpingTakes, 2048 * kMiB};
};

} // namespace

TEST_F(BufferedLiveAdmissionTest, AFrameWithItsAudioBecomesAnItemAndGetsAPositionToken) {
    ASSERT_TRUE(admit(videoEntry()));
    QMPreRecordEntry routed = audioEntry();
    routed.audioPacket = nullptr;
    routed.routed = true;
    routed.routedPackets.resize(2);
    routed.routedPackets[0].bytes.resize(100);
    routed.routedPackets[1].bytes.resize(60);
    ASSERT_TRUE(admit(std::move(routed)));

    const std::uint64_t audioBytes = 1600 * 2 * 4;
    ASSERT_EQ(take->items.size(), 2u);
    const QMBufferedMediaItem& item = take->items.front();
    EXPECT_EQ(item.videoBytes, kFrameBytes);
    EXPECT_EQ(item.audioBytes, audioBytes);
    EXPECT_EQ(item.takeGeneration, kTakeGeneration);
    EXPECT_EQ(item.pauseEpoch, 4u);
    EXPECT_EQ(item.writerGeneration, take->writerGeneration);
    ASSERT_TRUE(item.nativeMediaPositionToken);
    EXPECT_EQ(item.nativeMediaPositionToken->writerGeneration, kWriterGeneration);
    EXPECT_EQ(item.nativeMediaPositionToken->captureGeneration, 2u);
    EXPECT_EQ(take->items.back().audioBytes, 160u);
    EXPECT_EQ(take->items.back().nativeMediaPositionToken, nullptr);
    EXPECT_EQ(take->queuedVideoBytes, kFrameBytes);
    EXPECT_EQ(take->queuedAudioBytes, audioBytes + 160);
    EXPECT_EQ(take->videoByteBudget, 768 * kMiB);
    EXPECT_EQ(extraLiveBytes.load(), kFrameBytes + audioBytes + 160);
    // The item holds the runtime's own frame and packet, not copies; they go back with the items.
    EXPECT_EQ(live->count.load(), 2);
    take->items.clear();
    EXPECT_EQ(live->count.load(), 0);
    EXPECT_TRUE(device.errors.empty());
}

TEST_F(BufferedLiveAdmissionTest, UnwritableFramesAreDroppedAndCounted) {
    const auto observedInvalid = [] {
        QMFrameSignalReceipt r;
        r.declared = true;
        r.invalidReason = QMObservedInvalidFrameAuthorityReason::frameInvalid;
        return r;
    }();
    const struct {
        const char* name;
        std::function<void(QMPreRecordEntry&)> change;
        std::int64_t timeScale;
    } cases[] = {
        {"no input source",
         [this](QMPreRecordEntry& e) {
             e.videoFrame = makeFrame(live, kRowBytes, kHeight, kV210, bmdFrameHasNoInputSource);
         },
         kTimeScale},
        {"negative frame time", [](QMPreRecordEntry& e) { e.frameTime = -1; }, kTimeScale},
        {"no duration", [](QMPreRecordEntry& e) { e.frameDuration = 0; }, kTimeScale},
        {"unknown picture structure", [](QMPreRecordEntry& e) { e.pictureStructure = -1; }, kTimeScale},
        {"no contract generation", [](QMPreRecordEntry& e) { e.sourceContractGeneration = 0; }, kTimeScale},
        {"signal observed invalid", [&](QMPreRecordEntry& e) { e.signalReceipt = observedInvalid; },
         kTimeScale},
        {"no time scale", [](QMPreRecordEntry&) {}, 0},
    };
    int dropped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMPreRecordEntry entry = videoEntry();
        c.change(entry);
        EXPECT_FALSE(admit(std::move(entry), c.timeScale));
        ++dropped;
        EXPECT_EQ(take->droppedVideoFrames, static_cast<std::uint64_t>(dropped));
        EXPECT_EQ(take->droppedAudioBlocks, static_cast<std::uint64_t>(dropped));
        EXPECT_EQ(device.lostVideoFrames, dropped);
        EXPECT_EQ(device.lostAudioBlocks, dropped);
        EXPECT_EQ(device.invalidations, dropped);
        ASSERT_EQ(device.upstreamDrops.size(), static_cast<std::size_t>(dropped));
        EXPECT_EQ(device.upstreamDrops.back(), std::make_pair(std::uint64_t{77}, kWriterGeneration));
    }
    EXPECT_TRUE(take->items.empty());
    EXPECT_FALSE(take->failed);
    EXPECT_FALSE(take->admissionClosed);
    EXPECT_EQ(live->count.load(), 0);
    EXPECT_EQ(extraLiveBytes.load(), 0u);
}

TEST_F(BufferedLiveAdmissionTest, FailuresFailTheTakeAndReserveItsStop) {
    const struct {
        const char* name;
        std::function<QMPreRecordEntry(BufferedLiveAdmissionTest&)> entry;
        std::function<void(BufferedLiveAdmissionTest&)> arrange;
        std::int64_t timeScale;
        std::uint64_t droppedVideo;
    } cases[] = {
        {"audio-only entry without a time scale", [](auto& t) { return t.audioEntry(); }, [](auto&) {}, 0, 0},
        {"audio of 20 bits per sample", [](auto& t) { return t.audioEntry(); },
         [](auto& t) { t.device.audioFormat.bitsPerSample = 20; }, kTimeScale, 0},
        {"take without a writer generation", [](auto& t) { return t.videoEntry(); },
         [](auto& t) { t.take->writerGeneration = nullptr; }, kTimeScale, 1},
        {"writer generation 0", [](auto& t) { return t.videoEntry(); },
         [](auto& t) {
             auto generation = std::make_shared<QMBufferedWriterGeneration>(*t.take->writerGeneration);
             generation->writerGeneration = 0;
             t.take->writerGeneration = generation;
         },
         kTimeScale, 1},
        {"frame without rows", [](auto& t) { return t.videoEntry(0, kHeight); }, [](auto&) {}, kTimeScale, 1},
        {"counted drop without an uptime",
         [](auto& t) {
             QMPreRecordEntry entry = t.videoEntry();
             entry.frameDuration = 0;
             entry.uptime = 0;
             return entry;
         },
         [](auto&) {}, kTimeScale, 1},
        {"audio budget full", [](auto& t) { return t.audioEntry(); },
         [](auto& t) { t.take->queuedAudioBytes = QMBufferedTake::kAudioByteBudget - 100; }, kTimeScale, 0},
    };
    const auto generation = take->writerGeneration;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BufferedLiveAdmissionTest& t = *this;
        t.take = t.makeTake(generation);
        t.device.currentTake = t.take;
        t.device.ioState = QMDeviceIOState::recording;
        t.device.stopState.reservedStopGeneration = 0;
        t.device.errors.clear();
        c.arrange(t);
        EXPECT_FALSE(t.admit(c.entry(t), c.timeScale));
        EXPECT_TRUE(t.take->failed);
        EXPECT_TRUE(t.take->countDrops);
        EXPECT_TRUE(t.take->admissionClosed);
        EXPECT_TRUE(t.take->finalize);
        EXPECT_EQ(t.take->droppedVideoFrames, c.droppedVideo);
        EXPECT_EQ(t.take->droppedAudioBlocks, 1u);
        EXPECT_EQ(t.device.ioState.load(), QMDeviceIOState::stopping);
        EXPECT_EQ(t.device.stopState.reservedStopGeneration.load(), kTakeGeneration);
        EXPECT_EQ(t.device.errors, std::vector<QMDeviceError>{QMDeviceError::recordingStoppedTakingFrames});
        EXPECT_TRUE(t.device.hasActiveRecording);
        // Once failed, a later entry is counted and raises nothing more.
        EXPECT_FALSE(t.admit(t.audioEntry()));
        EXPECT_EQ(t.take->droppedAudioBlocks, 2u);
        EXPECT_EQ(t.device.errors.size(), 1u);
    }
    EXPECT_EQ(live->count.load(), 0);
}

TEST_F(BufferedLiveAdmissionTest, ThirtyTwoFramesOfTheLargestFrameBoundTheQueuedVideo) {
    const long rowBytes4K = 33 * static_cast<long>(kMiB) / 2160; // a 4K frame of 33 MiB
    ASSERT_TRUE(admit(videoEntry(rowBytes4K, 2160)));
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(rowBytes4K) * 2160;
    EXPECT_EQ(take->videoByteBudget, 32 * frameBytes);
    // Fill the take to its budget: the next frame is refused and fails the take.
    take->queuedVideoBytes = 32 * frameBytes;
    EXPECT_FALSE(admit(videoEntry(rowBytes4K, 2160)));
    EXPECT_TRUE(take->failed);
    EXPECT_EQ(device.errors, std::vector<QMDeviceError>{QMDeviceError::recordingStoppedTakingFrames});

    // Small frames: the budget never falls below 32 × 24 MiB; giant ones never rise above 32 × 40 MiB.
    auto small = makeTake(take->writerGeneration);
    ASSERT_TRUE(admit(small, videoEntry()));
    EXPECT_EQ(small->videoByteBudget, 768 * kMiB);
    auto giant = makeTake(take->writerGeneration);
    giant->largestVideoFrame = 100 * kMiB;
    ASSERT_TRUE(admit(giant, videoEntry()));
    EXPECT_EQ(giant->videoByteBudget, 1280 * kMiB);
}

TEST_F(BufferedLiveAdmissionTest, AtTheProcessLimitOnlyATakeBelowItsFairShareIsAdmitted) {
    pumpingTakes = 2;
    extraLiveBytes = budget.limit;
    auto large = makeTake(take->writerGeneration);
    large->largestVideoFrame = 40 * kMiB;
    large->queuedVideoBytes = 1100 * kMiB;
    auto modest = makeTake(take->writerGeneration);
    modest->queuedVideoBytes = 100 * kMiB;

    EXPECT_FALSE(admit(large, audioEntry()));
    EXPECT_TRUE(large->failed);
    EXPECT_TRUE(admit(modest, audioEntry()));
    EXPECT_EQ(extraLiveBytes.load(), budget.limit + 1600 * 2 * 4);
}

TEST_F(BufferedLiveAdmissionTest, AChangedSourceContractStopsTheTakeInsteadOfWritingTheFrame) {
    auto generation = std::make_shared<QMBufferedWriterGeneration>(*take->writerGeneration);
    generation->contractReceipt =
        declared({QMSignalTransfer::bt709, QMSignalColorimetry::rec709, QMSignalRange::narrow},
                 QMSignalProvenance::capabilityAssumption);
    take->writerGeneration = generation;
    QMPreRecordEntry entry = videoEntry();
    entry.signalReceipt =
        declared({QMSignalTransfer::pq, QMSignalColorimetry::rec2020, QMSignalRange::narrow},
                 QMSignalProvenance::capabilityAssumption);

    EXPECT_FALSE(admit(std::move(entry)));
    EXPECT_TRUE(take->items.empty());
    EXPECT_EQ(take->terminalReason, QMBufferedTakeTerminalReason::signalContractChanged);
    EXPECT_EQ(take->terminalWriterGeneration, kWriterGeneration);
    EXPECT_TRUE(take->admissionClosed);
    EXPECT_FALSE(take->failed);
    EXPECT_EQ(take->droppedVideoFrames, 1u);
    EXPECT_EQ(device.stoppedForContractChange, kWriterGeneration);
    EXPECT_EQ(device.lostVideoFrames, 1);
    EXPECT_EQ(device.lostAudioBlocks, 1);
    EXPECT_EQ(device.ioState.load(), QMDeviceIOState::stopping);
    EXPECT_TRUE(device.errors.empty());
}

TEST_F(BufferedLiveAdmissionTest, AfterTheAdmissionClosedEntriesAreCountedOnlyWhenTheTakeCountsDrops) {
    admission::closeAdmission(device, take, false);
    EXPECT_FALSE(admit(videoEntry()));
    EXPECT_EQ(take->droppedVideoFrames, 0u);
    EXPECT_EQ(device.invalidations, 1);
    take->countDrops = true;
    EXPECT_FALSE(admit(videoEntry()));
    EXPECT_EQ(take->droppedVideoFrames, 1u);
    EXPECT_EQ(take->droppedAudioBlocks, 1u);
    EXPECT_EQ(device.lostVideoFrames, 0); // the take records it; nothing more is reported
    EXPECT_FALSE(device.hasActiveRecording);
}

TEST_F(BufferedLiveAdmissionTest, SyntheticBlackFramesMustMatchTheWritersAndHaveAnAuthorityEpoch) {
    EXPECT_FALSE(admit(videoEntry(), kTimeScale, true, 0)); // no authority: refused without accounting
    EXPECT_EQ(take->droppedVideoFrames, 0u);
    EXPECT_EQ(device.lostVideoFrames, 0);
    EXPECT_FALSE(admit(videoEntry(kRowBytes / 2, kHeight / 2), kTimeScale, true, 9)); // other raster
    EXPECT_EQ(take->droppedVideoFrames, 1u);
    ASSERT_TRUE(admit(videoEntry(), kTimeScale, true, 9));
    EXPECT_EQ(take->items.back().sourceAuthorityEpoch, 9u);
    EXPECT_TRUE(take->items.back().synthetic);
    EXPECT_TRUE(take->items.back().nativeMediaPositionToken->synthetic);
}

TEST_F(BufferedLiveAdmissionTest, AutoStopNeedsTheCurrentTakeAndItsWriterGeneration) {
    using Reason = QMBufferedTakeTerminalReason;
    const struct {
        const char* name;
        bool withTake;
        std::uint64_t takeGeneration;
        Reason reason;
        std::uint64_t writerGeneration;
        bool stops;
    } cases[] = {
        {"no take", false, kTakeGeneration, Reason::signalContractChanged, kWriterGeneration, false},
        {"another take", true, kTakeGeneration + 1, Reason::none, 0, false},
        {"terminal without writer generation", true, 0, Reason::lostInput, 0, false},
        {"terminal of another writer generation", true, 0, Reason::lostInput, kWriterGeneration + 1, false},
        {"plain stop without take generation", true, 0, Reason::none, kWriterGeneration, false},
        {"plain stop", true, kTakeGeneration, Reason::none, 0, true},
        {"terminal stop", true, 0, Reason::lostInput, kWriterGeneration, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto current = c.withTake ? makeTake(take->writerGeneration) : nullptr;
        device.ioState = QMDeviceIOState::recording;
        EXPECT_EQ(admission::requestAutoStopWithBoundaryHeld(device, current, c.takeGeneration, c.reason,
                                                             c.writerGeneration),
                  c.stops);
        if (current) {
            EXPECT_EQ(current->admissionClosed, c.stops);
            EXPECT_EQ(current->terminalReason, c.stops ? c.reason : Reason::none);
            std::lock_guard lock(current->nativeMediaPositions->lock);
            EXPECT_EQ(current->nativeMediaPositions->closed, c.stops);
        }
    }
}

TEST_F(BufferedLiveAdmissionTest, TheDrainDeadlineFollowsTheQueuedMedia) {
    const struct {
        const char* name;
        int videoFrames;   // of one second each
        long audioSeconds; // one audio-only item of that length
        std::int64_t deadlineSeconds;
    } cases[] = {
        {"empty", 0, 0, 15},
        {"ten seconds of video", 10, 0, 25},
        {"video and audio", 4, 3, 19},
        {"forty seconds", 40, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto queued = makeTake(take->writerGeneration);
        for (int frame = 0; frame < c.videoFrames; ++frame) {
            QMPreRecordEntry entry = videoEntry();
            entry.frameDuration = kTimeScale;
            ASSERT_TRUE(admit(queued, std::move(entry)));
        }
        if (c.audioSeconds > 0) {
            ASSERT_TRUE(admit(queued, audioEntry(48'000 * c.audioSeconds)));
        }
        admission::closeAdmission(device, queued, true);
        EXPECT_EQ(queued->drainDeadline - device.now, std::chrono::seconds(c.deadlineSeconds));
    }
}
