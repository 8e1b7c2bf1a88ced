#include "QMMovieWriterTestAccess.h"
#include "QMMovieWriterTestSupport.h"

#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Writer/QMClipMetadataStartTimecode.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <gtest/gtest.h>

namespace {

const std::string kStartTimecodeKey = std::string(QM_METADATA_KEY_PREFIX) + ".startTimecode";
const std::string kLensModelKey = "com.apple.quicktime.camera.lens_model";
constexpr std::uint64_t kSecond = 1'000'000'000ULL;

// A receipt of confirmed, frame-exact source colour with the given presented description.
QMCoreSignalReceipt confirmedReceipt(std::uint32_t transfer, std::uint32_t colorimetry, std::uint32_t range) {
    QMCoreSignalReceipt receipt{};
    receipt.sourceTransfer = transfer;
    receipt.sourceColorimetry = colorimetry;
    receipt.sourceRange = range;
    receipt.effectiveTransfer = transfer;
    receipt.effectiveColorimetry = colorimetry;
    receipt.effectiveRange = range;
    receipt.sourceProvenance = 1;
    receipt.effectiveProvenance = 1;
    receipt.frameExact = 1;
    receipt.valid = 1;
    return receipt;
}

TEST(QMMovieWriterSettings, AudioDelayIsClampedAndKeepsOnlyUsableRates) {
    QMMovieWriter writer;
    writer.setAudioDelayFrames(40, 25);
    EXPECT_EQ(writer.stateSnapshot().videoOffsetFrames, 30);
    EXPECT_EQ(writer.stateSnapshot().frameRate, 25.0);
    writer.setAudioDelayFrames(-45, 0.0005);
    EXPECT_EQ(writer.stateSnapshot().videoOffsetFrames, -30);
    EXPECT_EQ(writer.stateSnapshot().frameRate, 25.0);
    writer.setAudioDelayFrames(3, 59.94);
    EXPECT_EQ(writer.stateSnapshot().videoOffsetFrames, 3);
    EXPECT_EQ(writer.stateSnapshot().frameRate, 59.94);
}

TEST(QMMovieWriterSettings, AudioDelayWithRoutedAudioPendingFailsThatAudioAndChangesNothing) {
    QMMovieWriter writer;
    QMMovieWriterTestAccess::edit(writer,
                                  [](QMMovieWriterState& state) { state.pendingRoutedAudioBytes = 4096; });
    writer.setAudioDelayFrames(40, 25);
    const QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(state.videoOffsetFrames, 0);
    EXPECT_EQ(state.frameRate, 24.0);
    EXPECT_TRUE(state.routedAudioFailed);
    EXPECT_EQ(state.pendingRoutedAudioBytes, 0u);
    EXPECT_TRUE(state.writerFailed);
}

TEST(QMMovieWriterSettings, ClipMetadataBeforeTheWriterStartsBecomesTheMoviesItems) {
    const qm_test::TemporaryFolder folder;
    QMMovieWriter writer;
    auto assetWriter = makeUnstartedAssetWriter(folder.path() / "take.mov");
    ASSERT_NE(assetWriter, nullptr);
    auto videoInput = QMAssetWriterInput::makeVideo({});
    QMMovieWriterTestAccess::edit(writer, [&](QMMovieWriterState& state) {
        state.assetWriter = assetWriter;
        state.videoInput = videoInput;
    });
    const QMClipMetadataDictionary metadata{{kStartTimecodeKey, "01:00:00:00"}, {kLensModelKey, "Prime 50"}};
    writer.setClipMetadata(metadata);

    const QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(state.clipMetadataAsGiven, metadata);
    EXPECT_EQ(state.clipMetadata, (QMClipMetadataDictionary{{kLensModelKey, "Prime 50"}}));
    const auto movieItems = assetWriter->metadata();
    EXPECT_FALSE(movieItems.empty());
    EXPECT_EQ(findItem(movieItems, kStartTimecodeKey), nullptr);
    ASSERT_NE(findItem(videoInput->metadata(), kLensModelKey), nullptr);

    // Once writing has started only the copy changes.
    assetWriter->setMetadata({});
    ASSERT_TRUE(assetWriter->startWriting());
    ASSERT_EQ(assetWriter->status(), QMAssetWriterStatus::writing);
    const QMClipMetadataDictionary later{{kLensModelKey, "Zoom"}};
    writer.setClipMetadata(later);
    EXPECT_EQ(writer.stateSnapshot().clipMetadataAsGiven, later);
    EXPECT_EQ(writer.stateSnapshot().clipMetadata, (QMClipMetadataDictionary{{kLensModelKey, "Prime 50"}}));
    EXPECT_TRUE(assetWriter->metadata().empty());
    assetWriter->cancelWriting();
}

TEST(QMMovieWriterSettings, NativeLiveTakesFreezeTheirMetadata) {
    QMMovieWriter writer;
    QMMovieWriterTestAccess::setDelegates(writer, false, true);
    testing::internal::CaptureStderr();
    writer.setClipMetadata({{kLensModelKey, "Zoom"}});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[QMMovieWriter] native live metadata is frozen at open; mid-take update rejected"),
              std::string::npos);
    EXPECT_TRUE(writer.stateSnapshot().clipMetadataAsGiven.empty());
}

TEST(QMMovieWriterSettings, StartTimecodeOverrideSetsOrRemovesTheEntry) {
    const QMClipMetadataDictionary metadata{{kStartTimecodeKey, "00:59:59:00"}};
    EXPECT_EQ(QMClipMetadata::dictionaryByOverridingExactStartTimecode(&metadata, {}), std::nullopt);
    EXPECT_EQ(QMClipMetadata::dictionaryByOverridingExactStartTimecode(nullptr, {}), std::nullopt);
    EXPECT_EQ(QMClipMetadata::dictionaryByOverridingExactStartTimecode(&metadata, "01:00:00:00"),
              (QMClipMetadataDictionary{{kStartTimecodeKey, "01:00:00:00"}}));
}

TEST(QMMovieWriterSettings, InitialReceiptIsKeptOnlyBeforeTheTake) {
    QMMovieWriter writer;
    writer.setInitialInputSignalReceipt(confirmedReceipt(1, 1, 1));
    EXPECT_TRUE(writer.stateSnapshot().hasInitialInputSignalReceipt);
    EXPECT_EQ(writer.stateSnapshot().initialInputSignalReceipt.effectiveColorimetry, 1u);

    QMMovieWriter writing;
    QMMovieWriterTestAccess::setWriting(writing, true);
    writing.setInitialInputSignalReceipt(confirmedReceipt(1, 1, 1));
    EXPECT_FALSE(writing.stateSnapshot().hasInitialInputSignalReceipt);
}

class QMMovieWriterColorWarning : public testing::Test {
protected:
    void SetUp() override {
        QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
            state.colorTagged = true;
            state.outputColorSpace = QMEngineColorSpace::rec709;
        });
        QMMovieWriterTestAccess::setWriting(writer, true);
    }
    QMMovieWriter writer;
};

TEST_F(QMMovieWriterColorWarning, AConfirmedMismatchIsRecordedOncePerTake) {
    writer.noteInputSignalForColorWarning(confirmedReceipt(2, 2, 1));
    QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(state.takeWarnings, 0x40000u);
    EXPECT_EQ(state.observedColorSpace, 4);
    EXPECT_EQ(state.expectedColorSpace, 0);
    EXPECT_EQ(state.observedSignal, (std::array<std::uint8_t, 6>{2, 2, 1, 1, 1, 0}));

    writer.noteInputSignalForColorWarning(confirmedReceipt(3, 2, 1));
    state = writer.stateSnapshot();
    EXPECT_EQ(state.observedColorSpace, 4);
    EXPECT_EQ(state.observedSignal, (std::array<std::uint8_t, 6>{2, 2, 1, 1, 1, 0}));
}

TEST_F(QMMovieWriterColorWarning, AnAssumedInitialReceiptIsNamedInTheSignalBytes) {
    QMMovieWriterTestAccess::edit(
        writer, [](QMMovieWriterState& state) { state.initialInputSignalReceipt.effectiveProvenance = 13; });
    writer.noteInputSignalForColorWarning(confirmedReceipt(1, 2, 1));
    EXPECT_EQ(writer.stateSnapshot().observedColorSpace, 2);
    EXPECT_EQ(writer.stateSnapshot().observedSignal[5], 1);
}

TEST_F(QMMovieWriterColorWarning, UnconfirmedOrMatchingColourRecordsNothing) {
    QMCoreSignalReceipt notExact = confirmedReceipt(2, 2, 1);
    notExact.frameExact = 0;
    QMCoreSignalReceipt assumed = confirmedReceipt(2, 2, 1);
    assumed.effectiveProvenance = 13;
    QMCoreSignalReceipt interpreted = confirmedReceipt(2, 2, 1);
    interpreted.effectiveProvenance = 10;
    QMCoreSignalReceipt otherSource = confirmedReceipt(2, 2, 1);
    otherSource.sourceProvenance = 3;
    QMCoreSignalReceipt invalid = confirmedReceipt(2, 2, 1);
    invalid.observedInvalid = 1;
    const QMCoreSignalReceipt receipts[] = {notExact,
                                            assumed,
                                            interpreted,
                                            otherSource,
                                            invalid,
                                            confirmedReceipt(1, 1, 1),
                                            confirmedReceipt(2, 2, 2)};
    for (const QMCoreSignalReceipt& receipt : receipts) {
        writer.noteInputSignalForColorWarning(receipt);
    }
    EXPECT_EQ(writer.stateSnapshot().takeWarnings, 0u);
    EXPECT_EQ(writer.stateSnapshot().observedColorSpace, -1);
}

TEST_F(QMMovieWriterColorWarning, UntaggedIdleOrDelegatedTakesRecordNothing) {
    QMMovieWriter untagged;
    QMMovieWriterTestAccess::setWriting(untagged, true);
    untagged.noteInputSignalForColorWarning(confirmedReceipt(2, 2, 1));
    EXPECT_EQ(untagged.stateSnapshot().takeWarnings, 0u);

    QMMovieWriterTestAccess::setDelegates(writer, true, false);
    writer.noteInputSignalForColorWarning(confirmedReceipt(2, 2, 1));
    EXPECT_EQ(writer.stateSnapshot().takeWarnings, 0u);
    QMMovieWriterTestAccess::setDelegates(writer, false, false);
    QMMovieWriterTestAccess::setWriting(writer, false);
    writer.noteInputSignalForColorWarning(confirmedReceipt(2, 2, 1));
    EXPECT_EQ(writer.stateSnapshot().takeWarnings, 0u);
}

TEST(QMMovieWriterSettings, EncodeGeometryIsStoredAndATooAggressiveFullGateIsTurnedOff) {
    QMMovieWriter writer;
    QMMovieWriterTestAccess::setFullGateEnabled(writer, true);
    writer.deriveEncodeGeometry(1920, 1080, kQMPixelFormatV210, 0);
    QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(state.sourceWidth, 1812);
    EXPECT_EQ(state.fullGateLeftCrop, 54);
    EXPECT_EQ(state.encodeWidth, 1812);
    EXPECT_TRUE(QMMovieWriterTestAccess::fullGateEnabled(writer));

    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& s) {
        s.fullGateTuning = {0.3, 0.3, 0.08, 0.08};
        s.resizeFailures = 3;
    });
    testing::internal::CaptureStderr();
    writer.deriveEncodeGeometry(100, 100, kQMPixelFormatBGRA, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "[QMMovieWriter] full gate crop too aggressive — disabling for this clip"),
              std::string::npos);
    EXPECT_FALSE(QMMovieWriterTestAccess::fullGateEnabled(writer));
    state = writer.stateSnapshot();
    EXPECT_EQ(state.sourceWidth, 100);
    EXPECT_EQ(state.fullGateLeftCrop, 0);
    EXPECT_EQ(state.resizeFailures, 0u);

    writer.deriveEncodeGeometry(3840, 2160, kQMPixelFormatV210, 1080);
    state = writer.stateSnapshot();
    EXPECT_EQ(state.encodeWidth, 1920);
    EXPECT_EQ(state.encodeHeight, 1080);
    EXPECT_TRUE(state.recordResizeActive);
    EXPECT_TRUE(state.recordResizeWide);
}

TEST(QMMovieWriterSettings, NativeLiveGenerationResetStartsAFreshTake) {
    QMMovieWriter writer;
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
        state.writerFailed = true;
        state.audioAppendRefused = true;
        state.videoFramesAppended = 9;
        state.videoFramesDropped = 2;
        state.audioFramesWritten = 480;
        state.videoFramesLate = 1;
        state.lastVideoAppendUptimeNanos = 7;
        state.timecodeFailed = true;
        state.liveMXFGapPermit.kind = QMD1PCMFill::Permit::Kind::fill;
    });
    QMMovieWriterTestAccess::setRecordedSeconds(writer, 3.5);
    const QMClipMetadataDictionary metadata{{kStartTimecodeKey, "01:00:00:00"}, {kLensModelKey, "Prime"}};
    QMAudioTrackSpec stereo;
    stereo.channels = 2;
    writer.resetNativeLiveGeneration("/takes/A001.mxf", &metadata, {stereo});

    const QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(writer.filePath(), "/takes/A001.mxf");
    EXPECT_TRUE(state.publicGrowingFile);
    EXPECT_EQ(state.clipMetadata, (QMClipMetadataDictionary{{kLensModelKey, "Prime"}}));
    EXPECT_EQ(state.clipMetadataAsGiven, metadata);
    EXPECT_FALSE(state.writerFailed);
    EXPECT_FALSE(state.audioAppendRefused);
    EXPECT_FALSE(state.timecodeFailed);
    EXPECT_EQ(writer.videoFramesAppended(), 0u);
    EXPECT_EQ(writer.videoFramesDropped(), 0u);
    EXPECT_EQ(writer.audioSamplesWritten(), 0u);
    EXPECT_EQ(writer.lateFrames(), 0u);
    EXPECT_EQ(writer.lastVideoDurationSeconds(), 0.0);
    EXPECT_EQ(state.lastVideoAppendUptimeNanos, 0u);
    EXPECT_EQ(state.liveMXFGapPermit, QMD1PCMFill::Permit{});
    EXPECT_TRUE(state.d1AudioExpected);
    EXPECT_EQ(state.audioChannelsExpected, 2u);

    writer.resetNativeLiveGeneration("/takes/A002.mxf", nullptr, {});
    EXPECT_FALSE(writer.stateSnapshot().d1AudioExpected);
    EXPECT_EQ(writer.stateSnapshot().audioChannelsExpected, 0u);
    EXPECT_TRUE(writer.stateSnapshot().clipMetadataAsGiven.empty());
}

TEST(QMMovieWriterSettings, IntegrityMarksLatchOnlyForTheirKindOfTake) {
    QMMovieWriter assetTake;
    assetTake.markLiveMXFIntegrityFailure();
    assetTake.markClassicIntegrityFailure();
    EXPECT_FALSE(assetTake.stateSnapshot().writerFailed);
    assetTake.markRecordingIntegrityFailure();
    EXPECT_TRUE(assetTake.stateSnapshot().writerFailed);

    QMMovieWriter classic;
    QMMovieWriterTestAccess::setDelegates(classic, true, false);
    classic.markLiveMXFIntegrityFailure();
    EXPECT_FALSE(classic.stateSnapshot().writerFailed);
    classic.markClassicIntegrityFailure();
    EXPECT_TRUE(classic.stateSnapshot().writerFailed);

    QMMovieWriter liveMXF;
    QMMovieWriterTestAccess::setDelegates(liveMXF, false, true);
    QMMovieWriterTestAccess::edit(liveMXF, [](QMMovieWriterState& state) {
        state.liveMXFGapPermit.kind = QMD1PCMFill::Permit::Kind::fill;
        state.audioChannelsExpected = 2;
    });
    EXPECT_TRUE(liveMXF.liveMXFExpectsAudio());
    EXPECT_FALSE(liveMXF.classicExpectsAudio());
    liveMXF.markLiveMXFIntegrityFailure();
    EXPECT_TRUE(liveMXF.stateSnapshot().writerFailed);
    EXPECT_EQ(liveMXF.stateSnapshot().liveMXFGapPermit, QMD1PCMFill::Permit{});
}

TEST(QMMovieWriterSettings, FinalizedStatisticsAreReadOncePerPath) {
    EXPECT_EQ(QMMovieWriter::finalizedStatisticsForPath("/takes/never.mov"), std::nullopt);
    const QMAJAFinalizedStatistics statistics{240, 3, 480000, 2, 10.01};
    QMFinalizedStatisticsTable::record("/takes/A003.mov", statistics);
    EXPECT_EQ(QMMovieWriter::finalizedStatisticsForPath("/takes/A003.mov"), statistics);
    EXPECT_EQ(QMMovieWriter::finalizedStatisticsForPath("/takes/A003.mov"), std::nullopt);
}

TEST(QMMovieWriterSettings, RenameNeedsAnOpenHiddenAttemptTakeAndANewPath) {
    QMMovieWriter idle;
    EXPECT_FALSE(idle.renameOutputFile("/takes/B.mov"));

    QMMovieWriter writer;
    QMMovieWriterTestAccess::openAssetWriterTake(writer, makeUnstartedAssetWriter("/takes/A.mov"), nullptr,
                                                 "/takes/A.mov");
    EXPECT_FALSE(writer.renameOutputFile(""));
    EXPECT_FALSE(writer.renameOutputFile("/takes/A.mov"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(writer.renameOutputFile("/takes/B.mov"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "[QMMovieWriter] 라이브 이름변경(최종 타깃): /takes/A.mov → /takes/B.mov"),
              std::string::npos);
    EXPECT_EQ(writer.filePath(), "/takes/B.mov");

    QMMovieWriterTestAccess::edit(
        writer, [](QMMovieWriterState& state) { state.lifecyclePolicy.publicWhileWriting = true; });
    EXPECT_FALSE(writer.renameOutputFile("/takes/C.mov"));
    EXPECT_EQ(writer.filePath(), "/takes/B.mov");
}

TEST(QMMovieWriterSettings, ReleasingResourcesEndsTheTake) {
    QMMovieWriter writer;
    QMMovieWriterTestAccess::openAssetWriterTake(writer, makeUnstartedAssetWriter("/takes/A.mov"),
                                                 QMAssetWriterInput::makeVideo({}), "/takes/A.mov");
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
        state.audioTracks.resize(2);
        state.sessionStarted = true;
        state.recordResizeActive = true;
        state.v210ConvertFailures = 4;
        state.proResPassthrough = true;
    });
    writer.releaseWriterResources();
    const QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_FALSE(writer.isWriting());
    EXPECT_EQ(state.assetWriter, nullptr);
    EXPECT_EQ(state.videoInput, nullptr);
    EXPECT_TRUE(state.audioTracks.empty());
    EXPECT_FALSE(state.sessionStarted);
    EXPECT_FALSE(state.recordResizeActive);
    EXPECT_EQ(state.v210ConvertFailures, 0u);
    EXPECT_FALSE(state.proResPassthrough);
}

// A video-only take on a virtual uptime clock: the last append was at 10 s.
class QMMovieWriterStall : public testing::Test {
protected:
    void SetUp() override {
        QMMovieWriterTestAccess::openAssetWriterTake(writer, assetWriter, nullptr, "/takes/A.mov");
        QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
            state.videoFramesAppended = 120;
            state.lastVideoAppendUptimeNanos = 10 * kSecond;
        });
        writer.setVideoAxisSuspension(axis);
    }
    std::uint64_t now = 10 * kSecond;
    std::shared_ptr<QMAssetWriter> assetWriter = makeUnstartedAssetWriter("/takes/A.mov");
    std::shared_ptr<QMWriterVideoLed::VideoAxisSuspension> axis =
        std::make_shared<QMWriterVideoLed::VideoAxisSuspension>([this] { return now; });
    QMMovieWriter writer{[this] { return now; }};
};

TEST_F(QMMovieWriterStall, MoreThanFiveSecondsWithoutAnAppendIsTerminalAndLoggedOnce) {
    now = 15 * kSecond;
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    now = 15 * kSecond + 1;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(writer.videoOnlyTakeStallIsTerminal());
    EXPECT_TRUE(writer.videoOnlyTakeStallIsTerminal());
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line =
        "[QMMovieWriter] video-only take: append stall >5s with video drops continuing — "
        "승격: 종결(code 6) 레일. appended=120 파일=/takes/A.mov";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(QMMovieWriterStall, ASuspendedAxisNeverStallsAndAResumeRestartsTheWait) {
    axis->setSuspended(QMWriterVideoLed::VideoAxisSuspension::kRecordingPauseReason, true);
    now = 600 * kSecond;
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    axis->setSuspended(QMWriterVideoLed::VideoAxisSuspension::kRecordingPauseReason, false);
    now = 604 * kSecond;
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    now = 606 * kSecond;
    EXPECT_TRUE(writer.videoOnlyTakeStallIsTerminal());
}

TEST_F(QMMovieWriterStall, TakesWithAudioFailedWritersOrNoAppendsDoNotStall) {
    now = 60 * kSecond;
    const qm_test::TemporaryFolder folder;
    const auto useAssetWriter = [this](std::shared_ptr<QMAssetWriter> replacement) {
        QMMovieWriterTestAccess::edit(writer, [&](QMMovieWriterState& state) { state.assetWriter = replacement; });
    };
    auto failed = makeUnstartedAssetWriter(folder.path() / "missing" / "A.mov");
    ASSERT_FALSE(failed->startWriting());
    ASSERT_EQ(failed->status(), QMAssetWriterStatus::failed);
    useAssetWriter(failed);
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    auto cancelled = makeUnstartedAssetWriter(folder.path() / "B.mov");
    ASSERT_TRUE(cancelled->startWriting());
    cancelled->cancelWriting();
    ASSERT_EQ(cancelled->status(), QMAssetWriterStatus::cancelled);
    useAssetWriter(cancelled);
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    auto writing = makeUnstartedAssetWriter(folder.path() / "C.mov");
    ASSERT_TRUE(writing->startWriting());
    useAssetWriter(writing);
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) { state.audioTracks.resize(1); });
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
        state.audioTracks.clear();
        state.videoFramesAppended = 0;
    });
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) { state.videoFramesAppended = 1; });
    EXPECT_TRUE(writer.videoOnlyTakeStallIsTerminal());
    QMMovieWriterTestAccess::setWriting(writer, false);
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
}

TEST_F(QMMovieWriterStall, DelegatedTakesStallOnlyWithoutAudioAndSilently) {
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
        state.assetWriter.reset();
        state.audioChannelsExpected = 2;
    });
    QMMovieWriterTestAccess::setDelegates(writer, false, true);
    now = 60 * kSecond;
    EXPECT_FALSE(writer.videoOnlyTakeStallIsTerminal());
    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) { state.audioChannelsExpected = 0; });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(writer.videoOnlyTakeStallIsTerminal());
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("video-only take"), std::string::npos);
}

} // namespace
