#include "Input/HandMadeInputFrame.h"
#include "Input/InputSimulator.h"
#include "Input/QMAudioClockPairedSpanWindow.h"
#include "Input/QMDeckLinkRecordTrigger.h"
#include "Input/QMDeckLinkTimecodeState.h"
#include "Input/QMRecordFlagObservationReader.h"
#include "Input/QMTimecodeReader.h"

#include <mutex>
#include <stdexcept>

using namespace input_test;
using Detector = QMRecordFlagDetector;

namespace {

QMTimecode timecode(std::uint8_t h, std::uint8_t m, std::uint8_t s, std::uint8_t f) {
    QMTimecode value;
    value.hours = h;
    value.minutes = m;
    value.seconds = s;
    value.frames = f;
    value.valid = 1;
    return value;
}

HandMadeTimecode slot(std::uint8_t h, std::uint8_t m, std::uint8_t s, std::uint8_t f,
                      BMDTimecodeFlags flags = 0) {
    return {.hours = h, .minutes = m, .seconds = s, .frames = f, .flags = flags};
}

HandMadeTimecode answer(HRESULT result) {
    return {.queryResult = result};
}

} // namespace

TEST(Timecode, Text) {
    auto dropFrame = timecode(10, 0, 0, 5);
    dropFrame.dropFrame = 1;
    auto hfr120 = timecode(1, 0, 0, 7);
    hfr120.sourceFormat = QMTimecode::formatRP188HighFrameRate;
    hfr120.fullRateFrames = 1;
    hfr120.rateNumerator = 120;
    hfr120.rateDenominator = 1;
    auto hfr60 = hfr120;
    hfr60.rateNumerator = 60;
    auto anySlotHFR = hfr120;
    anySlotHFR.sourceFormat = QMTimecode::formatRP188Any;
    anySlotHFR.anySlotResolution = 2;
    auto noRate = hfr120;
    noRate.rateDenominator = 0;
    auto invalid = timecode(1, 2, 3, 4);
    invalid.valid = 0;
    const std::pair<QMTimecode, std::string> cases[] = {
        {timecode(10, 0, 0, 5), "10:00:00:05"},
        {dropFrame, "10:00:00;05"},
        {hfr120, "01:00:00:007"},
        {hfr60, "01:00:00:07"},
        {anySlotHFR, "01:00:00:007"},
        {noRate, "01:00:00:07"},
        {timecode(23, 59, 59, 45), "23:59:59:45"},
        {invalid, "--:--:--:--"},
        {QMTimecode::empty(), "--:--:--:--"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.toString(), text);
    }
    auto widest = timecode(255, 255, 255, 255);
    widest.fullRateFrames = 1;
    widest.sourceFormat = QMTimecode::formatRP188HighFrameRate;
    widest.rateNumerator = 240;
    widest.rateDenominator = 1;
    widest.dropFrame = 1;
    EXPECT_EQ(widest.toString(), "255:255:255;255");
}

TEST(Timecode, ReadingSlotsAndFallbacks) {
    struct Case {
        const char* name;
        std::map<BMDTimecodeFormat, HandMadeTimecode> slots;
        std::uint32_t asked;
        bool valid;
        std::uint32_t source;
        std::uint8_t resolution;
        std::uint8_t fullRate;
        std::string text;
    };
    const Case cases[] = {
        {"hours 24",
         {{bmdTimecodeRP188VITC1, slot(24, 0, 0, 0)}},
         QMTimecode::formatRP188Any,
         false,
         QMTimecode::formatRP188Any,
         0,
         0,
         "--:--:--:--"},
        {"seconds 60",
         {{bmdTimecodeRP188VITC1, slot(1, 0, 60, 0)}},
         QMTimecode::formatRP188Any,
         false,
         QMTimecode::formatRP188Any,
         0,
         0,
         "--:--:--:--"},
        {"components fail",
         {{bmdTimecodeRP188LTC, {.componentsResult = E_FAIL}}},
         QMTimecode::formatRP188Any,
         false,
         QMTimecode::formatRP188Any,
         0,
         0,
         "--:--:--:--"},
        {"frame 45 stays valid",
         {{bmdTimecodeRP188VITC1, slot(1, 0, 0, 45)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188VITC1,
         0,
         0,
         "01:00:00:45"},
        {"high frame rate slot wins",
         {{bmdTimecodeRP188HighFrameRate, slot(1, 0, 0, 7)}, {bmdTimecodeRP188VITC1, slot(2, 0, 0, 0)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188HighFrameRate,
         0,
         1,
         "01:00:00:07"},
        {"LTC before VITC",
         {{bmdTimecodeRP188LTC, slot(3, 0, 0, 0, bmdTimecodeIsDropFrame)},
          {bmdTimecodeVITC, slot(4, 0, 0, 0)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188LTC,
         0,
         0,
         "03:00:00;00"},
        {"VITC last",
         {{bmdTimecodeVITC, slot(4, 0, 0, 0)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatVITC,
         0,
         0,
         "04:00:00:00"},
        {"any slot after S_FALSE high frame rate",
         {{bmdTimecodeRP188Any, slot(5, 0, 0, 1)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188Any,
         3,
         0,
         "05:00:00:01"},
        {"any slot above 30 frames",
         {{bmdTimecodeRP188Any, slot(5, 0, 0, 31)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188Any,
         2,
         1,
         "05:00:00:31"},
        {"any slot, high frame rate refused",
         {{bmdTimecodeRP188HighFrameRate, answer(E_ACCESSDENIED)}, {bmdTimecodeRP188Any, slot(5, 0, 0, 1)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188Any,
         2,
         1,
         "05:00:00:01"},
        {"any slot, high frame rate failed",
         {{bmdTimecodeRP188HighFrameRate, answer(E_FAIL)}, {bmdTimecodeRP188Any, slot(5, 0, 0, 1)}},
         QMTimecode::formatRP188Any,
         true,
         QMTimecode::formatRP188Any,
         1,
         0,
         "05:00:00:01"},
        {"LTC asked, VITC answers",
         {{bmdTimecodeVITC, slot(6, 0, 0, 0)}},
         QMTimecode::formatRP188LTC,
         true,
         QMTimecode::formatVITC,
         0,
         0,
         "06:00:00:00"},
        {"VITC asked, none",
         {{bmdTimecodeRP188LTC, slot(6, 0, 0, 0)}},
         QMTimecode::formatVITC,
         false,
         QMTimecode::formatRP188Any,
         0,
         0,
         "--:--:--:--"},
        {"failed query with an object counts as none",
         {{bmdTimecodeRP188VITC1, answer(E_FAIL)}},
         QMTimecode::formatRP188VITC1,
         false,
         QMTimecode::formatRP188Any,
         0,
         0,
         "--:--:--:--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame({.timecodes = c.slots});
        const QMTimecode value = QMTimecodeReader::readTimecode(frame.get(), c.asked);
        EXPECT_EQ(value.valid != 0, c.valid);
        EXPECT_EQ(value.sourceFormat, c.source);
        EXPECT_EQ(value.anySlotResolution, c.resolution);
        EXPECT_EQ(value.fullRateFrames, c.fullRate);
        EXPECT_EQ(value.toString(), c.text);
    }
    EXPECT_EQ(QMTimecodeReader::readTimecode(nullptr, QMTimecode::formatRP188Any), QMTimecode::empty());
}

TEST(Timecode, PhysicalSlotsAndTheirNames) {
    auto frame = makeFrame(
        {.timecodes = {{bmdTimecodeRP188VITC1, {.flags = bmdTimecodeRecordingTriggered, .userBits = 0x1234}},
                       {bmdTimecodeRP188LTC, {.userBitsResult = E_NOTIMPL}}}});
    const auto slots = QMTimecodeReader::readPhysicalRP188Slots(frame.get());
    EXPECT_FALSE(slots[0].present);
    EXPECT_TRUE(slots[1].present);
    EXPECT_EQ(slots[1].flags, bmdTimecodeRecordingTriggered);
    EXPECT_TRUE(slots[1].userBitsRead);
    EXPECT_EQ(slots[1].userBits, 0x1234u);
    EXPECT_TRUE(slots[3].present);
    EXPECT_FALSE(slots[3].userBitsRead);
    EXPECT_EQ(QMTimecodeReader::readPhysicalRP188Slots(nullptr), (std::array<QMPhysicalRP188Slot, 4>{}));
    const std::string_view names[] = {"HFRTC", "VITC1", "VITC2", "LTC", "LTC"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(QMTimecodeReader::physicalRP188FormatName(i), names[i]);
    }
}

namespace {

QMCameraStatusPacketObservation gCameraStatus;
int gCameraStatusReads = 0;
QMCameraStatusPacketObservation readTestCameraStatus(IDeckLinkVideoInputFrame*) {
    ++gCameraStatusReads;
    return gCameraStatus;
}

Detector::FrameConfiguration configuration(std::int32_t triggerMode, std::int32_t mode, bool hanc = true) {
    Detector::FrameConfiguration result;
    result.recordFlagEnabled = 1;
    result.triggerMode = triggerMode;
    result.recordFlagMode = mode;
    result.cameraStatusAncillaryAvailable = hanc ? 1 : 0;
    return result;
}

} // namespace

TEST(RecordFlagObservation, WhatIsReadPerMode) {
    auto frame =
        makeFrame({.timecodes = {{bmdTimecodeRP188VITC1, slot(1, 2, 3, 4, bmdTimecodeRecordingTriggered)},
                                 {bmdTimecodeRP188LTC, slot(1, 2, 3, 4)}}});
    QMCameraStatusPacketObservation present;
    present.readComplete = 1;
    present.frameStatusSeen = 1;
    present.frameStatusRecording = 1;
    QMCameraStatusPacketObservation incomplete = present;
    incomplete.readComplete = 0;
    struct Case {
        const char* name;
        Detector::FrameConfiguration configuration;
        QMCameraStatusPacketObservation packets;
        bool packetRead;
        bool slotsRead;
    };
    const Case cases[] = {
        {"automatic, packet decides", configuration(0, 0), present, true, false},
        {"automatic, incomplete packet read", configuration(0, 0), incomplete, true, true},
        {"automatic, no camera-status ancillary", configuration(0, 0, false), present, false, true},
        {"packet only, none present", configuration(0, 1), {}, true, false},
        {"custom mask ignores the packet", configuration(0, 2), present, false, true},
        {"timecode flag ignores the packet", configuration(0, 5), present, false, true},
        {"unknown mode reads like automatic", configuration(0, 9), present, true, false},
        {"HUD judgement reads nothing", configuration(2, 0), present, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCameraStatus = c.packets;
        gCameraStatusReads = 0;
        const auto observation =
            QMDeckLinkReadRecordFlagObservation(frame.get(), c.configuration, readTestCameraStatus);
        EXPECT_EQ(observation.configuration, c.configuration);
        EXPECT_EQ(observation.frameSeen, 1);
        EXPECT_EQ(observation.inputSourcePresent, 1);
        EXPECT_EQ(gCameraStatusReads, c.packetRead ? 1 : 0);
        EXPECT_EQ(observation.cameraStatus, c.packetRead ? c.packets : QMCameraStatusPacketObservation{});
        EXPECT_EQ(observation.slots[1].present, c.slotsRead ? 1 : 0);
        EXPECT_EQ(observation.slots[1].recordingTriggered, c.slotsRead ? 1 : 0);
        EXPECT_EQ(observation.slots[3].present, c.slotsRead ? 1 : 0);
        EXPECT_EQ(observation.slots[3].recordingTriggered, 0);
        EXPECT_EQ(observation.slotLabels[1], Detector::SlotLabel{});
        EXPECT_EQ(observation.timecode, Detector::TimecodeObservation{});
    }
}

TEST(RecordFlagObservation, DisabledMissingInputTimecodeRunAndDiagnosticLabels) {
    auto frame = makeFrame({.timecodes = {{bmdTimecodeRP188VITC1, slot(1, 2, 3, 4)}}});
    auto disabled = configuration(0, 0);
    disabled.recordFlagEnabled = 0;
    EXPECT_EQ(QMDeckLinkReadRecordFlagObservation(frame.get(), disabled, readTestCameraStatus).frameSeen, 0);
    EXPECT_EQ(
        QMDeckLinkReadRecordFlagObservation(nullptr, configuration(0, 0), readTestCameraStatus).frameSeen, 0);

    auto noInput = makeFrame(
        {.flags = bmdFrameHasNoInputSource, .timecodes = {{bmdTimecodeRP188VITC1, slot(1, 2, 3, 4)}}});
    const auto lost =
        QMDeckLinkReadRecordFlagObservation(noInput.get(), configuration(1, 0), readTestCameraStatus);
    EXPECT_EQ(lost.frameSeen, 1);
    EXPECT_EQ(lost.inputSourcePresent, 0);
    EXPECT_EQ(lost.timecode.valid, 0);

    const auto run =
        QMDeckLinkReadRecordFlagObservation(frame.get(), configuration(1, 0), readTestCameraStatus);
    EXPECT_EQ(run.timecode, (Detector::TimecodeObservation{1, 2, 3, 4, 1}));
    EXPECT_EQ(run.slots[1].present, 0);

    const auto diagnostic =
        QMDeckLinkReadRecordFlagObservation(frame.get(), configuration(0, 6), readTestCameraStatus);
    EXPECT_EQ(diagnostic.slotLabels[1], (Detector::SlotLabel{"VITC1", "01:02:03:04"}));
    EXPECT_EQ(diagnostic.slotLabels[0], Detector::SlotLabel{});
}

namespace {

// The capture device's currency tests with a settable generation and origin.
class TestGate final : public QMDeckLinkInputCallbackGate {
public:
    bool frameCallbackIsCurrentLocked(std::uint64_t generation) const override {
        return generation == currentGeneration;
    }
    bool
    recordTriggerOriginIsCurrentLocked(const QMDeckLinkRecordTriggerEventReceipt& receipt) const override {
        return receipt.originWord >= 4 && receipt.generation != 0 && receipt.originWord == currentOrigin &&
               frameCallbackIsCurrentLocked(receipt.generation);
    }
    void notifyRecordTriggerChanged() override { ++notifications; }

    std::uint64_t currentGeneration = 1;
    std::uint64_t currentOrigin = 4;
    int notifications = 0;
};

// A detector that takes each observation's frame-status recording bit as its state.
class TestDetector final : public Detector {
public:
    void processObservation(const FrameObservation& observation) override {
        ++processed;
        known_ = observation.frameSeen != 0;
        recording_ = observation.cameraStatus.frameStatusRecording != 0;
        evidence_.kind = observation.cameraStatus.frameStatusByte10;
        evidence_.latch.latched = true;
        evidence_.latch.dropoutEpisodes = 5; // above the event's nine bits
    }
    void requestObservationReset() override { ++resets; }
    bool lastObservationKnown() const override { return known_; }
    bool isRecording() const override { return recording_; }
    Evidence lastObservationEvidence() const override { return evidence_; }

    int processed = 0;
    int resets = 0;

private:
    bool known_ = false;
    bool recording_ = false;
    Evidence evidence_;
};

Detector::FrameObservation observed(bool recording, std::uint8_t evidence = 1) {
    Detector::FrameObservation observation;
    observation.frameSeen = 1;
    observation.cameraStatus.frameStatusRecording = recording ? 1 : 0;
    observation.cameraStatus.frameStatusByte10 = evidence;
    return observation;
}

class RecordTrigger : public ::testing::Test {
protected:
    std::mutex boundary, writer, ancillary;
    TestGate gate;
    TestDetector detector;
    QMDeckLinkRecordTrigger trigger{{boundary, writer, ancillary}, detector, gate};
    std::vector<QMDeckLinkRecordTriggerEventReceipt> events;
};

} // namespace

TEST_F(RecordTrigger, PublishesOneEventPerChangeOfRecording) {
    trigger.setRecordTriggerListener(
        [&](const QMDeckLinkRecordTriggerEventReceipt& event) { events.push_back(event); });
    const QMDeckLinkRecordTriggerEventReceipt receipt{4, 1, 0, 0};
    trigger.commitRecordFlagObservation(observed(true), receipt);
    trigger.commitRecordFlagObservation(observed(true), receipt);
    trigger.commitRecordFlagObservation(observed(true, 3), receipt); // evidence alone
    trigger.commitRecordFlagObservation(observed(false), receipt);
    ASSERT_EQ(events.size(), 2u);
    // Kind 1 with the latch's latched state; the episode count is not carried.
    EXPECT_EQ(events[0], (QMDeckLinkRecordTriggerEventReceipt{4, 1, 1, 0x21}));
    EXPECT_EQ(events[1].recording, 0);
    EXPECT_EQ(gate.notifications, 2);
    EXPECT_EQ(detector.processed, 4);
    EXPECT_EQ(detector.resets, 1); // the first receipt of an origin resets the detector

    // An unknown observation publishes nothing.
    Detector::FrameObservation unknown;
    trigger.commitRecordFlagObservation(unknown, receipt);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RecordTrigger, StaleOriginsAreIgnoredAndANewOriginResetsTheDetector) {
    trigger.setRecordTriggerListener(
        [&](const QMDeckLinkRecordTriggerEventReceipt& event) { events.push_back(event); });
    gate.currentOrigin = 3;
    trigger.commitRecordFlagObservation(observed(true), {3, 1, 0, 0});
    EXPECT_EQ(detector.processed, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(trigger.lastCommittedTriggerReceipt, QMDeckLinkRecordTriggerEventReceipt{});

    gate.currentOrigin = 4;
    trigger.commitRecordFlagObservation(observed(true), {4, 1, 0, 0});
    gate.currentOrigin = 8; // the trigger mode changed
    trigger.commitRecordFlagObservation(observed(true), {4, 1, 0, 0});
    trigger.commitRecordFlagObservation(observed(true), {8, 1, 0, 0});
    EXPECT_EQ(detector.resets, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].originWord, 8u);

    gate.currentGeneration = 2; // a lifecycle change
    trigger.commitRecordFlagObservation(observed(false), {8, 1, 0, 0});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RecordTrigger, OriginRetiredBeforeDeliveryIsNotDelivered) {
    struct RetiringDetector final : Detector {
        TestGate* gate = nullptr;
        void processObservation(const FrameObservation&) override {}
        void requestObservationReset() override {}
        bool lastObservationKnown() const override {
            gate->currentOrigin = 12; // retired between the commit and the delivery
            return true;
        }
        bool isRecording() const override { return true; }
        Evidence lastObservationEvidence() const override { return {}; }
    } retiring;
    retiring.gate = &gate;
    QMDeckLinkRecordTrigger racing({boundary, writer, ancillary}, retiring, gate);
    racing.setRecordTriggerListener(
        [&](const QMDeckLinkRecordTriggerEventReceipt& event) { events.push_back(event); });
    racing.commitRecordFlagObservation(observed(true), {4, 1, 0, 0});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(gate.notifications, 0);
    EXPECT_EQ(racing.lastPublishedTriggerEvent.recording, 1);
}

TEST_F(RecordTrigger, AThrowingListenerStillNotifies) {
    trigger.setRecordTriggerListener(
        [](const QMDeckLinkRecordTriggerEventReceipt&) { throw std::runtime_error("boom"); });
    ::testing::internal::CaptureStderr();
    trigger.commitRecordFlagObservation(observed(true), {4, 1, 0, 0});
    trigger.setRecordTriggerListener([](const QMDeckLinkRecordTriggerEventReceipt&) { throw 7; });
    trigger.commitRecordFlagObservation(observed(false), {4, 1, 0, 0});
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gate.notifications, 2);
    EXPECT_NE(log.find("DeckLink.recordTrigger failed: boom"), std::string::npos);
    EXPECT_NE(log.find("DeckLink.recordTrigger failed: unknown"), std::string::npos);
}

namespace {

class TimecodeState : public ::testing::Test {
protected:
    std::mutex boundary, writer, ancillary;
    TestGate gate;
    QMDeckLinkTimecodeState state{{boundary, writer, ancillary}, gate};
};

} // namespace

TEST_F(TimecodeState, RetiringEmptiesTheTimecodeAndTellsTheListener) {
    std::vector<QMTimecode> heard;
    state.setTimecodeListener([&](const QMTimecode& value) { heard.push_back(value); });
    state.currentTimecodeLocked = timecode(1, 0, 0, 0);
    state.rp188DiagnosticRecords[1] = timecode(1, 0, 0, 0);
    state.publishCameraMetadataObservation(1, 100.0, true, false, {});
    ASSERT_TRUE(state.cameraMetadataPublisher.snapshot().recordFlagHighSince);

    const std::uint64_t stale = 9;
    EXPECT_FALSE(state.retireCurrentTimecode(&stale));
    EXPECT_EQ(state.currentTimecode(), timecode(1, 0, 0, 0));
    EXPECT_EQ(state.rp188Epoch.load(), 0u);
    EXPECT_EQ(state.rp188DiagnosticRecords[1], timecode(1, 0, 0, 0));
    EXPECT_TRUE(heard.empty());

    const std::uint64_t current = 1;
    EXPECT_TRUE(state.retireCurrentTimecode(&current));
    EXPECT_EQ(state.currentTimecode(), QMTimecode::empty());
    EXPECT_EQ(state.rp188Epoch.load(), 1u);
    EXPECT_EQ(state.rp188DiagnosticRecords[1].sourceFormat, QMTimecode::formatRP188Any);
    EXPECT_EQ(state.rp188DiagnosticRecords[1].valid, 0);
    EXPECT_FALSE(state.cameraMetadataPublisher.snapshot().recordFlagHighSince);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], QMTimecode::empty());

    gate.currentGeneration = 5;
    state.invalidateCurrentTimecode(); // without a generation it always retires
    EXPECT_EQ(state.rp188Epoch.load(), 2u);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TimecodeState, CameraMetadataOnlyUnderACurrentGeneration) {
    QMCameraMetadataSnapshot snapshot;
    snapshot.cameraModel = "Alpha";
    state.publishCameraMetadataObservation(2, 10.0, true, true, snapshot);
    EXPECT_EQ(state.cameraMetadataPublisher.snapshot().cameraModel, "");
    EXPECT_FALSE(state.cameraMetadataPublisher.snapshot().recordFlagHighSince);
    state.publishCameraMetadataObservation(1, 10.0, true, true, snapshot);
    EXPECT_EQ(state.cameraMetadataPublisher.snapshot().cameraModel, "Alpha");
    EXPECT_EQ(state.cameraMetadataPublisher.snapshot().recordFlagHighSince, 10.0);
}

TEST(PairedSpanWindow, GrowsRestartsAndIgnores) {
    QMAudioClockPairedSpanWindow window;
    window.noteCompleteCallback(1, 1, true, 1000, 60000, true, 48000);
    window.noteCompleteCallback(1, 1, true, 2001, 60000, true, 48800);
    EXPECT_EQ(window.snapshot(1), (QMAudioClockPairedSpanWindow::Snapshot{1001, 60000, 800, 48000, 1}));
    // Ignored: stale epoch, no audio for recording, invalid stream time, negative times, no time scale.
    window.noteCompleteCallback(0, 0, true, 3000, 60000, true, 49600);
    window.noteCompleteCallback(2, 1, true, 3000, 60000, true, 49600);
    window.noteCompleteCallback(1, 1, true, 3000, 60000, false, 49600);
    window.noteCompleteCallback(1, 1, false, 3000, 60000, true, 49600);
    window.noteCompleteCallback(1, 1, true, -1, 60000, true, 49600);
    window.noteCompleteCallback(1, 1, true, 3000, 0, true, 49600);
    EXPECT_EQ(window.snapshot(1).videoSpan, 1001);
    // A packet time going back restarts the window at that frame.
    window.noteCompleteCallback(1, 1, true, 3002, 60000, true, 40000);
    EXPECT_EQ(window.snapshot(1), (QMAudioClockPairedSpanWindow::Snapshot{0, 60000, 0, 48000, 1}));
    EXPECT_EQ(window.firstPacketTime, 40000);
    // Another epoch restarts too; the old epoch then reads as zeros.
    window.noteCompleteCallback(3, 3, true, 5, 60000, true, 6);
    EXPECT_EQ(window.snapshot(1), QMAudioClockPairedSpanWindow::Snapshot{});
    EXPECT_EQ(window.snapshot(3).epoch, 3u);
}

namespace {

class TimecodeFromSimulator : public InputSimulatorTest {
protected:
    struct Read {
        QMTimecode preferred;
        QMTimecode vitc;
        QMTimecode ltc;
        Detector::FrameObservation observation;
    };
    std::vector<Read> read(std::uint32_t count, BMDDisplayMode mode, Detector::FrameConfiguration settings) {
        std::mutex mutex;
        std::vector<Read> frames;
        startInput(mode, [&](IDeckLinkVideoInputFrame* frame) {
            Read result{QMTimecodeReader::readTimecode(frame, QMTimecode::formatRP188Any),
                        QMTimecodeReader::readTimecode(frame, QMTimecode::formatVITC),
                        QMTimecodeReader::readTimecode(frame, QMTimecode::formatRP188LTC),
                        QMDeckLinkReadRecordFlagObservation(frame, settings, nullptr)};
            std::lock_guard lock(mutex);
            frames.push_back(std::move(result));
        });
        advance(count);
        TearDown();
        std::lock_guard lock(mutex);
        return frames;
    }
};

} // namespace

TEST_F(TimecodeFromSimulator, RP188AndVITCFollowTheScenario) {
    loadScenario(R"({"clock": "virtual", "cards": [{"timecode": {"start": "10:00:00:00"}}]})");
    const auto frames = read(4, bmdModeHD1080p5994, configuration(0, 0));
    ASSERT_EQ(frames.size(), 4u);
    const char* texts[] = {"10:00:00:00", "10:00:00:00", "10:00:00:01", "10:00:00:01"};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].preferred.toString(), texts[i]);
        EXPECT_EQ(frames[i].preferred.sourceFormat, QMTimecode::formatRP188VITC1);
        EXPECT_EQ(frames[i].preferred.fieldMark, i % 2);
        EXPECT_EQ(frames[i].vitc.toString(), texts[i]);
        EXPECT_EQ(frames[i].vitc.sourceFormat, QMTimecode::formatVITC);
        EXPECT_EQ(frames[i].ltc.sourceFormat, QMTimecode::formatRP188LTC);
        // The camera is not recording: the slots are read and carry no recording trigger.
        EXPECT_EQ(frames[i].observation.slots[1].present, 1);
        EXPECT_EQ(frames[i].observation.slots[1].recordingTriggered, 0);
    }
}

TEST_F(TimecodeFromSimulator, DropFrameVITCOnlyAndTheCamerasRecordFlag) {
    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"mode": "Hp29", "cameraRecording": true},
        "timecode": {"start": "00:59:59;28", "dropFrame": true, "formats": ["vitc"]}}]})");
    const auto frames = read(3, bmdModeHD1080p2997, configuration(0, 0));
    ASSERT_EQ(frames.size(), 3u);
    // Minute 60 is a tenth minute: no frame numbers are dropped there.
    const char* texts[] = {"00:59:59;28", "00:59:59;29", "01:00:00;00"};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].preferred.toString(), texts[i]);
        EXPECT_EQ(frames[i].preferred.sourceFormat, QMTimecode::formatVITC);
        // LTC is asked for, VITC answers.
        EXPECT_EQ(frames[i].ltc.sourceFormat, QMTimecode::formatVITC);
        EXPECT_EQ(frames[i].observation.slots[1].present, 0);
    }

    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"cameraRecording": true}}]})");
    const auto recording = read(2, bmdModeHD1080p5994, configuration(0, 0));
    ASSERT_EQ(recording.size(), 2u);
    for (const auto& frame : recording) {
        EXPECT_EQ(frame.observation.slots[1].recordingTriggered, 1);
        EXPECT_EQ(frame.observation.slots[3].recordingTriggered, 1);
        EXPECT_EQ(frame.observation.slots[0].present, 0);
    }
}

TEST_F(TimecodeFromSimulator, FramesWithoutSignalReadNoTimecodeAndNoInput) {
    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"present": false}}]})");
    const auto frames = read(2, bmdModeHD1080p5994, configuration(1, 0));
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.preferred, QMTimecode::empty());
        EXPECT_EQ(frame.observation.frameSeen, 1);
        EXPECT_EQ(frame.observation.inputSourcePresent, 0);
    }
}
