// Live state: creation defaults and the derived values (recorded seconds with pauses, silence,
// timecode freshness, armed or running, record-flag confirmation, ancillary type labels).
#include "SourceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using source_test_support::at;
using source_test_support::minimalSource;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

UVCCaptureFormatState uvcState(bool audioAvailable) {
    UVCCaptureFormatState state;
    state.audioAvailable = audioAvailable;
    return state;
}

} // namespace

TEST(SourceLiveState, CreationDefaults) {
    const Source s = minimalSource();
    EXPECT_EQ(s.state, DeviceIOState::idle);
    EXPECT_FALSE(s.hasSignal);
    EXPECT_EQ(s.timecode, "--:--:--:--");
    EXPECT_FALSE(s.isRecordFlagActive);
    EXPECT_FALSE(s.recordFlagEdgeEvidence.has_value());
    EXPECT_FALSE(s.recordFlagEvidenceState.has_value());
    EXPECT_EQ(s.recordFlagEvidenceGeneration, 0U);
    EXPECT_TRUE(s.isAvailable);
    EXPECT_EQ(s.audioLevelLeft, 0.0);
    EXPECT_EQ(s.audioLevelRight, 0.0);
    EXPECT_FALSE(s.audioSilenceSince.has_value());
    EXPECT_FALSE(s.didLogAudioSilence);
    EXPECT_FALSE(s.didLogAudioClockDrift);
    EXPECT_FALSE(s.isPaused);
    EXPECT_FALSE(s.recordPending);
    EXPECT_FALSE(s.recordingStartedAt.has_value());
    EXPECT_FALSE(s.recordingTimerDeadline.has_value());
    EXPECT_FALSE(s.pauseStartedAt.has_value());
    EXPECT_EQ(s.pausedTotalSeconds, 0.0);
    EXPECT_EQ(s.capturedFrames, 0);
    EXPECT_EQ(s.droppedFrames, 0);
    EXPECT_EQ(s.droppedAudioBlocks, 0);
    EXPECT_EQ(s.audioClockDrift, AudioClockDriftReceipt::insufficient());
    EXPECT_TRUE(s.currentChapterMarkers.empty());
    EXPECT_TRUE(s.observedAncTypes.empty());
    EXPECT_TRUE(s.observedAncPackets.empty());
    EXPECT_EQ(s.cameraRecordTransport, CameraRecordTransportReceipt::unknown());
    EXPECT_FALSE(s.observedVPID.has_value());
    EXPECT_FALSE(s.ancLastUpdatedAt.has_value());
    EXPECT_FALSE(s.timecodeLastSeenAt.has_value());
    EXPECT_FALSE(s.recordFlagLastSeenAt.has_value());
    EXPECT_EQ(Source::timecodeStaleAfterSeconds, 3.0);
}

TEST(SourceLiveState, RecordedSecondsAreNoneBeforeATakeStarts) {
    Source s = minimalSource();
    s.pausedTotalSeconds = 5;
    s.isPaused = true;
    s.pauseStartedAt = at(0);
    EXPECT_FALSE(s.recordedMediaSeconds(at(100)).has_value());
}

TEST(SourceLiveState, RecordedSecondsExcludeEndedPausesAndThePauseInProgress) {
    const struct {
        const char* name;
        double startedAt;
        double pausedTotal;
        bool isPaused;
        std::optional<double> pauseStartedAt;
        double now;
        double expected;
    } rows[] = {
        {"running, no pauses", 100, 0, false, std::nullopt, 130, 30},
        {"a time before the start", 100, 0, false, std::nullopt, 90, 0},
        {"at the start", 100, 0, false, std::nullopt, 100, 0},
        {"ended pauses", 100, 8, false, std::nullopt, 130, 22},
        {"pause in progress", 100, 0, true, 120.0, 130, 20},
        {"both", 100, 5, true, 120.0, 130, 15},
        {"pause started later than now", 100, 0, true, 140.0, 130, 30},
        {"paused without a start time", 100, 0, true, std::nullopt, 130, 30},
        {"pause start kept after resuming is ignored", 100, 0, false, 120.0, 130, 30},
        {"negative paused total", 100, -10, false, std::nullopt, 130, 30},
        {"NaN paused total", 100, kNaN, false, std::nullopt, 130, 30},
        {"infinite paused total", 100, kInfinity, false, std::nullopt, 130, 30},
        {"pauses longer than the take", 100, 50, false, std::nullopt, 130, 0},
        {"undefined elapsed time", 100, 0, false, std::nullopt, kNaN, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Source s = minimalSource();
        s.recordingStartedAt = at(row.startedAt);
        s.pausedTotalSeconds = row.pausedTotal;
        s.isPaused = row.isPaused;
        if (row.pauseStartedAt) {
            s.pauseStartedAt = at(*row.pauseStartedAt);
        }
        const auto seconds = s.recordedMediaSeconds(at(row.now));
        ASSERT_TRUE(seconds.has_value());
        EXPECT_DOUBLE_EQ(*seconds, row.expected);
    }
}

TEST(SourceLiveState, ResetPauseAccountingReturnsThePauseFieldsToTheirDefaults) {
    Source s = minimalSource();
    s.isPaused = true;
    s.pauseStartedAt = at(12);
    s.pausedTotalSeconds = 4.5;
    s.recordingStartedAt = at(1);
    s.resetPauseAccounting();
    EXPECT_FALSE(s.isPaused);
    EXPECT_FALSE(s.pauseStartedAt.has_value());
    EXPECT_EQ(s.pausedTotalSeconds, 0.0);
    EXPECT_EQ(s.recordingStartedAt, at(1)) << "the take's start is not pause accounting";
}

TEST(SourceLiveState, AudioSilenceWarnsOnlyAfterMoreThanThreeSecondsWithSignal) {
    const struct {
        const char* name;
        SourceBackend backend;
        std::int64_t id;
        std::optional<bool> uvcAudio; // none: no reported UVC state
        bool hasSignal;
        std::optional<double> silenceSince;
        double now;
        bool silent;
    } rows[] = {
        {"3.1 s of silence", SourceBackend::deckLink, 1, std::nullopt, true, 100.0, 103.1, true},
        {"exactly 3.0 s", SourceBackend::deckLink, 1, std::nullopt, true, 100.0, 103.0, false},
        {"no signal", SourceBackend::deckLink, 1, std::nullopt, false, 100.0, 110.0, false},
        {"audio heard", SourceBackend::deckLink, 1, std::nullopt, true, std::nullopt, 110.0, false},
        {"mock source", SourceBackend::deckLink, std::int64_t{1} << 61, std::nullopt, true, 100.0, 110.0,
         false},
        {"UVC camera without reported formats", SourceBackend::uvc, 1, std::nullopt, true, 100.0, 110.0,
         false},
        {"UVC camera reporting no audio", SourceBackend::uvc, 1, false, true, 100.0, 110.0, false},
        {"UVC camera with audio", SourceBackend::uvc, 1, true, true, 100.0, 110.0, true},
        {"NDI ignores the UVC state", SourceBackend::ndi, 1, false, true, 100.0, 110.0, true},
        {"silence starting in the future", SourceBackend::aja, 1, std::nullopt, true, 200.0, 110.0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Source s = minimalSource(row.backend, row.id);
        if (row.uvcAudio) {
            s.uvcCaptureFormatState = uvcState(*row.uvcAudio);
        }
        s.hasSignal = row.hasSignal;
        if (row.silenceSince) {
            s.audioSilenceSince = at(*row.silenceSince);
        }
        EXPECT_EQ(s.isAudioSilent(at(row.now)), row.silent);
    }
}

TEST(SourceLiveState, AudioSilenceAgainstTheWallClock) {
    Source s = minimalSource();
    s.hasSignal = true;
    s.audioSilenceSince =
        QMDate::fromSecondsSinceReferenceDate(QMDate::now().secondsSinceReferenceDate() - 60);
    EXPECT_TRUE(s.isAudioSilent());
    s.audioSilenceSince =
        QMDate::fromSecondsSinceReferenceDate(QMDate::now().secondsSinceReferenceDate() + 3600);
    EXPECT_FALSE(s.isAudioSilent());
}

TEST(SourceLiveState, TimecodeIsFreshUpToThreeSecondsThenStale) {
    const struct {
        double now;
        bool fresh;
        bool stale;
    } rows[] = {
        {100.0, true, false}, {102.0, true, false}, {103.0, true, false}, {103.001, false, true},
        {200.0, false, true}, {90.0, true, false},  {kNaN, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "now " << row.now);
        Source s = minimalSource();
        s.timecodeLastSeenAt = at(100);
        EXPECT_EQ(s.isTimecodeFresh(at(row.now)), row.fresh);
        EXPECT_EQ(s.isTimecodeStale(at(row.now)), row.stale);
    }
    const Source never = minimalSource();
    for (double now : {0.0, 1e9, kNaN}) {
        EXPECT_FALSE(never.isTimecodeFresh(at(now))) << "never received timecode";
        EXPECT_FALSE(never.isTimecodeStale(at(now))) << "never received timecode";
    }
}

TEST(SourceLiveState, ArmedOrRunningMeansWritingATakeOrAnAdmittedStart) {
    const struct {
        DeviceIOState state;
        bool pending;
        bool expected;
    } rows[] = {
        {DeviceIOState::idle, false, false},         {DeviceIOState::running, false, false},
        {DeviceIOState::fileIORunning, false, true}, {DeviceIOState::idle, true, true},
        {DeviceIOState::running, true, true},        {DeviceIOState::fileIOError, false, false},
        {DeviceIOState::error, false, false},        {DeviceIOState::unknown, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "state " << row.state.rawValue() << " pending " << row.pending);
        Source s = minimalSource();
        s.state = row.state;
        s.recordPending = row.pending;
        EXPECT_EQ(s.isArmedOrRunning(), row.expected);
    }
}

TEST(SourceLiveState, RecordFlagEvidenceIsConfirmedOnlyOnceReadAndNotAnUnconfirmedLow) {
    using Rail = RecordFlagEdgeEvidence::Rail;
    Source s = minimalSource();
    EXPECT_FALSE(s.currentRecordFlagEvidenceConfirmed()) << "never read";

    s.recordFlagLastSeenAt = at(5);
    EXPECT_TRUE(s.currentRecordFlagEvidenceConfirmed()) << "read, with no evidence of an unconfirmed low";

    // A low on the timecode user bits before any camera REC evidence is not a confirmed standby.
    s.recordFlagEdgeEvidence = RecordFlagEdgeEvidence{.rail = Rail::timecodeUserBits};
    EXPECT_FALSE(s.currentRecordFlagEvidenceConfirmed());

    s.isRecordFlagActive = true;
    EXPECT_TRUE(s.currentRecordFlagEvidenceConfirmed()) << "an active flag is never an unconfirmed low";
    s.isRecordFlagActive = false;

    s.autoRecordTriggerMode = AutoRecordTriggerMode::hudRec;
    EXPECT_TRUE(s.currentRecordFlagEvidenceConfirmed()) << "only the record-flag trigger asks";
    s.autoRecordTriggerMode = AutoRecordTriggerMode::recordFlag;

    // The camera status packet has shown REC evidence: the low is a real standby.
    s.recordFlagEvidenceState =
        RecordFlagEvidenceState{.edge = {.rail = Rail::cameraStatusPacket, .recordEvidenceSeen = true}};
    EXPECT_TRUE(s.currentRecordFlagEvidenceConfirmed());

    s.recordFlagLastSeenAt.reset();
    EXPECT_FALSE(s.currentRecordFlagEvidenceConfirmed()) << "no reading, whatever the evidence";
}

TEST(SourceLiveState, AncillaryTypeLabelsAreSortedNumericallyAndNamed) {
    Source s = minimalSource();
    EXPECT_TRUE(s.ancTypeLabels().empty());
    s.observedAncTypes = {0x6102, 0x4101, 0x5251};
    EXPECT_EQ(s.ancTypeLabels(),
              (std::vector<std::string>{"VPID (ST 352)", "SDI Rec Flag (0x52/0x51)", "CEA-608"}));
}

TEST(SourceLiveState, EveryKnownAncillaryTypeHasItsLabelAndOthersShowTheirCodes) {
    const struct {
        std::uint16_t type;
        const char* label;
    } rows[] = {
        {0x4101, "VPID (ST 352)"},
        {0x4105, "AFD"},
        {0x4305, "RDD 18 Acquisition Metadata"},
        {0x4404, "RP 214 KLV (ARRI Ext Metadata)"},
        {0x4414, "RP 214 KLV (ARRI Ext Metadata)"},
        {0x5101, "RP 215 Film Codes"},
        {0x5152, "Tally (0x51/0x52)"},
        {0x5153, "Camera Control (0x51/0x53)"},
        {0x524D, "SDI Rec Flag (0x52/0x4D)"},
        {0x5251, "SDI Rec Flag (0x52/0x51)"},
        {0x5349, "Alpermann+Velte SID"},
        {0x6060, "ATC (ST 12-2)"},
        {0x6101, "CEA-708"},
        {0x6102, "CEA-608"},
        {0x7F01, "0x7F/0x01"},
        {0x0000, "0x00/0x00"},
        {0xFFFF, "0xFF/0xFF"},
        {0x4102, "0x41/0x02"},
        {0x44AB, "0x44/0xAB"},
        {0x0A0B, "0x0A/0x0B"},
    };
    for (const auto& row : rows) {
        Source s = minimalSource();
        s.observedAncTypes = {row.type};
        EXPECT_EQ(s.ancTypeLabels(), std::vector<std::string>{row.label}) << std::hex << row.type;
    }
}
