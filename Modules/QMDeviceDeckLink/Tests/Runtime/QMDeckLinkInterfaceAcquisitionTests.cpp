#include "DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <functional>
#include <mutex>
#include <string>

using namespace decklink_test;
using InputGeneration = QMDeckLinkSDKCompatibility::InputInterfaceGeneration;
using OutputGeneration = QMDeckLinkSDKCompatibility::OutputInterfaceGeneration;

namespace {

const CFUUIDBytes kLegacyProbeOrder[] = {
    IID_IDeckLinkVideoFrameAncillaryPackets_v15_2,
    IID_IDeckLinkInput_v14_2_1,
    IID_IDeckLinkOutput_v14_2_1,
    IID_IDeckLinkInput_v11_5_1,
    IID_IDeckLinkOutput_v11_4,
    IID_IDeckLinkInput_v11_4,
    IID_IDeckLinkInput_v10_11,
    IID_IDeckLinkConfiguration_v10_11,
};

// Runs a callback on every captured frame, on the runtime's capture thread.
class FrameProbe final : public TestCallback<IDeckLinkInputCallback> {
public:
    explicit FrameProbe(std::function<void(IDeckLinkVideoInputFrame*)> onFrame)
        : onFrame_(std::move(onFrame)) {}
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket*) override {
        if (frame != nullptr) {
            onFrame_(frame);
        }
        return S_OK;
    }

private:
    std::function<void(IDeckLinkVideoInputFrame*)> onFrame_;
};

struct RuntimeCase {
    const char* name;
    const char* scenario;
    std::int64_t admittedVersion;
    HRESULT result;
    InputGeneration input;
    OutputGeneration output;
};

const RuntimeCase kRuntimeCases[] = {
    {"14.2.1 adapted", R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})", 0x0E020100, S_OK,
     InputGeneration::legacy14_2_1, OutputGeneration::legacy14_2_1},
    {"14.2.1 interfaces admitted as 14.3 are not adapted",
     R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})", 0x0E030000, E_NOINTERFACE,
     InputGeneration::none, OutputGeneration::none},
    {"14.3 current",
     R"({"clock": "virtual", "interfaceSet": "15.2", "apiVersion": "0x0E030000", "cards": [{}]})", 0x0E030000,
     S_OK, InputGeneration::current, OutputGeneration::current},
    {"15.2 current", R"({"clock": "virtual", "interfaceSet": "15.2", "cards": [{}]})", 0x0F020000, S_OK,
     InputGeneration::current, OutputGeneration::current},
    {"15.3 current", R"({"clock": "virtual", "cards": [{}]})", 0x0F030000, S_OK, InputGeneration::current,
     OutputGeneration::current},
};

} // namespace

class QMDeckLinkAcquisition : public SimulatedRuntimeTest {};

TEST_F(QMDeckLinkAcquisition, InputAndOutputFollowTheRuntimesRevisionAndBand) {
    for (const RuntimeCase& c : kRuntimeCases) {
        SCOPED_TRACE(c.name);
        loadScenario(c.scenario);
        const auto deckLink = device();
        ASSERT_TRUE(deckLink);

        com_ptr<IDeckLinkInput> input;
        InputGeneration inputGeneration = InputGeneration::current;
        EXPECT_EQ(QMDeckLinkAcquireInput(deckLink.get(), c.admittedVersion, input, &inputGeneration),
                  c.result);
        EXPECT_EQ(inputGeneration, c.input);
        EXPECT_EQ(static_cast<bool>(input), c.result == S_OK);

        com_ptr<IDeckLinkOutput> output;
        OutputGeneration outputGeneration = OutputGeneration::current;
        EXPECT_EQ(QMDeckLinkAcquireOutput(deckLink.get(), c.admittedVersion, output, &outputGeneration),
                  c.result);
        EXPECT_EQ(outputGeneration, c.output);
        EXPECT_EQ(static_cast<bool>(output), c.result == S_OK);

        if (input) {
            // Whatever was acquired answers the current interface and works through it.
            com_ptr<IDeckLinkInput> again;
            EXPECT_EQ(input.query(IID_IDeckLinkInput, again), S_OK);
            bool supported = false;
            EXPECT_EQ(input->DoesSupportVideoMode(bmdVideoConnectionSDI, bmdModeHD1080p5994,
                                                  bmdFormat10BitYUV, bmdNoVideoInputConversion, 0, nullptr,
                                                  &supported),
                      S_OK);
            EXPECT_TRUE(supported);
        }
    }
}

TEST_F(QMDeckLinkAcquisition, CapturedFramesGiveTheirAncillaryPacketsOnEveryRevision) {
    struct Case {
        const char* scenario;
        std::int64_t version;
        bool legacy;
        BMDAncillaryDataSpace dataSpace; // the simulator carries VPID in HANC; an adapted packet says 0
    };
    // Through a 14.2.1 input adapter the frame itself answers the current packets (adapted inside it).
    for (const Case& c :
         {Case{R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})", 0x0E020100, false, 0},
          Case{R"({"clock": "virtual", "interfaceSet": "15.2", "apiVersion": "0x0E030000", "cards": [{}]})",
               0x0E030000, true, 0},
          Case{R"({"clock": "virtual", "cards": [{}]})", 0x0F030000, false, bmdAncillaryDataSpaceHANC}}) {
        SCOPED_TRACE(c.version);
        loadScenario(c.scenario);
        com_ptr<IDeckLinkInput> input;
        ASSERT_EQ(QMDeckLinkAcquireInput(device().get(), c.version, input, nullptr), S_OK);

        std::mutex mutex;
        std::vector<HRESULT> results;
        std::vector<bool> legacyFlags;
        std::vector<std::uint32_t> vpidLines;
        std::vector<BMDAncillaryDataSpace> dataSpaces;
        auto probe = make_com_ptr<FrameProbe>([&](IDeckLinkVideoInputFrame* frame) {
            com_ptr<IDeckLinkVideoFrameAncillaryPackets> packets;
            bool legacy = false;
            const HRESULT result = QMDeckLinkAcquireAncillaryPackets(frame, packets, &legacy);
            com_ptr<IDeckLinkAncillaryPacket> vpid;
            if (packets) {
                packets->GetFirstPacketByID(0x41, 0x01, vpid.put());
            }
            std::lock_guard lock(mutex);
            results.push_back(result);
            legacyFlags.push_back(legacy);
            vpidLines.push_back(vpid ? vpid->GetLineNumber() : 0);
            dataSpaces.push_back(vpid ? vpid->GetDataSpace() : 99);
        });
        ASSERT_EQ(input->SetCallback(probe.get()), S_OK);
        ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), S_OK);
        ASSERT_EQ(input->StartStreams(), S_OK);
        advanceFrames(0, 1);
        input->StopStreams();
        ASSERT_EQ(input->SetCallback(nullptr), S_OK);

        std::lock_guard lock(mutex);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], S_OK);
        EXPECT_EQ(legacyFlags[0], c.legacy);
        EXPECT_GT(vpidLines[0], 0u) << "the VPID packet is found through the current interface";
        EXPECT_EQ(dataSpaces[0], c.dataSpace);
    }
}

TEST(QMDeckLinkAcquisitionFailures, AnswersOfTheDeviceThatNoRuntimeGives) {
    struct Case {
        const char* name;
        std::int64_t version;
        QueryScript::Answers answers;
        HRESULT result;
        bool legacyAsked;
    };
    const Case cases[] = {
        {"current S_OK without an object", 0x0E020100, {{IID_IDeckLinkInput, {S_OK, false}}}, E_FAIL, false},
        {"another refusal passes through",
         0x0E020100,
         {{IID_IDeckLinkInput, {E_ACCESSDENIED, false}}},
         E_ACCESSDENIED,
         false},
        {"legacy S_OK without an object",
         0x0E020100,
         {{IID_IDeckLinkInput_v14_2_1, {S_OK, false}}},
         E_FAIL,
         true},
        {"legacy refusal passes through",
         0x0E020100,
         {{IID_IDeckLinkInput_v14_2_1, {E_OUTOFMEMORY, false}}},
         E_OUTOFMEMORY,
         true},
        {"band 3 never asks for the legacy input", 0x0E030000, {}, E_NOINTERFACE, false},
        {"band 4 never asks for the legacy input", 0x0F030000, {}, E_NOINTERFACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto deckLink = make_com_ptr<ScriptedDevice>();
        deckLink->answerAll(c.answers);
        com_ptr<IDeckLinkInput> input;
        InputGeneration generation = InputGeneration::current;
        EXPECT_EQ(QMDeckLinkAcquireInput(deckLink.get(), c.version, input, &generation), c.result);
        EXPECT_FALSE(input);
        EXPECT_EQ(generation, InputGeneration::none);
        const auto& asked = deckLink->asked();
        EXPECT_EQ(std::find(asked.begin(), asked.end(), IID_IDeckLinkInput_v14_2_1) != asked.end(),
                  c.legacyAsked);
        EXPECT_EQ(deckLink->references(), 1u) << "nothing kept";
    }

    com_ptr<IDeckLinkInput> input;
    InputGeneration generation = InputGeneration::current;
    EXPECT_EQ(QMDeckLinkAcquireInput(nullptr, 0x0F030000, input, &generation), E_POINTER);
    EXPECT_EQ(generation, InputGeneration::none);
    com_ptr<IDeckLinkOutput> output;
    EXPECT_EQ(QMDeckLinkAcquireOutput(nullptr, 0x0F030000, output, nullptr), E_POINTER);
}

TEST(QMDeckLinkAcquisitionFailures, AncillaryPacketsOfAFrameThatAnswersOddly) {
    struct Case {
        const char* name;
        QueryScript::Answers answers;
        HRESULT result;
    };
    const Case cases[] = {
        {"current S_OK without an object",
         {{IID_IDeckLinkVideoFrameAncillaryPackets, {S_OK, false}}},
         E_FAIL},
        {"current refusal passes through",
         {{IID_IDeckLinkVideoFrameAncillaryPackets, {E_ACCESSDENIED, false}}},
         E_ACCESSDENIED},
        {"15.2 S_OK without an object",
         {{IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, {S_OK, false}}},
         E_FAIL},
        {"15.2 refusal passes through",
         {{IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, {E_ABORT, false}}},
         E_ABORT},
        {"neither", {}, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = make_com_ptr<ScriptedFrame>();
        frame->answerAll(c.answers);
        com_ptr<IDeckLinkVideoFrameAncillaryPackets> packets;
        bool legacy = false;
        EXPECT_EQ(QMDeckLinkAcquireAncillaryPackets(frame.get(), packets, &legacy), c.result);
        EXPECT_FALSE(packets);
        EXPECT_TRUE(legacy);
    }
    com_ptr<IDeckLinkVideoFrameAncillaryPackets> packets;
    bool legacy = false;
    EXPECT_EQ(QMDeckLinkAcquireAncillaryPackets(nullptr, packets, &legacy), E_POINTER);
    EXPECT_TRUE(legacy);
}

TEST(QMDeckLinkQueryCurrentFirst, ProbesTheOlderRevisionsInOrderOnlyWhenTheCurrentOneIsMissing) {
    struct Case {
        const char* name;
        QueryScript::Answers answers;
        HRESULT result;
        HRESULT currentResult;
        bool currentAvailable;
        bool legacyProbed;
        HRESULT legacyResult;
        const char* legacyInterface;
        const char* legacyABI;
        std::size_t asked; // how many IDs were asked for
    };
    // clang-format off
    const Case cases[] = {
        // name, answers, result, currentResult, currentAvailable, legacyProbed, legacyResult, legacyInterface, legacyABI, IDs asked
        {"current answers", {{IID_IDeckLinkInput, {S_OK, true}}},
         S_OK, S_OK, true, false, E_NOINTERFACE, nullptr, nullptr, 1},
        {"current S_OK without an object", {{IID_IDeckLinkInput, {S_OK, false}}},
         E_FAIL, E_FAIL, false, false, E_NOINTERFACE, nullptr, nullptr, 1},
        {"current refused otherwise", {{IID_IDeckLinkInput, {E_ACCESSDENIED, false}}},
         E_ACCESSDENIED, E_ACCESSDENIED, false, false, E_NOINTERFACE, nullptr, nullptr, 1},
        {"none of the eight answers", {},
         E_NOINTERFACE, E_NOINTERFACE, false, true, E_NOINTERFACE, nullptr, nullptr, 9},
        {"the 11.5.1 input answers", {{IID_IDeckLinkInput_v11_5_1, {S_OK, true}}, {IID_IDeckLinkInput_v10_11, {S_OK, true}}},
         E_NOINTERFACE, E_NOINTERFACE, false, true, S_OK, "IDeckLinkInput_v11_5_1", "Desktop Video <= 11.5.1 (input ABI)", 5},
        {"the 15.2 packets answer first", {{IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, {S_OK, true}}},
         E_NOINTERFACE, E_NOINTERFACE, false, true, S_OK, "IDeckLinkVideoFrameAncillaryPackets_v15_2",
         "Desktop Video 15.2 (pre-15.3 ancillary-packet ABI)", 2},
        {"a legacy error decides without a name", {{IID_IDeckLinkOutput_v14_2_1, {E_FAIL, false}}},
         E_NOINTERFACE, E_NOINTERFACE, false, true, E_FAIL, nullptr, nullptr, 4},
        {"a legacy S_OK without an object", {{IID_IDeckLinkConfiguration_v10_11, {S_OK, false}}},
         E_NOINTERFACE, E_NOINTERFACE, false, true, E_FAIL, nullptr, nullptr, 9},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto deckLink = make_com_ptr<ScriptedDevice>();
        deckLink->answerAll(c.answers);
        void* out = reinterpret_cast<void*>(0x1);
        QMDeckLinkCompatProbeResult result;
        EXPECT_EQ(QMDeckLinkCompatQueryCurrentFirst(deckLink.get(), IID_IDeckLinkInput, &out, &result),
                  c.result);
        EXPECT_EQ(result.currentResult, c.currentResult);
        EXPECT_EQ(result.currentAvailable, c.currentAvailable);
        EXPECT_EQ(result.legacyProbed, c.legacyProbed);
        EXPECT_EQ(result.legacyResult, c.legacyResult);
        EXPECT_STREQ(result.legacyInterface, c.legacyInterface);
        EXPECT_STREQ(result.legacyABI, c.legacyABI);
        const auto& asked = deckLink->asked();
        ASSERT_EQ(asked.size(), c.asked);
        EXPECT_EQ(asked[0], IID_IDeckLinkInput);
        for (std::size_t i = 1; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i], kLegacyProbeOrder[i - 1]) << i;
        }
        EXPECT_EQ(out != nullptr, c.currentAvailable);
        com_ptr<IUnknown>::adopt(static_cast<IUnknown*>(out)).reset();
        EXPECT_EQ(deckLink->references(), 1u) << "no legacy object is kept or handed out";
    }

    QMDeckLinkCompatProbeResult result;
    EXPECT_EQ(QMDeckLinkCompatQueryCurrentFirst(nullptr, IID_IDeckLinkInput, nullptr, &result), E_POINTER);
    EXPECT_EQ(result.currentResult, E_POINTER);
    EXPECT_EQ(result.legacyResult, E_NOINTERFACE);
    EXPECT_FALSE(result.legacyProbed);
}

class QMDeckLinkInstalledRuntimeProbe : public SimulatedRuntimeTest {};

TEST_F(QMDeckLinkInstalledRuntimeProbe, NamesTheOlderInputRevisionOfTheFirstDevice) {
    const ScopedEnvironmentVariable enabled("QM_DISABLE_DECKLINK", nullptr);
    loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}, {}]})");
    QMDeckLinkCompatProbeResult result;
    ASSERT_TRUE(QMDeckLinkCompatProbeInstalledRuntime(*runtime, &result));
    EXPECT_EQ(result.currentResult, E_NOINTERFACE);
    EXPECT_FALSE(result.currentAvailable);
    EXPECT_TRUE(result.legacyProbed);
    EXPECT_EQ(result.legacyResult, S_OK);
    EXPECT_STREQ(result.legacyInterface, "IDeckLinkInput_v14_2_1");
    EXPECT_STREQ(result.legacyABI, "Desktop Video 11.6-14.2.x (pre-15.3 input ABI)");

    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    ASSERT_TRUE(QMDeckLinkCompatProbeInstalledRuntime(*runtime, &result));
    EXPECT_EQ(result.currentResult, S_OK);
    EXPECT_TRUE(result.currentAvailable);
    EXPECT_FALSE(result.legacyProbed);
    EXPECT_EQ(result.legacyInterface, nullptr);

    // A device of the 15.2 revision speaks the current input: nothing older is asked for.
    loadScenario(R"({"clock": "virtual", "interfaceSet": "15.2", "cards": [{}]})");
    ASSERT_TRUE(QMDeckLinkCompatProbeInstalledRuntime(*runtime, &result));
    EXPECT_TRUE(result.currentAvailable);
}

TEST_F(QMDeckLinkInstalledRuntimeProbe, AnswersFalseWithoutADeviceOrWhenSwitchedOff) {
    loadScenario(R"({"clock": "virtual", "cards": []})");
    QMDeckLinkCompatProbeResult result;
    result.currentAvailable = true;
    EXPECT_FALSE(QMDeckLinkCompatProbeInstalledRuntime(*runtime, &result));
    EXPECT_EQ(result.currentResult, E_FAIL);
    EXPECT_EQ(result.legacyResult, E_NOINTERFACE);
    EXPECT_FALSE(result.currentAvailable);

    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    const ScopedEnvironmentVariable disabled("QM_DISABLE_DECKLINK", "yes");
    EXPECT_FALSE(QMDeckLinkCompatProbeInstalledRuntime(*runtime, &result));
    EXPECT_EQ(result.currentResult, E_FAIL);
    EXPECT_FALSE(QMDeckLinkCompatProbeInstalledRuntime(&result))
        << "the process's runtime is not even loaded";
}

TEST_F(QMDeckLinkInstalledRuntimeProbe, UsesTheProcesssRuntimeFromItsSearchPath) {
    const ScopedEnvironmentVariable enabled("QM_DISABLE_DECKLINK", nullptr);
    const ScopedEnvironmentVariable path("QM_DECKLINK_RUNTIME_PATH", QM_DECKLINK_SIM_FOLDER);
    loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
    QMDeckLinkCompatProbeResult result;
    ASSERT_TRUE(QMDeckLinkCompatProbeInstalledRuntime(&result))
        << QMDeckLinkRuntime::shared().unavailableReason();
    EXPECT_STREQ(result.legacyInterface, "IDeckLinkInput_v14_2_1");
}
