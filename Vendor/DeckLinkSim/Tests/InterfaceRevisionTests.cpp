#include "DeckLinkSimHarness.h"

#include <QMTestSupport/QMTestFixtures.h>

#include <fstream>
#include <sstream>

using namespace sim_test;

namespace {

class LegacyInputRecorder final : public TestObject<IDeckLinkInputCallback_v14_2_1> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkInputCallback_v14_2_1) {
            AddRef();
            *object = static_cast<IDeckLinkInputCallback_v14_2_1*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame_v14_2_1* frame, IDeckLinkAudioInputPacket* audio) override {
        FrameRecord record = recordFrame(frame, audio);
        HRESULT currentAncillary = E_FAIL;
        void* raw = nullptr;
        if (frame != nullptr) {
            currentAncillary = frame->QueryInterface(IID_IDeckLinkVideoFrameAncillaryPackets, &raw);
        }
        std::lock_guard lock(mutex);
        frames.push_back(std::move(record));
        currentAncillaryResults.push_back(currentAncillary);
        return S_OK;
    }
    std::mutex mutex;
    std::vector<FrameRecord> frames;
    std::vector<HRESULT> currentAncillaryResults;
};

class DeckLinkSimRevisions : public SimulatorTest {
protected:
    std::int64_t apiVersion() {
        auto information = runtime->createAPIInformation();
        std::int64_t version = 0;
        EXPECT_EQ(information->GetInt(BMDDeckLinkAPIVersion, &version), S_OK);
        return version;
    }
};

} // namespace

TEST_F(DeckLinkSimRevisions, Runtime14_2_1AnswersOnlyTheOlderInputAndOutputAndFrames) {
    loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
    EXPECT_EQ(apiVersion(), 0x0E020100);
    auto device = deviceAt(*runtime, 0);
    com_ptr<IDeckLinkInput> current;
    EXPECT_EQ(device.query(IID_IDeckLinkInput, current), E_NOINTERFACE);
    com_ptr<IDeckLinkOutput> currentOutput;
    EXPECT_EQ(device.query(IID_IDeckLinkOutput, currentOutput), E_NOINTERFACE);
    com_ptr<IDeckLinkOutput_v14_2_1> legacyOutput;
    EXPECT_EQ(device.query(IID_IDeckLinkOutput_v14_2_1, legacyOutput), S_OK);
    com_ptr<IDeckLinkInput_v14_2_1> input;
    ASSERT_EQ(device.query(IID_IDeckLinkInput_v14_2_1, input), S_OK);
    com_ptr<IDeckLinkInput> sideways;
    EXPECT_EQ(input.query(IID_IDeckLinkInput, sideways), E_NOINTERFACE);

    auto recorder = make_com_ptr<LegacyInputRecorder>();
    ASSERT_EQ(input->SetCallback(recorder.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    input->StopStreams();
    input->SetCallback(static_cast<IDeckLinkInputCallback_v14_2_1*>(nullptr));

    std::lock_guard lock(recorder->mutex);
    ASSERT_EQ(recorder->frames.size(), 2u);
    EXPECT_EQ(recorder->frames[1].counter, 1u) << "pixels through the frame's own GetBytes";
    EXPECT_EQ(recorder->frames[1].vpid.size(), 1u) << "ancillary packets through the 15.2 interface";
    EXPECT_EQ(recorder->currentAncillaryResults[0], E_NOINTERFACE);
}

TEST_F(DeckLinkSimRevisions, Runtime15_2AnswersCurrentInputButOnlyOlderAncillaryPackets) {
    loadScenario(R"({"clock": "virtual", "interfaceSet": "15.2", "cards": [{}]})");
    EXPECT_EQ(apiVersion(), 0x0F020000);
    auto device = deviceAt(*runtime, 0);
    com_ptr<IDeckLinkInput_v14_2_1> legacy;
    EXPECT_EQ(device.query(IID_IDeckLinkInput_v14_2_1, legacy), E_NOINTERFACE);
    com_ptr<IDeckLinkInput> input;
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    auto recorder = make_com_ptr<InputRecorder>();
    ASSERT_EQ(input->SetCallback(recorder.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    input->StopStreams();
    input->SetCallback(nullptr);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].counter, 0u);
    ASSERT_EQ(frames[0].vpid.size(), 1u) << "read through the 15.2 packets";
    EXPECT_EQ(frames[0].vpidDataSpace, 0u) << "the 15.2 packet has no data space";
}

TEST_F(DeckLinkSimRevisions, CurrentRuntimeAnswersNoOlderRevision) {
    loadScenario(R"({"cards": [{}]})");
    EXPECT_EQ(apiVersion(), 0x0F030000);
    auto device = deviceAt(*runtime, 0);
    for (const CFUUIDBytes& legacy : {IID_IDeckLinkInput_v14_2_1, IID_IDeckLinkOutput_v14_2_1, IID_IDeckLinkInput_v11_5_1,
                                      IID_IDeckLinkOutput_v11_4, IID_IDeckLinkInput_v11_4, IID_IDeckLinkInput_v10_11,
                                      IID_IDeckLinkConfiguration_v10_11}) {
        com_ptr<IUnknown> answered;
        EXPECT_EQ(device.query(legacy, answered), E_NOINTERFACE);
    }
}

class DeckLinkSimOutput : public SimulatorTest {};

namespace {

class CompletionRecorder final : public TestObject<IDeckLinkVideoOutputCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkVideoOutputCallback) {
            AddRef();
            *object = static_cast<IDeckLinkVideoOutputCallback*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* frame, BMDOutputFrameCompletionResult result) override {
        std::lock_guard lock(mutex);
        completed.emplace_back(frame, result);
        return S_OK;
    }
    HRESULT ScheduledPlaybackHasStopped() override {
        std::lock_guard lock(mutex);
        stopped = true;
        return S_OK;
    }
    std::mutex mutex;
    std::vector<std::pair<IDeckLinkVideoFrame*, BMDOutputFrameCompletionResult>> completed;
    bool stopped = false;
};

} // namespace

TEST_F(DeckLinkSimOutput, ScheduledFramesCompleteInOrderAndStopFlushesTheRest) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto device = deviceAt(*runtime, 0);
    com_ptr<IDeckLinkOutput> output;
    ASSERT_EQ(device.query(IID_IDeckLinkOutput, output), S_OK);
    ASSERT_EQ(output->EnableVideoOutput(bmdModeHD1080p5994, bmdVideoOutputFlagDefault), S_OK);
    auto completions = make_com_ptr<CompletionRecorder>();
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);

    std::vector<com_ptr<IDeckLinkMutableVideoFrame>> frames(4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(output->CreateVideoFrame(1920, 1080, 5120, bmdFormat10BitYUV, bmdFrameFlagDefault, frames[i].put()), S_OK);
        ASSERT_EQ(frames[i]->SetTimecodeFromComponents(bmdTimecodeRP188Any, 1, 0, 0, static_cast<std::uint8_t>(i), 0), S_OK);
        ASSERT_EQ(output->ScheduleVideoFrame(frames[i].get(), static_cast<BMDTimeValue>(i) * 1001, 1001, 60000), S_OK);
    }
    std::uint32_t buffered = 0;
    ASSERT_EQ(output->GetBufferedVideoFrameCount(&buffered), S_OK);
    EXPECT_EQ(buffered, 4u);
    ASSERT_EQ(output->StartScheduledPlayback(0, 60000, 1.0), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    ASSERT_EQ(output->StopScheduledPlayback(0, nullptr, 60000), S_OK);
    ASSERT_EQ(control.advanceNanoseconds(0), 0);

    std::lock_guard lock(completions->mutex);
    ASSERT_EQ(completions->completed.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(completions->completed[i].first, frames[i].get()) << "the application's own frame comes back";
        EXPECT_EQ(completions->completed[i].second, i < 2 ? bmdOutputFrameCompleted : bmdOutputFrameFlushed) << i;
    }
    EXPECT_TRUE(completions->stopped);
    output->SetScheduledFrameCompletionCallback(nullptr);

    std::int32_t rowBytes = 0;
    EXPECT_EQ(output->RowBytesForPixelFormat(bmdFormat10BitRGB, 1920, &rowBytes), S_OK);
    EXPECT_EQ(rowBytes, 7680);
    com_ptr<IDeckLinkMutableVideoFrame> tooNarrow;
    EXPECT_EQ(output->CreateVideoFrame(1920, 1080, 100, bmdFormat8BitBGRA, 0, tooNarrow.put()), E_INVALIDARG);
    EXPECT_FALSE(tooNarrow);
}

class DeckLinkSimScenario : public SimulatorTest {};

TEST_F(DeckLinkSimScenario, SampleScenarioFileLoads) {
    const auto path = qm_test::testSourceDirectory(__FILE__) / ".." / "Scenarios" / "studio-two-cards.json";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    loadScenario(text.str());
    EXPECT_EQ(control.cardCount(), 3);
    auto device = deviceAt(*runtime, 1);
    BMDString name = nullptr;
    ASSERT_EQ(device->GetDisplayName(&name), S_OK);
    EXPECT_STREQ(name, "B camera");
    std::free(const_cast<char*>(name));
}

TEST_F(DeckLinkSimScenario, MalformedScenariosAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    for (const Case& c : {Case{R"({"cards": [{"signal": {"mode": "Hp99"}}]})", "unknown display mode"},
                          Case{R"({"interfaceSet": "9.9"})", "unknown interfaceSet"},
                          Case{R"({"clock": "sundial"})", "unknown clock"},
                          Case{R"({"cards": [{"profiles": ["toolong"]}]})", "four characters"},
                          Case{R"({"cards": [)", "parse error"}}) {
        EXPECT_EQ(control.loadScenario(c.json), -1) << c.json;
        EXPECT_NE(std::string(control.lastError()).find(c.reason), std::string::npos) << control.lastError();
    }
}
