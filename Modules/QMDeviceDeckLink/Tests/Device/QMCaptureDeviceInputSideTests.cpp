#include "Device/DeckLinkDeviceTestSupport.h"
#include "Recording/QMBufferedTake.h"
#include "Recording/RecordingTestMedia.h"
#include "Recording/RecordingTestWriter.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <thread>

using namespace decklink_test;
using namespace qm_recording_test;

namespace {

constexpr std::int64_t kAPIVersion = 0x0F030000;
constexpr const char* kCard =
    R"({"clock": "virtual", "cards": [{"inputConnections": ["sdi", "hdmi"], "signal": {"mode": "Hp59"}}]})";
constexpr BMDPixelFormat kV210 = 0x76323130;

std::string errorOf(const QMDiagnosticDictionary& dictionary) {
    const auto found = dictionary.find("error");
    return found != dictionary.end() && found->second.stringValue() != nullptr ? *found->second.stringValue()
                                                                               : "";
}
std::optional<std::int64_t> integer(const QMDiagnosticDictionary& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.integerValue() : std::nullopt;
}

class CaptureDeviceInputSideTest : public DeckLinkDeviceTest {
protected:
    com_ptr<QMCaptureDevice> initialisedDevice() {
        loadScenario(kCard);
        auto deckLink = device();
        auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        EXPECT_TRUE(captureDevice->init(kAPIVersion));
        return captureDevice;
    }
    // The SDK diagnostic refuses the main thread: run it on a thread of its own.
    static QMDiagnosticDictionary sdkDiagnosticOffMain(QMCaptureDevice& captureDevice) {
        QMDiagnosticDictionary answer;
        std::thread reader([&] { answer = captureDevice.deckLinkInputSDKDiagnostic(); });
        reader.join();
        return answer;
    }
    // The take's writers bound with a 1080p 'v210' format and stereo audio of that depth.
    static QMCaptureDevice::OrdinaryWriterQueueBinding
    bindingOf(std::vector<std::shared_ptr<QMProResWriter>> writers, std::int32_t audioBitsPerSample = 32) {
        QMCaptureDevice::OrdinaryWriterQueueBinding binding;
        binding.writers = std::move(writers);
        binding.videoWidth = 1920;
        binding.videoHeight = 1080;
        binding.pixelFormat = kV210;
        binding.pictureStructure = 0;
        binding.frameDuration = 1001;
        binding.timeScale = 60000;
        binding.audioChannelCount = 2;
        binding.audioBitsPerSample = audioBitsPerSample;
        return binding;
    }
    static void retire(com_ptr<QMCaptureDevice>& captureDevice) {
        captureDevice->disable();
        EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    }
};

} // namespace

TEST_F(CaptureDeviceInputSideTest, SDKDiagnosticReadsTheCardOnlyOffTheMainThread) {
    auto captureDevice = initialisedDevice();
    clearCallLog();
    EXPECT_EQ(errorOf(captureDevice->deckLinkInputSDKDiagnostic()), "main_thread_forbidden");
    EXPECT_TRUE(callLog().empty());

    const QMDiagnosticDictionary reading = sdkDiagnosticOffMain(*captureDevice);
    EXPECT_EQ(errorOf(reading), "");
    EXPECT_EQ(integer(reading, "inputConnection"), bmdVideoConnectionSDI);
    EXPECT_EQ(integer(reading, "detectedMode"), bmdModeHD1080p5994);
    EXPECT_EQ(integer(reading, "signalLockedHR"), 0);
    // The reading's admission ended with it.
    EXPECT_TRUE(
        captureDevice->waitForDeckLinkConfigurationSDKOperationsToDrain(std::chrono::milliseconds(0)));
    retire(captureDevice);
}

TEST_F(CaptureDeviceInputSideTest, SDKDiagnosticRefusesDuringTransitionsAndOnceTheDeviceIsGoing) {
    const struct {
        const char* name;
        std::function<void(QMCaptureDevice&)> arrange;
        const char* error;
    } cases[] = {
        {"profile transition", [](QMCaptureDevice& d) { d.profileStore().markUnavailable(); },
         "capture_transition_in_flight"},
        {"full disable requested", [](QMCaptureDevice& d) { d.publishFullDisableRequest(); },
         "configuration_admission_closed"},
        {"card removed", [](QMCaptureDevice& d) { d.markPhysicalDeviceLost(); },
         "configuration_admission_closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto captureDevice = initialisedDevice();
        c.arrange(*captureDevice);
        clearCallLog();
        EXPECT_EQ(errorOf(sdkDiagnosticOffMain(*captureDevice)), c.error);
        for (const CallLogLine& line : callLog()) {
            EXPECT_EQ(line.name.find("IDeckLinkStatus"), std::string::npos) << line.name;
        }
        retire(captureDevice);
    }
}

TEST_F(CaptureDeviceInputSideTest, InputFormatDiagnosticNamesTheDeviceAndItsLifecycle) {
    auto captureDevice = initialisedDevice();
    testing::internal::CaptureStderr();
    captureDevice->noteInputFormatDiagnostic("enable_video_input", S_OK, bmdModeHD1080p5994, kV210);
    testing::internal::GetCapturedStderr();
    const QMDiagnosticDictionary dictionary = captureDevice->deckLinkInputFormatDiagnostic();
    EXPECT_EQ(integer(dictionary, "deviceID"), captureDevice->getDeviceID());
    EXPECT_EQ(integer(dictionary, "runtimeAPIVersion"), kAPIVersion);
    EXPECT_EQ(integer(dictionary, "captureLifecycleGeneration"),
              static_cast<std::int64_t>(captureDevice->lifecycleGeneration()));
    EXPECT_EQ(integer(dictionary, "configurationSDKOperationsInFlight"), 0);
    EXPECT_EQ(dictionary.at("captureLifecycleStable").boolValue(), true);
    const auto& stages = *dictionary.at("stages").arrayValue();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(integer(*stages[0].dictionaryValue(), "mode"), bmdModeHD1080p5994);
    // No input runs: the frame sequence is not valid.
    EXPECT_FALSE(captureDevice->inputFrameSequenceSnapshot().valid);
    retire(captureDevice);
}

TEST_F(CaptureDeviceInputSideTest, MediaPositionRequestsOutsideATakeAreStaleAndAnsweredOnce) {
    auto captureDevice = initialisedDevice();
    std::vector<QMNativeMediaPositionReceipt> answers;
    captureDevice->requestRecordingMediaPosition(
        1, QMNativeMediaActionKind::markIn, 1,
        [&](const QMNativeMediaPositionReceipt& r) { answers.push_back(r); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, QMNativeMediaPositionStatus::stale);
    captureDevice->requestRecordingMediaPosition(2, QMNativeMediaActionKind::markIn, 1,
                                                 {}); // nobody to answer

    // A take's state: frames sealed through the device; a drop forgets the latest one.
    auto writer = RecordingTestWriter::make(0, "/takes/C003.mov");
    const auto state = captureDevice->openNativeMediaPositions(4);
    ASSERT_TRUE(captureDevice->sealNativeMediaPositionVideo(state, {writer}, 1, 2, 1001, 60000, false));
    captureDevice->invalidateNativeMediaPositionLatest();
    {
        std::lock_guard lock(state->lock);
        EXPECT_EQ(state->latestToken, nullptr);
    }
    captureDevice->closeNativeMediaPositions();
    EXPECT_EQ(captureDevice->nativeMediaPositionState(), nullptr);
    EXPECT_EQ(captureDevice->sealNativeMediaPositionVideo(state, {writer}, 1, 2, 1001, 60000, false),
              nullptr);
    retire(captureDevice);
}

TEST_F(CaptureDeviceInputSideTest, MarksOfARecordingTakeAreAnsweredFromItsWritersPositions) {
    auto captureDevice = initialisedDevice();
    auto writer = RecordingTestWriter::make(0, "/takes/E005.mov");
    const std::uint64_t writerGeneration =
        captureDevice->bindRecordingWriters(bindingOf({writer}), {}, false);
    captureDevice->setState(QMDeviceIOState::recording, false);
    const auto state = captureDevice->openNativeMediaPositions(1);
    const std::uint64_t captureGeneration = captureDevice->lifecycleGeneration();
    const auto token = captureDevice->sealNativeMediaPositionVideo(state, {writer}, writerGeneration,
                                                                   captureGeneration, 1001, 60000, false);
    std::vector<QMNativeMediaPositionReceipt> answers;
    const auto ask = [&](std::uint64_t actionID, QMNativeMediaActionKind kind) {
        captureDevice->requestRecordingMediaPosition(
            actionID, kind, writerGeneration,
            [&](const QMNativeMediaPositionReceipt& r) { answers.push_back(r); });
    };
    ask(1, QMNativeMediaActionKind::markOut); // waits for the writers
    EXPECT_TRUE(answers.empty());
    captureDevice->settleNativeMediaPositionVideo(state, token, {writer->appendVideo(1001, 60000)},
                                                  QMNativeMediaPositionStatus::notReported);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, QMNativeMediaPositionStatus::positioned);
    EXPECT_EQ(answers[0].destinations[0].provisionalExclusiveEnd, QMMediaTime::make(1001, 60000));

    captureDevice->setRecordingPauseState(1);
    ask(2, QMNativeMediaActionKind::markIn);
    EXPECT_EQ(answers.back().status, QMNativeMediaPositionStatus::unavailable);
    captureDevice->setRecordingPauseState(2);
    ask(3, QMNativeMediaActionKind::markIn);
    EXPECT_EQ(answers.back().status, QMNativeMediaPositionStatus::positioned);
    // A capture lifecycle change since the frame makes its position stale.
    captureDevice->setState(QMDeviceIOState::stopping, false);
    captureDevice->setState(QMDeviceIOState::recording, false);
    ask(4, QMNativeMediaActionKind::markIn);
    EXPECT_EQ(answers.back().status, QMNativeMediaPositionStatus::stale);
    EXPECT_EQ(answers.size(), 4u);
    captureDevice->setState(QMDeviceIOState::idle, false);
    retire(captureDevice);
}

TEST_F(CaptureDeviceInputSideTest, BufferedTakesAdmitUnderTheDevicesWriterBinding) {
    auto captureDevice = initialisedDevice();
    auto writer = RecordingTestWriter::make(0, "/takes/D004.mov");
    QMCaptureDevice::OrdinaryWriterQueueBinding binding = bindingOf({writer}, 20);
    QMFrameSignalReceipt contract;
    const std::uint64_t generation = captureDevice->bindRecordingWriters(binding, contract, false);
    EXPECT_EQ(generation, captureDevice->currentWriterGeneration());

    const QMCaptureDevice::OrdinaryWriterQueueBinding snapshot =
        captureDevice->snapshotOrdinaryWriterQueueBindingLocked();
    EXPECT_TRUE(captureDevice->ordinaryWriterQueueBindingIsCurrentLocked(snapshot));
    EXPECT_TRUE(snapshot.ownsWriters({writer, nullptr}));
    EXPECT_FALSE(snapshot.ownsWriters({nullptr}));
    EXPECT_FALSE(snapshot.ownsWriters({RecordingTestWriter::make(1, "/takes/other.mov")}));

    auto take = std::make_shared<QMBufferedTake>();
    take->takeGeneration = 1;
    take->writerGeneration = captureDevice->snapshotBufferedWriterGeneration();
    EXPECT_EQ(take->writerGeneration->writerGeneration, generation);
    EXPECT_EQ(take->writerGeneration->videoWidth, 1920);
    auto live = std::make_shared<LiveObjects>();
    std::vector<std::int32_t> errors;
    captureDevice->setErrorListener(
        [&](QMCaptureDevice&, QMDeviceError error) { errors.push_back(static_cast<std::int32_t>(error)); });

    // The contract is not required: a captured frame without audio is written.
    QMPreRecordEntry frame;
    frame.videoFrame = makeFrame(live);
    frame.frameDuration = 1001;
    frame.pictureStructure = 0;
    frame.sourceContractGeneration = 1;
    frame.uptime = 1;
    EXPECT_TRUE(captureDevice->admitBufferedLiveMedia(take, std::move(frame), 60000, 0, 0, false));

    // 20-bit audio cannot be counted in whole bytes: the take fails and the loss is counted on the device.
    QMPreRecordEntry audio;
    audio.audioPacket = makePacket(live);
    audio.uptime = 2;
    EXPECT_FALSE(captureDevice->admitBufferedLiveMedia(take, std::move(audio), 60000, 0, 0, false));
    EXPECT_TRUE(take->failed);
    EXPECT_TRUE(take->admissionClosed);
    EXPECT_EQ(captureDevice->droppedAudioBlockCount(), 1u);
    EXPECT_EQ(captureDevice->droppedVideoFrameCount(), 0u);
    EXPECT_TRUE(captureDevice->hasActiveRecording());
    EXPECT_EQ(errors, std::vector<std::int32_t>{17});

    // A new binding is a new writer generation: the old snapshot no longer owns the writers.
    binding.writers = {RecordingTestWriter::make(1, "/takes/D004_2.mov")};
    EXPECT_EQ(captureDevice->bindRecordingWriters(binding, contract, false), generation + 1);
    EXPECT_FALSE(captureDevice->ordinaryWriterQueueBindingIsCurrentLocked(snapshot));

    // Not recording: no buffered stop can be reserved.
    captureDevice->setCurrentBufferedTake(take);
    EXPECT_FALSE(captureDevice->requestBufferedAutoStop(1, QMBufferedTakeTerminalReason::none, 0));
    take->items.clear();
    EXPECT_EQ(live->count.load(), 0);
    kQMBufferedExtraLiveBytesInProcess -= 1920 * 4 * 1080; // the pump would give the item's bytes back
    retire(captureDevice);
}
