#include "DeckLinkSimHarness.h"

#include <chrono>
#include <stdexcept>

using namespace sim_test;

namespace {

constexpr const char* kOneCard = R"({"clock": "virtual", "cards": [{}]})";

class NotificationRecorder final : public TestObject<IDeckLinkNotificationCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkNotificationCallback) {
            AddRef();
            *object = static_cast<IDeckLinkNotificationCallback*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT Notify(BMDNotifications topic, std::uint64_t param1, std::uint64_t) override {
        std::lock_guard lock(mutex);
        received.emplace_back(topic, param1);
        return S_OK;
    }
    std::mutex mutex;
    std::vector<std::pair<BMDNotifications, std::uint64_t>> received;
};

class ProfileRecorder final : public TestObject<IDeckLinkProfileCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkProfileCallback) {
            AddRef();
            *object = static_cast<IDeckLinkProfileCallback*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT ProfileChanging(IDeckLinkProfile* profile, bool streamsWillBeForcedToStop) override {
        std::lock_guard lock(mutex);
        events.push_back(std::string("changing ") + (profile != nullptr ? "profile" : "null") +
                         (streamsWillBeForcedToStop ? " stop" : ""));
        return S_OK;
    }
    HRESULT ProfileActivated(IDeckLinkProfile* profile) override {
        std::lock_guard lock(mutex);
        events.push_back(std::string("activated ") + (profile != nullptr ? "profile" : "null"));
        return S_OK;
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

class DeckLinkSimFaults : public SimulatorTest {
protected:
    void startInput(BMDPixelFormat format = bmdFormat10BitYUV, bool audio = true) {
        device = deviceAt(*runtime, 0);
        ASSERT_TRUE(device);
        ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
        recorder = make_com_ptr<InputRecorder>();
        ASSERT_EQ(input->SetCallback(recorder.get()), S_OK);
        ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, format, bmdVideoInputEnableFormatDetection), S_OK);
        if (audio) {
            ASSERT_EQ(input->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType32bitInteger, 2), S_OK);
        }
        ASSERT_EQ(input->StartStreams(), S_OK);
    }

    void TearDown() override {
        if (input) {
            input->StopStreams();
            input->SetCallback(nullptr);
        }
    }

    com_ptr<IDeckLink> device;
    com_ptr<IDeckLinkInput> input;
    com_ptr<InputRecorder> recorder;
};

} // namespace

TEST_F(DeckLinkSimFaults, FormatChangeWithANullDisplayMode) {
    loadScenario(kOneCard);
    startInput();
    ASSERT_EQ(control.changeInputFormat(0, 0, bmdDetectedVideoInputYCbCr422), 0);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    const auto changes = recorder->formatChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].hasMode);
    // Nobody re-enabled the input, so the tick's frame follows the change in the old mode.
    EXPECT_EQ(recorder->frames().size(), 2u);
    const auto log = parseCallLog(control.callLog());
    const auto change = entriesNamed(log, "VideoInputFormatChanged");
    const auto frames = entriesNamed(log, "VideoInputFrameArrived");
    ASSERT_EQ(change.size(), 1u);
    EXPECT_NE(change[0].arguments.find("mode=null"), std::string::npos);
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(change[0].sequence, frames[0].sequence);
}

TEST_F(DeckLinkSimFaults, RefusedPixelFormatIsRefusedWhileTheOthersAreAccepted) {
    loadScenario(R"({"clock": "virtual", "cards": [{"faults": {"refusedPixelFormats": ["v210"]}}]})");
    device = deviceAt(*runtime, 0);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    EXPECT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), E_INVALIDARG);
    EXPECT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat8BitYUV, 0), S_OK);
    ASSERT_EQ(control.refusePixelFormat(0, bmdFormat8BitBGRA, 1), 0);
    EXPECT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat8BitBGRA, 0), E_INVALIDARG);
    ASSERT_EQ(control.refusePixelFormat(0, bmdFormat10BitYUV, 0), 0);
    EXPECT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), S_OK);
}

TEST_F(DeckLinkSimFaults, LostSignalGivesNoInputFramesAndReturnsWithTheSignal) {
    loadScenario(kOneCard);
    startInput();
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    ASSERT_EQ(control.setSignalPresent(0, 0), 0);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    ASSERT_EQ(control.setSignalPresent(0, 1), 0);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 4u);
    const std::vector<bool> noInput{false, true, true, false};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ((frames[i].flags & bmdFrameHasNoInputSource) != 0, noInput[i]) << i;
        EXPECT_EQ(frames[i].counter, i) << "the counter record is there without a signal too";
    }
    EXPECT_EQ(frames[1].metadataQuery, E_NOINTERFACE);
}

TEST_F(DeckLinkSimFaults, AudioOnlyCallbacksHaveANullVideoFrame) {
    loadScenario(R"({"clock": "virtual", "cards": [{"faults": {"audioOnly": true}}]})");
    startInput();
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& frame : frames) {
        EXPECT_FALSE(frame.hasVideo);
        EXPECT_TRUE(frame.hasAudio);
    }
}

TEST_F(DeckLinkSimFaults, InvalidPacketTimesAnswerFailure) {
    loadScenario(kOneCard);
    startInput();
    ASSERT_EQ(control.setInvalidPacketTimes(0, 1), 0);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].packetTimeResult, E_FAIL);
}

TEST_F(DeckLinkSimFaults, ConfigurationCallsFailOrWaitAsTheScenarioSays) {
    loadScenario(R"({"cards": [{"faults": {"configuration": {"SetInt": {"result": "0x80000008"}}}}]})");
    device = deviceAt(*runtime, 0);
    com_ptr<IDeckLinkConfiguration> configuration;
    ASSERT_EQ(device.query(IID_IDeckLinkConfiguration, configuration), S_OK);
    EXPECT_EQ(configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionSDI), E_FAIL);
    std::int64_t connection = 0;
    ASSERT_EQ(configuration->GetInt(bmdDeckLinkConfigVideoInputConnection, &connection), S_OK);
    EXPECT_EQ(connection, bmdVideoConnectionSDI);

    ASSERT_EQ(control.setConfigurationFault(0, "SetInt", S_OK, 0), 0);
    EXPECT_EQ(configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionHDMI), E_INVALIDARG)
        << "the card has no HDMI input";
    EXPECT_EQ(configuration->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionSDI), S_OK);

    ASSERT_EQ(control.setConfigurationFault(0, "GetFlag", S_OK, 30'000), 0);
    const auto before = std::chrono::steady_clock::now();
    bool flag = true;
    EXPECT_EQ(configuration->GetFlag(bmdDeckLinkConfigOutput1080pAsPsF, &flag), S_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30)) << "a slow call";
    EXPECT_FALSE(flag);
    ASSERT_EQ(control.setConfigurationFault(0, "GetFlag", E_NOTIMPL, 0), 0);
    EXPECT_EQ(configuration->GetFlag(bmdDeckLinkConfigOutput1080pAsPsF, &flag), E_NOTIMPL);
}

TEST_F(DeckLinkSimFaults, PreferenceStormsAndStatusChangesReachSubscribers) {
    loadScenario(kOneCard);
    device = deviceAt(*runtime, 0);
    com_ptr<IDeckLinkNotification> notification;
    ASSERT_EQ(device.query(IID_IDeckLinkNotification, notification), S_OK);
    auto recorderCallback = make_com_ptr<NotificationRecorder>();
    ASSERT_EQ(notification->Subscribe(bmdPreferencesChanged, recorderCallback.get()), S_OK);
    ASSERT_EQ(notification->Subscribe(bmdStatusChanged, recorderCallback.get()), S_OK);
    ASSERT_EQ(control.postPreferencesChanged(0, 20), 0);
    ASSERT_EQ(control.postStatusChanged(0, bmdDeckLinkStatusReferenceSignalLocked), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    {
        std::lock_guard lock(recorderCallback->mutex);
        ASSERT_EQ(recorderCallback->received.size(), 21u);
        EXPECT_EQ(recorderCallback->received[0].first, bmdPreferencesChanged);
        EXPECT_EQ(recorderCallback->received[20],
                  std::make_pair(bmdStatusChanged, std::uint64_t{bmdDeckLinkStatusReferenceSignalLocked}));
    }
    ASSERT_EQ(notification->Unsubscribe(bmdPreferencesChanged, recorderCallback.get()), S_OK);
    ASSERT_EQ(control.postPreferencesChanged(0, 3), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    std::lock_guard lock(recorderCallback->mutex);
    EXPECT_EQ(recorderCallback->received.size(), 21u);
}

TEST_F(DeckLinkSimFaults, ProfileStormsWithNullProfilesStopTheStreams) {
    loadScenario(kOneCard);
    startInput();
    com_ptr<IDeckLinkProfileManager> manager;
    ASSERT_EQ(device.query(IID_IDeckLinkProfileManager, manager), S_OK);
    auto profiles = make_com_ptr<ProfileRecorder>();
    ASSERT_EQ(manager->SetCallback(profiles.get()), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    ASSERT_EQ(control.changeProfile(0, 0, 3), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    ASSERT_EQ(control.advanceFrames(0, 3), 0);
    {
        std::lock_guard lock(profiles->mutex);
        EXPECT_EQ(profiles->events,
                  (std::vector<std::string>{"changing null stop", "activated null", "changing null stop",
                                            "activated null", "changing null stop", "activated null"}));
    }
    EXPECT_EQ(recorder->frames().size(), 1u) << "the change stopped the streams";

    ASSERT_EQ(control.changeProfile(0, bmdProfileOneSubDeviceHalfDuplex, 1), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    com_ptr<IDeckLinkProfile> halfDuplex;
    ASSERT_EQ(manager->GetProfile(bmdProfileOneSubDeviceHalfDuplex, halfDuplex.put()), S_OK);
    bool active = false;
    ASSERT_EQ(halfDuplex->IsActive(&active), S_OK);
    EXPECT_TRUE(active);
    EXPECT_EQ(manager->SetCallback(nullptr), S_OK);
}

TEST_F(DeckLinkSimFaults, ThrowingCallThrowsOutOfTheRuntime) {
    loadScenario(R"({"clock": "virtual", "throwOn": ["IDeckLinkInput::StartStreams"], "cards": [{}]})");
    device = deviceAt(*runtime, 0);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), S_OK);
    EXPECT_THROW(input->StartStreams(), std::runtime_error);
    ASSERT_EQ(control.throwOn("IDeckLinkInput::StartStreams", 0), 0);
    EXPECT_EQ(input->StartStreams(), S_OK);
    ASSERT_EQ(control.throwOn("IDeckLinkInput::StopStreams", 1), 0);
    EXPECT_THROW(input->StopStreams(), std::runtime_error);
    ASSERT_EQ(control.throwOn("IDeckLinkInput::StopStreams", 0), 0);
    EXPECT_EQ(control.throwOn("no method name", 1), -1);
}

TEST_F(DeckLinkSimFaults, CallLogNamesTheCallingThreadAndKeyArguments) {
    loadScenario(kOneCard);
    startInput(bmdFormat8BitYUV, false);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    const auto log = parseCallLog(control.callLog());
    const auto enable = entriesNamed(log, "IDeckLinkInput::EnableVideoInput");
    ASSERT_EQ(enable.size(), 1u);
    EXPECT_EQ(enable[0].thread, static_cast<long>(::gettid()));
    EXPECT_NE(enable[0].arguments.find("mode='Hp59' format='2vuy'"), std::string::npos) << enable[0].arguments;
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_LT(log[i - 1].sequence, log[i].sequence);
    }
    control.clearCallLog();
    EXPECT_TRUE(control.callLog().empty());
}
