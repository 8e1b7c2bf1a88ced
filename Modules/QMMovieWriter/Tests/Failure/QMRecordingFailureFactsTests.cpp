#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Failure/QMRecordingFailureFacts.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <gtest/gtest.h>
#include <string>

namespace {

QMWriterErrorRef errorChain(int depth) {
    QMWriterErrorRef error;
    for (int level = depth; level >= 1; --level) {
        error = std::make_shared<const QMWriterError>(
            QMWriterError{"Domain" + std::to_string(level), -100 - level, error});
    }
    return error;
}

class FailedAssetWriter final : public QMAssetWriter {
public:
    QMAssetWriterStatus status() const override { return QMAssetWriterStatus::failed; }
    QMWriterErrorRef error() const override { return errorChain(1); }
    void setMetadata(std::vector<QMQuickTimeMetadataItem>) override {}
};

TEST(QMRecordingFailureFacts, CauseTextIsBoundedAtAByte) {
    QMCoreRecordingFailureFacts facts{};
    QMRecordingCauseText(facts.cause, std::string(120, 'c'));
    QMRecordingCauseText(facts.detail, std::string(40, 'd'));
    EXPECT_EQ(std::string(facts.cause), std::string(95, 'c'));
    EXPECT_EQ(std::string(facts.detail), std::string(31, 'd'));
    QMRecordingCauseText(facts.cause, "short");
    EXPECT_EQ(std::string(facts.cause), "short");
    EXPECT_EQ(facts.cause[6], '\0');
}

TEST(QMRecordingFailureFacts, StageFallsBackToTheTakesStageAndOrdinalCounts) {
    QMMovieWriterState state;
    state.failureStage = QM_CORE_RECORDING_STAGE_ENCODE;
    state.codecFourCC = QMMovieWriterCodecFourCC("apch");
    state.encodeWidth = -5;
    state.encodeHeight = 1080;
    state.videoFramesAppended = 42;
    QMNoteRecordingFailure(state, true, {0, QMAJAVideoWriteDisposition::append, 0, false, nullptr, nullptr});
    const QMCoreRecordingFailureFacts& facts = state.failureFacts;
    EXPECT_EQ(facts.stage, QM_CORE_RECORDING_STAGE_ENCODE);
    EXPECT_EQ(facts.disposition, 1u);
    EXPECT_EQ(facts.failureOrdinal, 1u);
    EXPECT_EQ(facts.codecFourCC, 0x61706368u);
    EXPECT_EQ(facts.outputWidth, 0u);
    EXPECT_EQ(facts.outputHeight, 1080u);
    EXPECT_EQ(facts.videoFramesAppended, 42u);
    // No status, none stored, no error: nothing is claimed.
    EXPECT_EQ(facts.errorPresent, 0u);
    EXPECT_STREQ(facts.errorDomain, "");

    state.videoFramesAppended = 50;
    QMNoteRecordingFailure(
        state, false,
        {QM_CORE_RECORDING_STAGE_APPEND, QMAJAVideoWriteDisposition::append, 0, false, nullptr, nullptr});
    EXPECT_EQ(state.failureFacts.stage, QM_CORE_RECORDING_STAGE_APPEND);
    EXPECT_EQ(state.failureFacts.failureOrdinal, 2u);
    EXPECT_EQ(state.failureFacts.videoFramesAppended, 42u); // not writing: not refreshed
}

TEST(QMRecordingFailureFacts, PixelPathOfResizeOrV210Route) {
    struct Case {
        bool resizeActive;
        std::int32_t resizePath;
        std::int32_t v210Path;
        bool convertActive;
        std::uint32_t pixelPath;
        std::uint32_t resizeFlag;
    };
    const Case cases[] = {
        {true, 3, 2, true, 3, 1},
        {false, 3, 2, false, 2, 0},
        {false, 0, 0, true, 1, 0},
        {false, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        QMMovieWriterState state;
        state.recordResizeActive = c.resizeActive;
        state.recordResizeSelectedPath = c.resizePath;
        state.v210Path = c.v210Path;
        state.v210ConvertActive = c.convertActive;
        QMNoteRecordingFailure(state, false, {});
        EXPECT_EQ(state.failureFacts.pixelPath, c.pixelPath);
        EXPECT_EQ(state.failureFacts.resizePath, c.resizeFlag);
    }
}

TEST(QMRecordingFailureFacts, StatusThenErrorChainDecideCodeAndDomain) {
    QMMovieWriterState withStatus;
    QMNoteRecordingFailure(withStatus, false,
                           {0, QMAJAVideoWriteDisposition::unknown, -12902, true, nullptr, nullptr});
    EXPECT_EQ(withStatus.failureFacts.errorCode, -12902);
    EXPECT_EQ(withStatus.failureFacts.errorPresent, 1u);
    EXPECT_STREQ(withStatus.failureFacts.errorDomain, kQMWriterOSStatusErrorDomain);

    QMMovieWriterState stored;
    stored.failureStatus = -50;
    stored.failureHasStatus = true;
    QMNoteRecordingFailure(stored, false, {});
    EXPECT_EQ(stored.failureFacts.errorCode, -50);
    EXPECT_STREQ(stored.failureFacts.errorDomain, kQMWriterOSStatusErrorDomain);

    // Five errors deep: the fourth is the deepest read.
    QMMovieWriterState chained;
    QMNoteRecordingFailure(chained, false,
                           {0, QMAJAVideoWriteDisposition::unknown, -1, true, errorChain(5), nullptr});
    EXPECT_EQ(chained.failureFacts.errorCode, -104);
    EXPECT_STREQ(chained.failureFacts.errorDomain, "Domain4");

    // No error given: the take's stored error, else the asset writer's.
    QMMovieWriterState storedError;
    storedError.failureError = errorChain(2);
    storedError.assetWriter = std::make_shared<FailedAssetWriter>();
    QMNoteRecordingFailure(storedError, false, {});
    EXPECT_EQ(storedError.failureFacts.errorCode, -102);
    QMMovieWriterState writerError;
    writerError.assetWriter = std::make_shared<FailedAssetWriter>();
    QMNoteRecordingFailure(writerError, false, {});
    EXPECT_EQ(writerError.failureFacts.errorCode, -101);
    EXPECT_STREQ(writerError.failureFacts.errorDomain, "Domain1");
}

TEST(QMRecordingFailureFacts, FailingBufferGivesFormatSizeAndObservedTags) {
    const QMPixelBufferRef buffer = QMPixelBuffer::create(1280, 720, kQMPixelFormatV210);
    buffer->setAttachment(kQMImageBufferColorPrimariesKey,
                          std::string(kQMImageBufferColorPrimaries_ITU_R_2020),
                          QMAttachmentMode::shouldPropagate);
    buffer->setAttachment(kQMImageBufferTransferFunctionKey, std::int64_t{3},
                          QMAttachmentMode::shouldPropagate);
    QMMovieWriterState state;
    QMNoteRecordingFailure(state, false,
                           {0, QMAJAVideoWriteDisposition::append, 0, false, nullptr, buffer.get()});
    EXPECT_EQ(state.failureFacts.signalSource, 1u);
    EXPECT_EQ(state.failureFacts.pixelFormat, kQMPixelFormatV210);
    EXPECT_EQ(state.failureFacts.sourceWidth, 1280u);
    EXPECT_EQ(state.failureFacts.sourceHeight, 720u);
    EXPECT_STREQ(state.failureFacts.observedPrimaries, "ITU_R_2020");
    EXPECT_STREQ(state.failureFacts.observedTransfer, ""); // not text
    EXPECT_STREQ(state.failureFacts.observedMatrix, "");
}

TEST(QMRecordingFailureFacts, LineCarriesFactsCauseAndSystemFacts) {
    QMMovieWriterState state;
    state.codecFourCC = QMMovieWriterCodecFourCC("apch");
    QMNoteRecordingFailure(
        state, false,
        {QM_CORE_RECORDING_STAGE_ENCODE, QMAJAVideoWriteDisposition::append, -12902, true, nullptr, nullptr});
    const std::string line = QMRecordingFailureLineOfFacts(state.failureFacts, std::string(120, 'x'), "usb");
    EXPECT_TRUE(
        line.starts_with("[QM_RECORDING_CAUSE] disposition=encode path=unknown domain=NSOSStatusErrorDomain"))
        << line;
    EXPECT_NE(line.find("code=-12902 streak=1"), std::string::npos) << line;
    EXPECT_NE(line.find("codec=61706368"), std::string::npos) << line;
    EXPECT_NE(line.find("connection=usb"), std::string::npos) << line;
    // The system facts fill in: the operating system is never unknown here; no codec plug-ins.
    EXPECT_EQ(line.find("macOS=unknown"), std::string::npos) << line;
    EXPECT_NE(line.find("PVF=unknown"), std::string::npos) << line;
    EXPECT_EQ(QMMovieWriter::recordingFailureLine(state.failureFacts, "", ""),
              QMRecordingFailureLineOfFacts(state.failureFacts, "", ""));
}

TEST(QMRecordingFailureFacts, FinishingReporterKeepsATakeFailureAtFinalize) {
    QMMovieWriterState state;
    QMNoteRecordingFailure(
        state, false,
        {QM_CORE_RECORDING_STAGE_APPEND, QMAJAVideoWriteDisposition::append, -1, true, nullptr, nullptr});
    int observed = 0;
    QMCoreRecordingFailureFacts lastObserved{};
    QMRecordingFinishFailureReporter reporter(state.failureFacts,
                                              [&](const QMCoreRecordingFailureFacts& facts) {
                                                  ++observed;
                                                  lastObserved = facts;
                                              });

    reporter(QM_CORE_RECORDING_STAGE_FINALIZE, nullptr);
    EXPECT_EQ(reporter.sharedFacts()->stage, QM_CORE_RECORDING_STAGE_APPEND);
    EXPECT_EQ(reporter.sharedFacts()->failureOrdinal, 1u);
    EXPECT_EQ(reporter.sharedFacts()->errorCode, -1);

    reporter(QM_CORE_RECORDING_STAGE_PUBLISH, errorChain(1));
    EXPECT_EQ(reporter.sharedFacts()->stage, QM_CORE_RECORDING_STAGE_PUBLISH);
    EXPECT_EQ(reporter.sharedFacts()->failureOrdinal, 2u);
    EXPECT_EQ(reporter.sharedFacts()->errorCode, -101);
    EXPECT_STREQ(reporter.sharedFacts()->errorDomain, "Domain1");
    EXPECT_EQ(observed, 2);
    EXPECT_EQ(lastObserved.stage, QM_CORE_RECORDING_STAGE_PUBLISH);

    QMRecordingFinishFailureReporter clean(QMCoreRecordingFailureFacts{}, nullptr);
    clean(QM_CORE_RECORDING_STAGE_FINALIZE, nullptr);
    EXPECT_EQ(clean.sharedFacts()->stage, QM_CORE_RECORDING_STAGE_FINALIZE);
    EXPECT_EQ(clean.sharedFacts()->failureOrdinal, 1u);
    EXPECT_EQ(clean.sharedFacts()->errorPresent, 0u);
}

} // namespace
