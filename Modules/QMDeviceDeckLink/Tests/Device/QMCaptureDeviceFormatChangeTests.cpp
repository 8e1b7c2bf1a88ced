#include "Device/CaptureStartTestSupport.h"
#include "Device/DeckLinkDeviceTestSupport.h"
#include "Input/QMInputFormatChangeRules.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace decklink_test;

TEST(QMCaptureFrameRateRational, AcceptsExactRatesFromOneToOneHundredTwentyFramesPerSecond) {
    using Kind = QMCaptureFrameRateRational::Kind;
    struct Case {
        std::int64_t timeScale;
        std::int64_t frameDuration;
        Kind kind;
        std::uint32_t numerator;
        std::uint32_t denominator;
    };
    const Case cases[] = {
        {30000, 1001, Kind::exact, 30000, 1001},
        {0, 0, Kind::unknown, 0, 0},
        {121000, 1000, Kind::invalid, 0, 0}, // 121 frames per second
        {120000, 1000, Kind::exact, 120000, 1000},
        {500, 1000, Kind::invalid, 0, 0}, // half a frame per second
        {-25, 1, Kind::invalid, 0, 0},
        {25, 0, Kind::invalid, 0, 0},
        {30000ll << 20, 1001ll << 20, Kind::exact, 30000, 1001}, // reduced to fit 32 bits
        {(1ll << 40) + 1, 1ll << 34, Kind::invalid, 0, 0},       // coprime, too large
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 2,
         Kind::invalid, 0, 0},
    };
    for (const Case& c : cases) {
        const auto rate = QMCaptureFrameRateRational::resolve(c.timeScale, c.frameDuration);
        EXPECT_EQ(rate.kind, c.kind) << c.timeScale << "/" << c.frameDuration;
        EXPECT_EQ(rate.numerator, c.numerator) << c.timeScale << "/" << c.frameDuration;
        EXPECT_EQ(rate.denominator, c.denominator) << c.timeScale << "/" << c.frameDuration;
    }
}

TEST(QMInputFormatChangeRules, ExactDominanceAsksTheCapabilityReceiptOnlyOnAmbiguousGeometry) {
    using QMDeckLinkFrameSignalMetadata::exactInputFieldDominance;
    using Receipt = QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt;
    const Receipt supported{0, 0, 0, 3};
    const Receipt readBackPsF{0, 0, 1, 1};
    const Receipt readBackProgressive{0, 0, 1, 0};
    const Receipt readBackFailed{0, 0, 1, 3};
    const Receipt unknown{0, 0, 2, 0};
    EXPECT_EQ(exactInputFieldDominance(1920, 1080, bmdProgressiveFrame, supported), bmdProgressiveFrame);
    EXPECT_EQ(exactInputFieldDominance(1920, 1080, bmdProgressiveFrame, readBackPsF),
              bmdProgressiveSegmentedFrame);
    EXPECT_EQ(exactInputFieldDominance(2048, 858, bmdProgressiveSegmentedFrame, readBackProgressive),
              bmdProgressiveFrame);
    EXPECT_EQ(exactInputFieldDominance(1920, 1080, bmdProgressiveFrame, readBackFailed), 0u);
    EXPECT_EQ(exactInputFieldDominance(1920, 1080, bmdProgressiveFrame, unknown), 0u);
    EXPECT_EQ(exactInputFieldDominance(1280, 720, bmdProgressiveFrame, unknown), bmdProgressiveFrame);
    EXPECT_EQ(exactInputFieldDominance(1920, 1080, bmdUpperFieldFirst, unknown), bmdUpperFieldFirst);
    EXPECT_EQ(exactInputFieldDominance(720, 486, qmFourCC("what"), supported), 0u);

    EXPECT_EQ(QMDeckLinkRecordingSignalAdmission::writerPictureStructureHint(bmdLowerFieldFirst), -3);
    EXPECT_EQ(QMDeckLinkRecordingSignalAdmission::writerPictureStructureHint(bmdProgressiveSegmentedFrame),
              -2);
    EXPECT_EQ(QMDeckLinkRecordingSignalAdmission::writerPictureStructureHint(0), -1);
    EXPECT_TRUE(QMRecordingFieldDominanceChanged(bmdUpperFieldFirst, bmdProgressiveFrame));
    EXPECT_FALSE(QMRecordingFieldDominanceChanged(0, bmdProgressiveFrame));
    EXPECT_EQ(QMRecordingFormatText(1920, 1080, bmdUpperFieldFirst, 30000, 1001), "1920\xC3\x97"
                                                                                  "1080 i TFF 30000/1001");
}

namespace {

// A take the tests record: it answers as configured and records what the device asks of it. Its
// stops behave like the device's recording stop: not recording at once, running again once the
// writer queue finished the take.
class TestTake final : public QMCaptureTakeControl {
public:
    explicit TestTake(QMCaptureDevice& device) : device_(device) {}
    TakeView currentTakeLocked() const override { return view; }
    void closeLiveMXFWritersForInputDiscontinuity(std::uint8_t reason, std::uint64_t generation,
                                                  bool) override {
        record("closeLiveMXF " + std::to_string(reason) + " " + std::to_string(generation));
    }
    void noteInputTransitionDrop() override { ++drops; }
    void stopRecordingWithRetarget(bool asynchronous, std::uint64_t generation) override {
        record("stopWithRetarget " + std::to_string(asynchronous) + " " + std::to_string(generation));
        if (onStop) {
            onStop();
        }
        finishStop();
    }
    void stopRecording(bool asynchronous) override {
        record("stop " + std::to_string(asynchronous));
        if (stopThrows) {
            throw std::runtime_error("stop failed");
        }
        finishStop();
    }
    void joinBufferedTakeFinalizationForTeardown() override { record("join"); }
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    TakeView view;
    std::atomic<int> drops{0};
    std::function<void()> onStop; // on the stopping thread, before the stop takes effect
    bool stopThrows = false;

private:
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    void finishStop() {
        if (device_.getDeviceIOState() != QMDeviceIOState::recording) {
            return;
        }
        device_.setState(QMDeviceIOState::stopping, false);
        QMCaptureDevice* device = &device_;
        device_.writerQueue()->async([device] { device->setState(QMDeviceIOState::running, false); });
    }

    QMCaptureDevice& device_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

struct Report {
    std::int32_t code = 0;
    bool stoppedRecording = false;
    std::uint64_t writerGeneration = 0;
    long thread = 0;
};

// A display mode the runtime would not give: the test chooses its rate.
class HandMadeDisplayMode final : public TestCallback<IDeckLinkDisplayMode> {
public:
    HandMadeDisplayMode(BMDTimeValue duration, BMDTimeScale scale) : duration_(duration), scale_(scale) {}
    HRESULT GetName(BMDString* name) override {
        *name = nullptr;
        return E_NOTIMPL;
    }
    BMDDisplayMode GetDisplayMode() override { return qmFourCC("hand"); }
    long GetWidth() override { return 1920; }
    long GetHeight() override { return 1080; }
    HRESULT GetFrameRate(BMDTimeValue* duration, BMDTimeScale* scale) override {
        *duration = duration_;
        *scale = scale_;
        return S_OK;
    }
    BMDFieldDominance GetFieldDominance() override { return bmdProgressiveFrame; }
    BMDDisplayModeFlags GetFlags() override { return bmdDisplayModeColorspaceRec709; }

private:
    BMDTimeValue duration_;
    BMDTimeScale scale_;
};

class FormatChangeTest : public DeckLinkDeviceTest {
protected:
    void SetUp() override {
        DeckLinkDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        findControl(changeFormat_, "qm_decklink_sim_change_input_format");
        findControl(refusePixelFormat_, "qm_decklink_sim_refuse_pixel_format");
        loadScenario(R"({"clock": "virtual", "cards": [{"inputConnections": ["sdi"]}]})");
        auto deckLink = device();
        captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice->init(0x0F030000));
        const auto listen = [this](std::vector<Report>& reports) {
            return [this, &reports](QMCaptureDevice& device, auto reported) {
                const auto code = static_cast<std::int32_t>(reported);
                if (&reports == &statuses &&
                    (code == static_cast<std::int32_t>(QMDeviceStatus::stateChanged) ||
                     code == static_cast<std::int32_t>(QMDeviceStatus::signalPresent) ||
                     code == static_cast<std::int32_t>(QMDeviceStatus::signalLost))) {
                    return; // I/O state changes and the frames' signal edges
                }
                std::lock_guard lock(mutex_);
                reports.push_back({code, device.lastFormatChangeStoppedRecording(),
                                   device.lastFormatChangeWriterOwnershipGeneration(), currentThreadID()});
            };
        };
        captureDevice->setStatusListener(listen(statuses));
        captureDevice->setErrorListener(listen(errors));
        take = std::make_shared<TestTake>(*captureDevice);
        captureDevice->setTakeControl(take);
        ASSERT_TRUE(QMCaptureDeviceCaptureStartForTests::start(*captureDevice, bmdModeHD1080i5994,
                                                               bmdFormat10BitYUV));
        advanceFrames(0, 2);
    }
    void TearDown() override {
        if (!captureDevice) {
            return;
        }
        throwOn("IDeckLinkInput::PauseStreams", false);
        QMCaptureDeviceCaptureStartForTests::stop(*captureDevice);
        captureDevice->writerQueue()->sync([] {});
        captureDevice->recordingPlateQueue().sync([] {});
        captureDevice->setTakeControl(nullptr);
        captureDevice->disable();
        EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    }

    // The input reports the format at its next frame.
    void changeFormat(BMDDisplayMode mode, BMDDetectedVideoInputFormatFlags flags) {
        ASSERT_EQ(changeFormat_(0, mode, flags), 0);
        advanceFrames(0, 2);
    }
    void refuse(BMDPixelFormat pixelFormat) { ASSERT_EQ(refusePixelFormat_(0, pixelFormat, 1), 0); }
    void record(std::uint64_t writerGeneration, bool everyWriterIsLiveMXF = false) {
        take->view = {writerGeneration, true, everyWriterIsLiveMXF};
        captureDevice->setState(QMDeviceIOState::recording, false);
    }
    com_ptr<IDeckLinkDisplayMode> runtimeMode(BMDDisplayMode code) {
        com_ptr<IDeckLinkInput> input;
        EXPECT_EQ(device().query(IID_IDeckLinkInput, input), S_OK);
        com_ptr<IDeckLinkDisplayMode> mode;
        EXPECT_EQ(input->GetDisplayMode(code, mode.put()), S_OK);
        return mode;
    }
    std::vector<std::int32_t> codes(const std::vector<Report>& reports) {
        std::lock_guard lock(mutex_);
        std::vector<std::int32_t> answer;
        for (const Report& report : reports) {
            answer.push_back(report.code);
        }
        return answer;
    }
    std::vector<Report> reportsOf(const std::vector<Report>& reports) {
        std::lock_guard lock(mutex_);
        return reports;
    }
    // The input calls the device made after the last format callback, with their threads.
    std::vector<CallLogLine> inputCallsAfterFormatCallback() {
        const auto log = callLog();
        auto callback = std::find_if(log.rbegin(), log.rend(), [](const CallLogLine& line) {
            return line.name == "callback IDeckLinkInputCallback::VideoInputFormatChanged";
        });
        std::vector<CallLogLine> calls;
        if (callback == log.rend()) {
            return calls;
        }
        for (auto line = callback.base(); line != log.end(); ++line) {
            if (line->name.rfind("IDeckLinkInput::", 0) == 0) {
                calls.push_back(*line);
            }
        }
        return calls;
    }
    long formatCallbackThread() {
        const auto log = callLog();
        for (auto line = log.rbegin(); line != log.rend(); ++line) {
            if (line->name == "callback IDeckLinkInputCallback::VideoInputFormatChanged") {
                return line->thread;
            }
        }
        return 0;
    }
    bool stageNoted(const char* stage) {
        const auto stages = captureDevice->formatChangeDiagnostics().stages;
        return std::find(stages.begin(), stages.end(), stage) != stages.end();
    }

    com_ptr<QMCaptureDevice> captureDevice;
    std::shared_ptr<TestTake> take;
    std::vector<Report> statuses;
    std::vector<Report> errors;

private:
    std::mutex mutex_;
    decltype(&qm_decklink_sim_change_input_format) changeFormat_ = nullptr;
    decltype(&qm_decklink_sim_refuse_pixel_format) refusePixelFormat_ = nullptr;
};

} // namespace

TEST_F(FormatChangeTest, ARestartRunsTheStreamCallsInOrderOnTheCallbackThread) {
    clearCallLog();
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    const auto calls = inputCallsAfterFormatCallback();
    std::vector<std::string> names;
    for (const auto& call : calls) {
        names.push_back(call.name);
        EXPECT_EQ(call.thread, formatCallbackThread()) << call.name << " re-entered from the callback thread";
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"IDeckLinkInput::PauseStreams", "IDeckLinkInput::EnableVideoInput",
                                        "IDeckLinkInput::FlushStreams", "IDeckLinkInput::StartStreams"}));
    EXPECT_NE(formatCallbackThread(), currentThreadID());
    EXPECT_NE(calls.at(1).arguments.find("mode='Hp29' format='v210'"), std::string::npos)
        << calls.at(1).arguments;
    EXPECT_EQ(codes(statuses), std::vector<std::int32_t>{8});
    EXPECT_TRUE(codes(errors).empty());
    const auto format = captureDevice->captureFormat();
    EXPECT_EQ(format.displayMode, bmdModeHD1080p2997);
    EXPECT_EQ(format.pixelFormat, bmdFormat10BitYUV);
    EXPECT_EQ(format.timeScale, 30000);
    EXPECT_EQ(format.frameDuration, 1001);
    EXPECT_EQ(format.writerPictureStructureHint, -2);
    EXPECT_TRUE(captureDevice->acceptsInputCallbacks());
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_EQ(captureDevice->lifecycleChangesInFlight(), 0u);
    EXPECT_TRUE(captureDevice->programOutSourceAuthorityHeld()) << "program out waits for exact frames";
    EXPECT_TRUE(stageNoted("restart_committed"));
}

TEST_F(FormatChangeTest, ARunningTakeIsWarnedStoppedAndNamedInBothStatuses) {
    record(5);
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    const auto reports = reportsOf(statuses);
    ASSERT_EQ(codes(statuses), (std::vector<std::int32_t>{7, 8}));
    for (const Report& report : reports) {
        EXPECT_TRUE(report.stoppedRecording) << report.code;
        EXPECT_EQ(report.writerGeneration, 5u) << report.code;
    }
    EXPECT_EQ(take->calls(), std::vector<std::string>{"stopWithRetarget 1 5"});
    EXPECT_GE(take->drops.load(), 1);
    const auto change = captureDevice->lastRecordingFormatChange();
    EXPECT_TRUE(change.stopsRecording);
    EXPECT_EQ(change.previousFormat, "1920\xC3\x97"
                                     "1080 i TFF 30000/1001");
    EXPECT_EQ(change.currentFormat, "1920\xC3\x97"
                                    "1080 p 30000/1001");
    EXPECT_FALSE(captureDevice->lastFormatChangeStoppedRecording()) << "cleared after status 8";
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_TRUE(captureDevice->acceptsInputCallbacks());
}

TEST_F(FormatChangeTest, ASameFormatChangeClosesLiveMXFTakesEarlyWithoutAWarning) {
    record(6, true);
    const auto mode = runtimeMode(bmdModeHD1080i5994);
    captureDevice->VideoInputFormatChanged(bmdVideoInputFieldDominanceChanged, mode.get(),
                                           bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(take->calls(), (std::vector<std::string>{"closeLiveMXF 4 6", "stopWithRetarget 1 6"}));
    const auto reports = reportsOf(statuses);
    ASSERT_EQ(codes(statuses), std::vector<std::int32_t>{8}) << "no status 7: the take's files are kept";
    EXPECT_FALSE(reports[0].stoppedRecording);
    EXPECT_EQ(reports[0].writerGeneration, 6u);
    EXPECT_FALSE(captureDevice->lastRecordingFormatChange().stopsRecording);
}

TEST_F(FormatChangeTest, AColourSpaceEventOnTheSameFormatIsOnlyNoted) {
    record(7);
    const auto mode = runtimeMode(bmdModeHD1080i5994);
    clearCallLog();
    const auto before = captureDevice->lifecycleGeneration();
    captureDevice->VideoInputFormatChanged(bmdVideoInputColorspaceChanged, mode.get(),
                                           bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(codes(statuses), std::vector<std::int32_t>{8});
    EXPECT_TRUE(take->calls().empty()) << "the take goes on";
    EXPECT_EQ(take->drops.load(), 1);
    EXPECT_EQ(captureDevice->lifecycleGeneration(), before);
    EXPECT_TRUE(captureDevice->programOutSourceAuthorityHeld());
    for (const auto& line : callLog()) {
        EXPECT_NE(line.name.rfind("IDeckLinkInput::", 0), 0u) << line.name;
    }
    EXPECT_TRUE(stageNoted("observation_only"));
}

TEST_F(FormatChangeTest, ARefusedTenBitFormatFallsBackToEightBitsAndStaysThere) {
    refuse(bmdFormat10BitYUV);
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);
    EXPECT_EQ(codes(statuses), std::vector<std::int32_t>{8});
    auto format = captureDevice->captureFormat();
    EXPECT_EQ(format.pixelFormat, bmdFormat8BitYUV);
    EXPECT_EQ(format.eightBitFallbackMode, bmdModeHD1080p2997);
    EXPECT_TRUE(stageNoted("EnableVideoInput_fallback"));

    clearCallLog();
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);
    std::vector<std::string> enables;
    for (const auto& call : inputCallsAfterFormatCallback()) {
        if (call.name == "IDeckLinkInput::EnableVideoInput") {
            enables.push_back(call.arguments);
        }
    }
    ASSERT_EQ(enables.size(), 1u) << "the same mode plans 8 bits at once";
    EXPECT_NE(enables[0].find("format='2vuy'"), std::string::npos) << enables[0];
    EXPECT_EQ(codes(statuses), (std::vector<std::int32_t>{8, 8}));
}

TEST_F(FormatChangeTest, AnInputThatRefusesBothFormatsTearsTheCaptureDown) {
    record(8);
    refuse(bmdFormat10BitYUV);
    refuse(bmdFormat8BitYUV);
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{2});
    EXPECT_EQ(codes(statuses), std::vector<std::int32_t>{7});
    EXPECT_EQ(take->calls(), (std::vector<std::string>{"stopWithRetarget 1 8", "stop 1", "join"}));
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle)
        << "the cleanup proved the inputs off";
    EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
    EXPECT_FALSE(captureDevice->isHardwareCleanupPending());
    const auto calls = inputCallsAfterFormatCallback();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const CallLogLine& line) {
        return line.name == "IDeckLinkInput::DisableVideoInput";
    }));
}

TEST_F(FormatChangeTest, ANullModeCannotBeInterpreted) {
    changeFormat(0, bmdDetectedVideoInputYCbCr422);
    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{7});
    EXPECT_TRUE(codes(statuses).empty());
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);
    EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
}

TEST_F(FormatChangeTest, ANullModeWhileRecordingKeepsTheTake) {
    record(9);
    changeFormat(0, bmdDetectedVideoInputYCbCr422);
    EXPECT_TRUE(codes(errors).empty()) << "the writers' no-append run decides about the take";
    EXPECT_TRUE(take->calls().empty());
    EXPECT_GE(take->drops.load(), 1);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    EXPECT_TRUE(captureDevice->acceptsInputCallbacks()) << "the gate is open again";
}

TEST_F(FormatChangeTest, AMalformedFrameRateCannotBeInterpreted) {
    HandMadeDisplayMode mode(1000, 121000); // 121 frames per second
    captureDevice->VideoInputFormatChanged(bmdVideoInputDisplayModeChanged, &mode,
                                           bmdDetectedVideoInputYCbCr422);
    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{7});
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);
}

TEST_F(FormatChangeTest, UnpluggingDuringTheChangeFailsThePauseAndTearsDown) {
    record(10);
    take->onStop = [this] { unplug(0); }; // the card goes while the change stops the take
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{4});
    EXPECT_EQ(captureDevice->formatChangeDiagnostics().values.at("pauseResult"), E_ACCESSDENIED);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);
    EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
    EXPECT_FALSE(captureDevice->isHardwareCleanupPending());
}

TEST_F(FormatChangeTest, AfterPhysicalLossTheChangeMakesNoRuntimeCall) {
    captureDevice->markPhysicalDeviceLost();
    clearCallLog();
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    const auto log = callLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const CallLogLine& line) {
        return line.name == "callback IDeckLinkInputCallback::VideoInputFormatChanged";
    }));
    for (const auto& line : log) {
        EXPECT_NE(line.name.rfind("IDeckLinkInput::", 0), 0u) << line.name << " on thread " << line.thread;
    }
    EXPECT_TRUE(stageNoted("rejected_stale_receipt"));
    EXPECT_TRUE(codes(statuses).empty());
    EXPECT_TRUE(codes(errors).empty());
    EXPECT_EQ(captureDevice->captureFormat().displayMode, bmdModeHD1080i5994);
}

TEST_F(FormatChangeTest, AChangeDuringAFullDisableIsOnlyNoted) {
    captureDevice->publishFullDisableRequest();
    clearCallLog();
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);
    EXPECT_TRUE(stageNoted("rejected_callback_gate"));
    EXPECT_TRUE(inputCallsAfterFormatCallback().empty());
    EXPECT_TRUE(codes(statuses).empty());
    EXPECT_TRUE(codes(errors).empty());
}

TEST_F(FormatChangeTest, AnExceptionFromTheRuntimeTearsDownWithAnSDKError) {
    record(11);
    throwOn("IDeckLinkInput::PauseStreams", true);
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{9});
    const auto calls = take->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stop 1"), 1);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);
    EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
    EXPECT_EQ(captureDevice->lifecycleChangesInFlight(), 0u);
}

TEST_F(FormatChangeTest, ATeardownWhoseTakeStopThrowsEndsInTheErrorState) {
    throwOn("IDeckLinkInput::PauseStreams", true);
    take->stopThrows = true;
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    EXPECT_EQ(codes(errors), std::vector<std::int32_t>{9});
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::error) << "even though the inputs are off";
    EXPECT_FALSE(captureDevice->isHardwareCleanupPending());
    EXPECT_EQ(take->calls(), (std::vector<std::string>{"stop 1", "join"}));
}

TEST_F(FormatChangeTest, ALossDuringTheChangeStopsItsRuntimeCallsOnTheCallbackThread) {
    record(12);
    take->onStop = [this] { captureDevice->markPhysicalDeviceLost(); }; // the removal lands mid-change
    clearCallLog();
    changeFormat(bmdModeHD1080p2997, bmdDetectedVideoInputYCbCr422);

    const long callbackThread = formatCallbackThread();
    ASSERT_NE(callbackThread, 0);
    for (const auto& call : inputCallsAfterFormatCallback()) {
        EXPECT_NE(call.thread, callbackThread) << call.name << " after the loss";
    }
    EXPECT_EQ(codes(statuses), std::vector<std::int32_t>{7}) << "the take was warned before the loss";
    EXPECT_EQ(take->calls(), std::vector<std::string>{"stopWithRetarget 1 12"});
    EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
    EXPECT_EQ(captureDevice->captureFormat().displayMode, bmdModeHD1080i5994) << "nothing published";
}
