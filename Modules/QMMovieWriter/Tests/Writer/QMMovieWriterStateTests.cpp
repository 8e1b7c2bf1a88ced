#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <gtest/gtest.h>

namespace {

TEST(QMMovieWriterState, ANewWriterIsIdleWithTheDocumentedDefaults) {
    const QMMovieWriter writer;
    EXPECT_FALSE(writer.isWriting());
    const QMMovieWriterState state = writer.stateSnapshot();
    EXPECT_EQ(state.assetWriter, nullptr);
    EXPECT_EQ(state.videoInput, nullptr);
    EXPECT_EQ(state.timecodeInput, nullptr);
    EXPECT_FALSE(state.lastVideoPTS.isValid());
    EXPECT_FALSE(state.audioAnchorSource.isValid());
    EXPECT_FALSE(state.audioAnchorWritten.isValid());
    EXPECT_FALSE(state.passthroughFrameDuration.isValid());
    EXPECT_EQ(state.sessionStartTime, QMMediaTime::zero());
    EXPECT_EQ(state.appendFailureDisposition, QMAJAVideoWriteDisposition::appendAfterProcessing);
    EXPECT_EQ(state.observedColorSpace, -1);
    EXPECT_EQ(state.expectedColorSpace, -1);
    EXPECT_EQ(state.audioSampleRate, 48000);
    EXPECT_EQ(state.frameRate, 24.0);
    EXPECT_EQ(state.preview.scale, 1.0);
    EXPECT_EQ(state.preview.metadataStrip, 0.05);
    EXPECT_EQ(state.fullGateTuning, (std::array<double, 4>{0.03, 0.03, 0.08, 0.08}));
    EXPECT_EQ(state.failureFacts.stage, 0u);
    EXPECT_EQ(state.consecutiveFailures, 0u);
    EXPECT_EQ(state.lifecyclePolicy, QMWriterFileLifecyclePolicy{});
    EXPECT_FALSE(state.growingTimecodePolicy.active());
    EXPECT_TRUE(state.audioTracks.empty());
    EXPECT_FALSE(state.writerFailed);
    EXPECT_FALSE(state.d1Drain.failed());
    EXPECT_FALSE(state.d1Drain.pending());
    EXPECT_EQ(state.d1Drain.cursor().correction(), QMMediaTime::zero());
    EXPECT_EQ(state.liveMXFGapPermit, QMD1PCMFill::Permit{});
}

TEST(QMMovieWriterState, PathHashIsFNV1a64) {
    EXPECT_EQ(QMMovieWriterPathHash(""), 0u);
    EXPECT_EQ(QMMovieWriterPathHash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(QMMovieWriterPathHash("foobar"), 0x85944171f73967e8ULL);
}

TEST(QMMovieWriterState, CodecFourCCPacksFourBytesBigEndian) {
    EXPECT_EQ(QMMovieWriterCodecFourCC("apch"), 0x61706368u);
    EXPECT_EQ(QMMovieWriterCodecFourCC("ai12"), 0x61693132u);
    EXPECT_EQ(QMMovieWriterCodecFourCC("apc"), 0u);
    EXPECT_EQ(QMMovieWriterCodecFourCC("apchx"), 0u);
    EXPECT_EQ(QMMovieWriterCodecFourCC(""), 0u);
}

TEST(QMMovieWriterState, DiagnosticInstancesRunUpward) {
    const std::uint64_t first = QMMovieWriter::nextDiagnosticInstance();
    const std::uint64_t second = QMMovieWriter::nextDiagnosticInstance();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(second, first + 1);
}

} // namespace
