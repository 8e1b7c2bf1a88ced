#include "DeckLinkSimHarness.h"

#include <sys/syscall.h>
#include <unistd.h>

using namespace sim_test;

namespace {

constexpr const char* kOneCard = R"({"clock": "virtual", "cards": [{"timecode": {"start": "10:00:00:00"}}]})";

class DeckLinkSimCapture : public SimulatorTest {
protected:
    // Enables video (and audio when channels > 0) on the card's input and starts its streams.
    void start(int card, BMDPixelFormat format = bmdFormat10BitYUV, std::uint32_t channels = 2,
               BMDAudioSampleType sampleType = bmdAudioSampleType16bitInteger) {
        device = deviceAt(*runtime, card);
        ASSERT_TRUE(device);
        ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
        recorder = make_com_ptr<InputRecorder>();
        ASSERT_EQ(input->SetCallback(recorder.get()), S_OK);
        ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, format, bmdVideoInputEnableFormatDetection),
                  S_OK);
        if (channels > 0) {
            ASSERT_EQ(input->EnableAudioInput(bmdAudioSampleRate48kHz, sampleType, channels), S_OK);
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

TEST_F(DeckLinkSimCapture, DeliversFramesInOrderWithCounterTimecodeAncillaryDataAndColour) {
    loadScenario(kOneCard);
    start(0);
    ASSERT_EQ(control.advanceFrames(0, 6), 0);

    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 6u);
    const long testThread = static_cast<long>(::syscall(SYS_gettid));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& frame = frames[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(frame.hasVideo);
        EXPECT_EQ(frame.flags & bmdFrameHasNoInputSource, 0u);
        EXPECT_EQ(frame.width, 1920);
        EXPECT_EQ(frame.height, 1080);
        EXPECT_EQ(frame.counter, i);
        EXPECT_EQ(frame.streamTime, static_cast<BMDTimeValue>(i) * 1001);
        EXPECT_NE(frame.thread, testThread);
        // 59.94 pictures count timecode in pairs, the second of each pair with the field mark.
        EXPECT_EQ(frame.timecode, "10:00:00:0" + std::to_string(i / 2));
        EXPECT_EQ((frame.timecodeFlags & bmdTimecodeFieldMark) != 0, i % 2 == 1);
        EXPECT_EQ(frame.vitc, frame.timecode);
        ASSERT_EQ(frame.vpid.size(), 1u);
        EXPECT_EQ(frame.vpid[0], (std::vector<std::uint8_t>{0x85, 0xCA, 0x00, 0x01}));
        EXPECT_EQ(frame.vpidDataSpace, bmdAncillaryDataSpaceHANC);
        EXPECT_EQ(frame.recordFlag, 0);
        EXPECT_EQ(frame.metadataQuery, S_OK);
        EXPECT_EQ(frame.colorspace, bmdColorspaceRec709);
        EXPECT_EQ(frame.eotf, 0);
        EXPECT_TRUE(frame.hasAudio);
    }
    EXPECT_EQ(control.framesDelivered(0), 6u);
}

TEST_F(DeckLinkSimCapture, CarriesHDRColourTheCameraRecordFlagAndDropFrameTimecode) {
    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"mode": "Hp29", "colorimetry": "rec2020",
        "transfer": "pq"}, "timecode": {"start": "00:59:59;28", "dropFrame": true}}]})");
    device = deviceAt(*runtime, 0);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    recorder = make_com_ptr<InputRecorder>();
    input->SetCallback(recorder.get());
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p2997, bmdFormat8BitYUV, 0), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    ASSERT_EQ(control.setCameraRecording(0, 1), 0);
    ASSERT_EQ(control.advanceFrames(0, 3), 0);

    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].timecode, "00:59:59;28");
    EXPECT_EQ(frames[1].timecode, "00:59:59;29");
    EXPECT_EQ(frames[2].timecode, "01:00:00;00") << "minute 60 is a tenth minute: no numbers are dropped";
    for (const auto& frame : frames) {
        EXPECT_NE(frame.timecodeFlags & bmdTimecodeIsDropFrame, 0u);
        EXPECT_NE(frame.timecodeFlags & bmdTimecodeRecordingTriggered, 0u);
        EXPECT_EQ(frame.recordFlag, 1);
        EXPECT_NE(frame.flags & bmdFrameContainsHDRMetadata, 0u);
        EXPECT_EQ(frame.colorspace, bmdColorspaceRec2020);
        EXPECT_EQ(frame.eotf, 2);
        ASSERT_EQ(frame.vpid.size(), 1u);
        EXPECT_EQ((frame.vpid[0][1] >> 4) & 3, 2) << "PQ transfer";
        EXPECT_EQ(frame.vpid[0][2] & 0x90, 0x80) << "BT.2020 colorimetry";
        EXPECT_FALSE(frame.hasAudio);
    }
}

TEST_F(DeckLinkSimCapture, DrawsTheCounterInEveryPixelFormat) {
    struct Case {
        BMDPixelFormat format;
        long rowBytes;
    };
    for (const Case& c :
         {Case{bmdFormat10BitYUV, 5120}, Case{bmdFormat8BitYUV, 3840}, Case{bmdFormat8BitBGRA, 7680}}) {
        loadScenario(kOneCard);
        start(0, c.format, 0);
        ASSERT_EQ(control.advanceFrames(0, 2), 0);
        const auto frames = recorder->frames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].pixelFormat, c.format);
        EXPECT_EQ(frames[1].counter, 1u);
        com_ptr<IDeckLinkOutput> output;
        ASSERT_EQ(device.query(IID_IDeckLinkOutput, output), S_OK);
        std::int32_t rowBytes = 0;
        ASSERT_EQ(output->RowBytesForPixelFormat(c.format, 1920, &rowBytes), S_OK);
        EXPECT_EQ(rowBytes, c.rowBytes);
        TearDown();
    }
}

TEST_F(DeckLinkSimCapture, AudioFollowsTheVideoCadenceAtEverySampleSize) {
    struct Case {
        BMDAudioSampleType type;
        std::uint32_t channels;
    };
    for (const Case& c : {Case{bmdAudioSampleType16bitInteger, 2}, Case{bmdAudioSampleType32bitInteger, 16},
                          Case{bmdAudioSampleType32bitInteger, 8}}) {
        loadScenario(kOneCard);
        start(0, bmdFormat10BitYUV, c.channels, c.type);
        ASSERT_EQ(control.advanceFrames(0, 5), 0);
        const auto frames = recorder->frames();
        ASSERT_EQ(frames.size(), 5u);
        long total = 0;
        for (const auto& frame : frames) {
            ASSERT_TRUE(frame.hasAudio);
            EXPECT_TRUE(frame.audioSampleFrames == 800 || frame.audioSampleFrames == 801)
                << frame.audioSampleFrames;
            EXPECT_EQ(frame.packetTimeResult, S_OK);
            EXPECT_EQ(frame.packetTime, total);
            total += frame.audioSampleFrames;
        }
        EXPECT_EQ(total, 4004) << "five frames of 59.94 at 48 kHz";
        TearDown();
    }
    loadScenario(kOneCard);
    device = deviceAt(*runtime, 0);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    EXPECT_EQ(input->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType16bitInteger, 17),
              E_INVALIDARG);
    EXPECT_EQ(input->EnableAudioInput(44100, bmdAudioSampleType16bitInteger, 2), E_INVALIDARG);
}

TEST_F(DeckLinkSimCapture, RemovalWhileFramesFlowStopsCallbacksBeforeTheRemovalIsReported) {
    loadScenario(R"({"clock": "virtual", "cards": [{"faults": {"unplugAfterFrames": 4}}, {}]})");
    auto discovery = runtime->createDiscovery();
    auto discovered = make_com_ptr<DiscoveryRecorder>();
    ASSERT_EQ(discovery->InstallDeviceNotifications(discovered.get()), S_OK);
    start(0);
    ASSERT_EQ(control.advanceFrames(0, 10), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);

    EXPECT_EQ(recorder->frames().size(), 4u);
    ASSERT_EQ(discovered->removed().size(), 1u);
    EXPECT_EQ(discovered->removed()[0].get(), device.get());
    EXPECT_EQ(input->StartStreams(), E_FAIL);

    const auto log = parseCallLog(control.callLog());
    const auto removal = entriesNamed(log, "DeckLinkDeviceRemoved");
    ASSERT_EQ(removal.size(), 1u);
    const auto frames = entriesNamed(log, "VideoInputFrameArrived");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_LT(frames.back().sequence, removal[0].sequence);
    for (const auto& entry : log) {
        if (entry.sequence > removal[0].sequence &&
            entry.name.rfind("callback IDeckLinkInputCallback", 0) == 0) {
            ADD_FAILURE() << "capture callback after removal: " << entry.name;
        }
    }
    discovery->UninstallDeviceNotifications();
}

TEST_F(DeckLinkSimCapture, UnplugFromTheControlInterfaceEndsTheStreamAtOnce) {
    loadScenario(kOneCard);
    start(0);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    ASSERT_EQ(control.unplug(0), 0);
    ASSERT_EQ(control.advanceFrames(0, 5), 0);
    EXPECT_EQ(recorder->frames().size(), 2u);
}

TEST_F(DeckLinkSimCapture, FormatChangeCallbackMayRestartTheInputFromInsideTheCallback) {
    loadScenario(kOneCard);
    start(0);
    std::vector<HRESULT> reentrant;
    recorder->onFormatChange = [&](IDeckLinkDisplayMode* mode, BMDDetectedVideoInputFormatFlags) {
        reentrant.push_back(input->PauseStreams());
        reentrant.push_back(input->EnableVideoInput(mode->GetDisplayMode(), bmdFormat10BitYUV,
                                                    bmdVideoInputEnableFormatDetection));
        reentrant.push_back(input->FlushStreams());
        reentrant.push_back(input->StartStreams());
    };
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    ASSERT_EQ(control.changeInputFormat(0, bmdModeHD1080p25, bmdDetectedVideoInputYCbCr422), 0);
    ASSERT_EQ(control.advanceFrames(0, 1), 0); // the change is reported at the next tick
    ASSERT_EQ(control.advanceFrames(0, 3), 0); // three frames of the new mode

    const auto changes = recorder->formatChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].hasMode);
    EXPECT_EQ(changes[0].mode, bmdModeHD1080p25);
    EXPECT_NE(changes[0].events & bmdVideoInputDisplayModeChanged, 0u);
    EXPECT_EQ(reentrant, (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_OK}));

    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2].counter, 2u) << "the counter continues across the change";
    for (std::size_t i = 2; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].flags & bmdFrameHasNoInputSource, 0u)
            << "the restarted input locks to the new mode";
        EXPECT_EQ(frames[i].streamTime, static_cast<BMDTimeValue>(i - 2) * 2400) << "25p in 1/60000 units";
    }

    // The re-entrant calls ran on the capture thread, inside the callback.
    const auto log = parseCallLog(control.callLog());
    const auto change = entriesNamed(log, "VideoInputFormatChanged");
    const auto restart = entriesNamed(log, "IDeckLinkInput::StartStreams");
    ASSERT_EQ(change.size(), 1u);
    ASSERT_EQ(restart.size(), 2u);
    EXPECT_EQ(restart[1].thread, change[0].thread);
    EXPECT_GT(restart[1].sequence, change[0].sequence);
}

TEST_F(DeckLinkSimCapture, SignalInAnotherModeWithoutDetectionArrivesAsNoSignal) {
    loadScenario(kOneCard);
    device = deviceAt(*runtime, 0);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    recorder = make_com_ptr<InputRecorder>();
    input->SetCallback(recorder.get());
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p25, bmdFormat10BitYUV, 0), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 2), 0);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& frame : frames) {
        EXPECT_NE(frame.flags & bmdFrameHasNoInputSource, 0u);
        EXPECT_TRUE(frame.timecode.empty());
        EXPECT_TRUE(frame.vpid.empty());
    }
}

TEST_F(DeckLinkSimCapture, SetCallbackNullStopsDeliveriesAndStopStreamsIsIdempotent) {
    loadScenario(kOneCard);
    start(0);
    ASSERT_EQ(control.advanceFrames(0, 1), 0);
    ASSERT_EQ(input->SetCallback(nullptr), S_OK);
    ASSERT_EQ(control.advanceFrames(0, 3), 0);
    EXPECT_EQ(recorder->frames().size(), 1u);
    EXPECT_EQ(input->StopStreams(), S_OK);
    EXPECT_EQ(input->StopStreams(), S_OK);
    EXPECT_EQ(input->PauseStreams(), E_ACCESSDENIED);
}

TEST_F(DeckLinkSimCapture, ScenarioFormatChangeArrivesAtItsFrame) {
    loadScenario(R"({"clock": "virtual", "cards": [{"faults": {"formatChange": {"atFrame": 3, "mode": "Hp50",
        "sampling": "rgb444"}}}]})");
    start(0);
    ASSERT_EQ(control.advanceFrames(0, 5), 0);
    const auto changes = recorder->formatChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].mode, bmdModeHD1080p50);
    EXPECT_NE(changes[0].events & bmdVideoInputColorspaceChanged, 0u);
    EXPECT_NE(changes[0].flags & bmdDetectedVideoInputRGB444, 0u);
    const auto frames = recorder->frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2].flags & bmdFrameHasNoInputSource, 0u);
    EXPECT_NE(frames[3].flags & bmdFrameHasNoInputSource, 0u) << "the input was not moved to the new mode";
}

TEST_F(DeckLinkSimCapture, RealTimeClockDeliversFramesOnItsOwn) {
    loadScenario(R"({"cards": [{}]})");
    start(0);
    // About 17 ms per frame; the generous bound only guards against a stalled clock.
    EXPECT_TRUE(recorder->waitForFrames(3, std::chrono::seconds(10)));
    EXPECT_EQ(control.advanceFrames(0, 1), -1) << "the real-time clock cannot be stepped";
    input->StopStreams();
    const auto frames = recorder->frames();
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].counter, i);
    }
}
