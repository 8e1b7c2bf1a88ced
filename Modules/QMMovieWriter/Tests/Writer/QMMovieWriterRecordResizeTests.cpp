#include "QMMovieWriterTestAccess.h"
#include "QMMovieWriterTestSupport.h"

#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <gtest/gtest.h>

namespace {

TEST(QMMovieWriterRecordResize, FramesAreScaledIntoTheRecordRaster) {
    QMMovieWriter writer;
    writer.deriveEncodeGeometry(2560, 1440, kQMPixelFormat2vuy, 1080);
    ASSERT_TRUE(writer.stateSnapshot().recordResizeActive);
    ASSERT_TRUE(QMMovieWriterTestAccess::recordResizeTransfer(writer).configure(
        2560, 1440, 1920, 1080, "apch", rec709Tags(), QMMediaTime::make(1001, 60000)));

    const QMPixelBufferRef resized = QMMovieWriterTestAccess::applyRecordResize(
        writer, QMPixelBuffer::create(2560, 1440, kQMPixelFormat2vuy));
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->width(), 1920);
    EXPECT_EQ(resized->height(), 1080);
    EXPECT_EQ(resized->pixelFormat(), kQMPixelFormat2vuy);
    EXPECT_TRUE(QMMovieWriterTestAccess::hasResizeResources(writer));
    EXPECT_EQ(writer.stateSnapshot().resizeFailures, 0u);
    EXPECT_EQ(writer.stateSnapshot().recordResizeSelectedPath, 1);

    // A failing frame counts in the streak and says why.
    testing::internal::CaptureStderr();
    EXPECT_EQ(QMMovieWriterTestAccess::applyRecordResize(
                  writer, QMPixelBuffer::create(2558, 1440, kQMPixelFormat2vuy)),
              nullptr);
    EXPECT_EQ(QMMovieWriterTestAccess::applyRecordResize(
                  writer, QMPixelBuffer::create(2558, 1440, kQMPixelFormat2vuy)),
              nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[QMMovieWriter] disposition=resize status=-6661 streak=2; no validated resize route"),
              std::string::npos);
    EXPECT_EQ(writer.stateSnapshot().resizeFailures, 2u);

    // Releasing the take's resources lets go of the session, the pool and what the transfer learnt.
    writer.releaseWriterResources();
    EXPECT_FALSE(QMMovieWriterTestAccess::hasResizeResources(writer));
    EXPECT_EQ(QMMovieWriterTestAccess::recordResizeTransfer(writer).selectedPath(), 0u);
    EXPECT_EQ(writer.stateSnapshot().recordResizeSelectedPath, 0);
}

TEST(QMMovieWriterRecordResize, WithoutAResizeNothingIsScaled) {
    QMMovieWriter writer;
    writer.deriveEncodeGeometry(1920, 1080, kQMPixelFormat2vuy, 0);
    EXPECT_TRUE(QMMovieWriterTestAccess::prepareRecordResizeResources(writer, kQMPixelFormat2vuy));
    EXPECT_FALSE(QMMovieWriterTestAccess::hasResizeResources(writer));
    EXPECT_EQ(QMMovieWriterTestAccess::applyRecordResize(
                  writer, QMPixelBuffer::create(1920, 1080, kQMPixelFormat2vuy)),
              nullptr);
    EXPECT_EQ(writer.stateSnapshot().resizeFailures, 1u);
}

TEST(QMMovieWriterRecordResize, AWideResizeRecordsInto16BitFrames) {
    QMMovieWriter writer;
    writer.deriveEncodeGeometry(3840, 2160, kQMPixelFormatV210, 1080);
    ASSERT_TRUE(writer.stateSnapshot().recordResizeWide);
    ASSERT_TRUE(QMMovieWriterTestAccess::prepareRecordResizeResources(writer, kQMPixelFormatV210));
    EXPECT_TRUE(QMMovieWriterTestAccess::hasResizeResources(writer));
    // The direct route alone reaches 'v216' when the GPU is missing.
    ASSERT_TRUE(QMMovieWriterTestAccess::recordResizeTransfer(writer).configure(
        3840, 2160, 1920, 1080, "apch", rec709Tags(), QMMediaTime::make(1001, 60000)));
    const QMPixelBufferRef resized = QMMovieWriterTestAccess::applyRecordResize(
        writer, QMWriterRecordResizeTransfer::copySynthetic(3840, 2160, kQMPixelFormatV210));
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->pixelFormat(), kQMPixelFormatV216);
    EXPECT_EQ(resized->width(), 1920);
}

} // namespace
