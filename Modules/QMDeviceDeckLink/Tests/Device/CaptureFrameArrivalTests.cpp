#include "Device/CaptureArrivalTestSupport.h"
#include "Device/QMCaptureDeviceInputSide.h"

#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <algorithm>
#include <atomic>
#include <cstdio>

using namespace capture_test;

namespace {

constexpr const char* kStudioCard = R"({"clock": "virtual", "cards": [{
    "signal": {"mode": "Hp59", "sampling": "yuv422", "colorimetry": "rec709", "transfer": "sdr", "vpid": true,
               "cameraRecording": false},
    "timecode": {"start": "10:00:00:00", "dropFrame": false, "formats": ["rpv1", "rplt", "vitc"]}}]})";

constexpr std::uint64_t kFrameBytes1080v210 = 5120ull * 1080ull;

// "10:00:SS:FF" of the index-th frame at 60 frames a second (59.94 counted at the full rate).
std::string expectedTimecode(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "10:00:%02d:%02d", index / 60, index % 60);
    return text;
}

// A frame count of the device's input diagnostics ("validVideoFrames", "noInputFrames", ...).
std::int64_t diagnosticCount(QMCaptureDevice& captureDevice, const char* key) {
    const QMDiagnosticDictionary dictionary = captureDevice.deckLinkInputFormatDiagnostic();
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.integerValue().value_or(-1) : -1;
}

} // namespace

TEST_F(CaptureArrivalTest, ThreeHundredFramesReachTheWriterInOrderUncopied) {
    makeDevice(kStudioCard);
    captureDevice->setRecordFlagEnabled(true);
    std::vector<QMTimecode> published;
    captureDevice->setTimecodeListener([&](const QMTimecode& timecode) { published.push_back(timecode); });
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    QMCaptureDeviceInputSide& side = captureDevice->inputSide();

    for (int index = 0; index < 300; ++index) {
        SCOPED_TRACE(index);
        if (index == 150) {
            setCameraRecording(true);
        }
        advanceFrames(0, 1);
        drainWriterQueue();
        const auto items = writer->items();
        ASSERT_EQ(items.size(), static_cast<std::size_t>(index + 1));
        const WrittenItem& item = items.back();
        ASSERT_TRUE(item.video);
        // The simulator's frame counter, and the very memory the runtime's frame holds.
        EXPECT_EQ(item.counter, static_cast<std::uint64_t>(index));
        EXPECT_EQ(static_cast<const void*>(item.picture->bytes().data()), spy->addresses().back());
        EXPECT_EQ(item.timecodeText, expectedTimecode(index));
        EXPECT_EQ(item.mappedTime, static_cast<std::int64_t>(index) * 1001);
        // The colour receipt travels on the buffer and with the item.
        EXPECT_TRUE(item.receipt.valid);
        EXPECT_EQ(item.receipt.presented.colorimetry, QMSignalColorimetry::rec709);
        EXPECT_EQ(item.receipt.presented.transfer, QMSignalTransfer::bt709);
        EXPECT_EQ(QMReadExactSignalReceiptAttachment(item.picture.get()), item.receipt);
        EXPECT_EQ(item.contract,
                  (QMCaptureVideoWriterContract{1920, 1080, bmdFormat10BitYUV, -2, 1001, 60000}));
        ASSERT_TRUE(item.audio.has_value());
        EXPECT_GE(item.audio->sampleFrames, 800);
        // The frame's VPID and the camera's record flag as this frame carried them.
        const auto vpid = side.ancillary.frameVPIDObservation();
        EXPECT_EQ(vpid.framesWithVPID, static_cast<std::uint64_t>(index + 1));
        EXPECT_TRUE(vpid.trustworthy);
        EXPECT_EQ(vpid.observation.receipt.presented.colorimetry, QMSignalColorimetry::rec709);
        EXPECT_EQ(side.recordFlagDetector.isRecording(), index >= 150);
        EXPECT_EQ(captureDevice->latestPreviewPixelBuffer(), item.picture);
    }

    const auto items = writer->items();
    // The card's audio is contiguous on the take's timeline.
    std::int64_t nextAudio = items.front().audio->mappedTime;
    for (const auto& item : items) {
        EXPECT_EQ(item.audio->mappedTime, nextAudio);
        nextAudio += item.audio->sampleFrames;
    }
    EXPECT_EQ(nextAudio - items.front().audio->mappedTime, std::int64_t{300} * 48000 * 1001 / 60000);
    // Capture start retires the timecode (the empty one), then every frame publishes its own.
    ASSERT_EQ(published.size(), 301u);
    EXPECT_EQ(published.front(), QMTimecode::empty());
    EXPECT_EQ(published[300].toString(), expectedTimecode(299));
    // Nothing dropped; the budget was the 1080p v210 one and every reservation came back.
    const auto backlog = side.backlog.recordingBacklogSnapshot();
    EXPECT_EQ(backlog.frameBudget, 48);
    EXPECT_EQ(backlog.byteBudget, 48 * kFrameBytes1080v210);
    EXPECT_EQ(backlog.framesQueued, 0);
    EXPECT_EQ(backlog.bytesQueued, 0u);
    EXPECT_EQ(backlog.frameCapRefusals + backlog.byteCapRefusals + backlog.invalidBudgetRefusals, 0u);
    EXPECT_EQ(side.counters.refusedBeforeWriter.load(), 0u);
    EXPECT_EQ(audioBus->published.load(), 300);
    const auto sent = statuses();
    EXPECT_EQ(sent.front(), QMDeviceStatus::signalPresent);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), QMDeviceStatus::signalPresent), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CaptureArrivalTest, AFullWriterQueueDropsAndCountsWithoutBlockingTheCallback) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    QMCaptureDeviceInputSide& side = captureDevice->inputSide();
    // The error listener may call back into the device: no device lock is held around it.
    std::vector<QMDeviceError> reported;
    captureDevice->setErrorListener([&](QMCaptureDevice& device, QMDeviceError error) {
        EXPECT_EQ(device.record({}), 0u);
        reported.push_back(error);
    });
    writer->hold(true);
    // The callbacks return although the writer takes nothing: 48 frames wait, the rest are dropped.
    advanceFrames(0, 100);
    auto backlog = side.backlog.recordingBacklogSnapshot();
    EXPECT_EQ(backlog.framesQueued, 48);
    EXPECT_EQ(backlog.bytesQueued, 48 * kFrameBytes1080v210);
    EXPECT_EQ(backlog.frameCapRefusals, 52u);
    EXPECT_EQ(side.counters.refusedBeforeWriter.load(), 52u);
    // The audio of a dropped frame still goes to the writers, on its own.
    EXPECT_EQ(side.counters.audioOnlyItemsQueued.load(), 52);
    EXPECT_EQ(reported, std::vector<QMDeviceError>{QMDeviceError::frameDropped});

    writer->hold(false);
    drainWriterQueue();
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 100u);
    for (std::size_t index = 0; index < items.size(); ++index) {
        EXPECT_EQ(items[index].video, index < 48) << index; // callback order
        EXPECT_TRUE(items[index].audio.has_value());
    }
    backlog = side.backlog.recordingBacklogSnapshot();
    EXPECT_EQ(backlog.framesQueued, 0);
    EXPECT_EQ(side.counters.audioOnlyItemsQueued.load(), 0);
}

TEST_F(CaptureArrivalTest, TheProcessWideBudgetRefusesWhatOtherDevicesLeaveNoRoomFor) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    // Other devices hold all but room for three frames.
    auto& aggregate = QMRecordingAggregateVideoBytes();
    const std::uint64_t othersHold =
        kQMRecordingAggregateVideoByteLimit - aggregate.load() - 3 * kFrameBytes1080v210;
    aggregate.fetch_add(othersHold);
    writer->hold(true);
    advanceFrames(0, 10);
    const auto backlog = captureDevice->inputSide().backlog.recordingBacklogSnapshot();
    EXPECT_EQ(backlog.framesQueued, 3);
    EXPECT_EQ(backlog.byteCapRefusals, 7u);
    writer->hold(false);
    drainWriterQueue();
    aggregate.fetch_sub(othersHold);
    EXPECT_EQ(captureDevice->inputSide().backlog.recordingBacklogSnapshot().bytesQueued, 0u);
}

TEST_F(CaptureArrivalTest, NoInputFramesSendOneLostEdgeAndReachNoOne) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    advanceFrames(0, 2);
    setSignalPresent(false);
    advanceFrames(0, 5);
    setSignalPresent(true);
    advanceFrames(0, 2);
    drainWriterQueue();
    EXPECT_EQ(diagnosticCount(*captureDevice, "noInputFrames"), 5);
    EXPECT_EQ(diagnosticCount(*captureDevice, "validVideoFrames"), 4);
    // Only the frames with signal were admitted, and the input start that counted them is the first.
    EXPECT_EQ(diagnosticCount(*captureDevice, "admittedVideoFrames"), 4);
    EXPECT_EQ(diagnosticCount(*captureDevice, "inputStartSequence"), 1);
    EXPECT_EQ(statuses(),
              (std::vector<QMDeviceStatus>{QMDeviceStatus::signalPresent, QMDeviceStatus::signalLost,
                                           QMDeviceStatus::signalPresent}));
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].counter, 7u); // the pictures without signal never reached the writer
    EXPECT_EQ(captureDevice->inputSide().timecode.currentTimecode().valid, 1);
}

TEST_F(CaptureArrivalTest, ATakeRidesOutASignalLossAndItsWrittenFramesKeepTheNoAppendWatchdogQuiet) {
    makeDevice(kStudioCard);
    std::atomic<std::uint64_t> now{1'000'000'000'000};
    captureDevice->useRecordingClock([&] { return now.load(); });
    startCapture();
    const std::uint64_t generation = beginTake();
    ASSERT_NE(generation, 0u);
    // Frames without input start the grace; the first frame with input ends it.
    setSignalPresent(false);
    advanceFrames(0, 2);
    EXPECT_TRUE(captureDevice->signalLossGraceRunning());
    setSignalPresent(true);
    advanceFrames(0, 1);
    EXPECT_FALSE(captureDevice->signalLossGraceRunning());
    // Real frames written 20 s into the take: 40 s after its start is only 20 s after the last one.
    now += 20'000'000'000;
    advanceFrames(0, 2);
    drainWriterQueue();
    now += 20'000'000'000;
    captureDevice->writerQueue()->sync([&] { captureDevice->tickNoAppendWatchdog(now.load(), generation); });
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    // 30 s after the last written frame the take ends with error 15.
    now += 10'000'000'001;
    captureDevice->writerQueue()->sync([&] { captureDevice->tickNoAppendWatchdog(now.load(), generation); });
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_TRUE(writer->finished());
    EXPECT_EQ(errors(), std::vector<QMDeviceError>{QMDeviceError::noInputFrameTimeout});
}

TEST_F(CaptureArrivalTest, AudioOnlyCallbacksFeedTheMixBusAndWriterWithoutVideo) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    setAudioOnly(true);
    advanceFrames(0, 6);
    drainWriterQueue();
    const QMCaptureDeviceInputSide& side = captureDevice->inputSide();
    EXPECT_EQ(side.counters.audioOnly.load(), 6u);
    EXPECT_EQ(audioBus->fed.load(), 6);
    EXPECT_EQ(audioBus->published.load(), 6);
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 6u);
    for (const auto& item : items) {
        EXPECT_FALSE(item.video);
        EXPECT_TRUE(item.audio.has_value());
    }
    EXPECT_EQ(captureDevice->latestPreviewPixelBuffer(), nullptr);
    EXPECT_TRUE(statuses().empty());
}

TEST_F(CaptureArrivalTest, PacketsWithInvalidTimesAreMixedButNeitherPublishedNorRecorded) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    setInvalidPacketTimes(true);
    advanceFrames(0, 4);
    drainWriterQueue();
    EXPECT_EQ(audioBus->fed.load(), 4);
    EXPECT_EQ(audioBus->published.load(), 0);
    EXPECT_EQ(captureDevice->inputSide().counters.audioPacketsUntimed.load(), 4u);
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        EXPECT_TRUE(item.video);
        EXPECT_FALSE(item.audio.has_value());
    }
}

TEST_F(CaptureArrivalTest, AfterPhysicalLossNoCallbackTouchesTheRuntime) {
    makeDevice(kStudioCard);
    startCapture();
    advanceFrames(0, 3);
    const auto kept = spy->newestFrame();
    ASSERT_TRUE(kept);
    unplug(0);
    captureDevice->markPhysicalDeviceLost();
    clearCallLog();
    const auto before = diagnosticCount(*captureDevice, "validVideoFrames");
    // A late callback, then the teardown of capture: neither reaches the runtime.
    EXPECT_EQ(captureDevice->VideoInputFrameArrived(kept.get(), nullptr), S_OK);
    captureDevice->stopCapture();
    EXPECT_EQ(diagnosticCount(*captureDevice, "validVideoFrames"), before);
    for (const auto& line : callLog()) {
        EXPECT_EQ(line.name.rfind("IDeckLinkInput::", 0), std::string::npos) << line.name;
    }
}

TEST_F(CaptureArrivalTest, AfterDisableCallbacksChangeNothing) {
    makeDevice(kStudioCard);
    startCapture();
    advanceFrames(0, 2);
    const auto kept = spy->newestFrame();
    captureDevice->disable();
    const auto before = diagnosticCount(*captureDevice, "validVideoFrames");
    advanceFrames(0, 3);
    EXPECT_EQ(captureDevice->VideoInputFrameArrived(kept.get(), nullptr), S_OK);
    EXPECT_EQ(diagnosticCount(*captureDevice, "validVideoFrames"), before);
    bool stopped = false;
    for (const auto& line : callLog()) {
        stopped = stopped || line.name == "IDeckLinkInput::StopStreams";
    }
    EXPECT_TRUE(stopped);
}

TEST_F(CaptureArrivalTest, RunningFramesFillThePreRecordRingOnlyWhenItIsOn) {
    makeDevice(kStudioCard);
    startCapture();
    advanceFrames(0, 3);
    QMCaptureDeviceInputSide& side = captureDevice->inputSide();
    EXPECT_EQ(side.preRecord.entryCount(), 0u);
    EXPECT_NE(captureDevice->latestPreviewPixelBuffer(), nullptr);
    captureDevice->setPreRecordSeconds(2);
    advanceFrames(0, 5);
    EXPECT_EQ(side.preRecord.entryCount(), 5u);
    EXPECT_TRUE(writer->items().empty());
}

TEST_F(CaptureArrivalTest, ARefusedPixelFormatFailsTheStartAndStartsNoStream) {
    makeDevice(kStudioCard);
    decltype(&qm_decklink_sim_refuse_pixel_format) refuse = nullptr;
    findControl(refuse, "qm_decklink_sim_refuse_pixel_format");
    ASSERT_EQ(refuse(0, bmdFormat10BitYUV, 1), 0);
    clearCallLog();
    EXPECT_FALSE(captureDevice->startCapture(bmdModeHD1080p5994, bmdFormat10BitYUV));
    EXPECT_EQ(errors(), std::vector<QMDeviceError>{QMDeviceError::videoInputEnableFailed});
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);
    for (const auto& line : callLog()) {
        EXPECT_NE(line.name, "IDeckLinkInput::StartStreams");
    }
}

TEST_F(CaptureArrivalTest, PicturelessCallbacksForMoreThanFiveSecondsEndTheTakeOnce) {
    makeDevice(kStudioCard);
    std::atomic<std::uint64_t> now{1'000'000'000};
    captureDevice->useRecordingClock([&] { return now.load(); });
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    advanceFrames(0, 2);
    setAudioOnly(true);
    advanceFrames(0, 3); // the run opens
    now += 5'000'000'000;
    advanceFrames(0, 1); // exactly five seconds: the take goes on
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    now += 1;
    advanceFrames(0, 3);
    drainWriterQueue();
    // The callback that owned the stop ended the take on the writer queue: the device runs again.
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_TRUE(writer->finished());
    EXPECT_EQ(errors(), std::vector<QMDeviceError>{QMDeviceError::videoDeliveryStopped});
    // The audio of the run up to the end reached the writer; nothing after the take stopped.
    const auto items = writer->items();
    EXPECT_EQ(items.size(), 2u + 3u + 1u);
    EXPECT_EQ(captureDevice->inputSide().timeline.videoAxisSuspension()->snapshot().suspendedReasons & 4, 4u);
}

TEST_F(CaptureArrivalTest, AFrameWhoseFormatDiffersFromTheTakeIsRefusedButStillPreviewed) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    advanceFrames(0, 1);
    // The take was opened for another pixel format: the next frame is outside its contract.
    {
        QMCaptureDeviceInputSide& side = captureDevice->inputSide();
        std::lock_guard lock(side.writerMutex);
        side.take.contract.pixelFormat = bmdFormat8BitYUV;
    }
    advanceFrames(0, 1);
    drainWriterQueue();
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(captureDevice->inputSide().counters.refusedBeforeWriter.load(), 1u);
    EXPECT_EQ(pictureCounter(*captureDevice->latestPreviewPixelBuffer()), 1u);
}

TEST_F(CaptureArrivalTest, FramesWithoutAudioWhileRecordingAreCountedAndLoggedOncePerTake) {
    makeDevice(kStudioCard);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    advanceFrames(0, 1);
    const auto kept = spy->newestFrame();
    ::testing::internal::CaptureStderr();
    for (int repeat = 0; repeat < 3; ++repeat) {
        EXPECT_EQ(captureDevice->VideoInputFrameArrived(kept.get(), nullptr), S_OK);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(captureDevice->inputSide().counters.videoWithoutAudio.load(), 3u);
    const std::string line = "[QMDeckLink] audio pairing gap id=";
    const auto first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

namespace {

// Program output as a keeper of what it was presented.
class KeepingProgramOut final : public QMFrameSink {
public:
    bool detach() override { return true; }
    std::uint8_t requestSourceAuthorityOpen(const QMSourceAuthorityConfiguration&) override {
        return kSourceAuthorityOpened;
    }
    void presentProgramOutFrame(const QMProgramOutFramePacket& frame) override {
        std::lock_guard lock(mutex);
        frames.push_back(frame);
    }
    void presentProgramOutAudio(const QMProgramOutAudioPacket& packet) override {
        std::lock_guard lock(mutex);
        sound.push_back(packet);
    }
    std::mutex mutex;
    std::vector<QMProgramOutFramePacket> frames;
    std::vector<QMProgramOutAudioPacket> sound;
};

} // namespace

TEST_F(CaptureArrivalTest, ProgramOutputSharesTheFramesBufferAndGetsOneCopyOfTheSound) {
    makeDevice(kStudioCard);
    auto programOut = std::make_shared<KeepingProgramOut>();
    captureDevice->attachProgramOutTarget(programOut);
    captureDevice->setProgramOutActive(true);
    startCapture();
    ASSERT_NE(beginTake(), 0u);
    advanceFrames(0, 12);
    drainWriterQueue();
    captureDevice->programOutProcessedQueue()->sync([] {});
    const auto items = writer->items();
    ASSERT_EQ(items.size(), 12u);
    std::lock_guard lock(programOut->mutex);
    // Frames pass a one-deep latest-only slot, so a slow output may skip some; sound is never skipped.
    ASSERT_FALSE(programOut->frames.empty());
    for (const auto& frame : programOut->frames) {
        const bool shared = std::any_of(items.begin(), items.end(),
                                        [&](const auto& item) { return item.picture == frame.pixelBuffer; });
        EXPECT_TRUE(shared) << "one buffer, the card's own memory";
        EXPECT_EQ(frame.metadata.frameDuration, 1001);
    }
    ASSERT_EQ(programOut->sound.size(), items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& sound = programOut->sound[index];
        EXPECT_EQ(sound.byteCount(), static_cast<std::size_t>(sound.frames) * 2 * 2);
        EXPECT_EQ(static_cast<std::int64_t>(sound.frames), items[index].audio->sampleFrames);
    }
}
