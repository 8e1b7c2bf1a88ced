#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <gtest/gtest.h>

namespace {

QMMediaTime t(std::int64_t value, std::int32_t timescale) {
    return QMMediaTime::make(value, timescale);
}

QMFormatDescriptionRef proResDescription() {
    QMVideoFormat video;
    video.codec = kQMVideoCodecProRes422HQ;
    video.width = 64;
    video.height = 36;
    video.color = {std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                   std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                   std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt};
    return QMMakeFormatDescription(video);
}

QMFormatDescriptionRef pcmDescription() {
    QMAudioFormat audio;
    audio.channels = 2;
    audio.bitsPerChannel = 24;
    audio.channelLayout.tag = QMAudioChannelLayout::stereo;
    return QMMakeFormatDescription(audio);
}

TEST(QMFormatDescriptionTests, KindsAndSubtypes) {
    EXPECT_EQ(proResDescription()->mediaType(), QMMediaType::video);
    EXPECT_EQ(proResDescription()->mediaSubType(), kQMVideoCodecProRes422HQ);
    const QMFormatDescriptionRef pcm = pcmDescription();
    EXPECT_EQ(pcm->mediaType(), QMMediaType::audio);
    EXPECT_EQ(pcm->mediaSubType(), kQMAudioFormatLinearPCM);
    EXPECT_EQ(pcm->audio()->bytesPerFrame(), 6U);
    QMTimecodeFormat timecode;
    timecode.frameDuration = t(1001, 30000);
    timecode.frameQuanta = 30;
    timecode.flags = QMTimecodeFormat::flagDropFrame | QMTimecodeFormat::flag24HourMax;
    const QMFormatDescription description(timecode);
    EXPECT_EQ(description.mediaType(), QMMediaType::timecode);
    EXPECT_EQ(description.mediaSubType(), kQMTimecodeFormat32);
    EXPECT_EQ(description.timecode()->frameDuration, t(2002, 60000));
    EXPECT_EQ(description.video(), nullptr);
}

TEST(QMFormatDescriptionTests, ColourTagsCanBeIgnoredInComparison) {
    QMVideoFormat retagged = *proResDescription()->video();
    retagged.color.transferFunction = std::string(kQMImageBufferTransferFunction_ITU_R_2100_HLG);
    const QMFormatDescription other(retagged);
    EXPECT_NE(*proResDescription(), other);
    EXPECT_TRUE(proResDescription()->equalsIgnoringColorTags(other));
    retagged.color.fullRange = true; // the range is part of the stream, not a tag
    EXPECT_FALSE(proResDescription()->equalsIgnoringColorTags(QMFormatDescription(retagged)));
    retagged = *proResDescription()->video();
    retagged.height = 38;
    EXPECT_FALSE(proResDescription()->equalsIgnoringColorTags(QMFormatDescription(retagged)));
    EXPECT_FALSE(proResDescription()->equalsIgnoringColorTags(*pcmDescription()));
}

TEST(QMSampleBufferTests, AudioFramesShareOneTimingEntry) {
    // 1601 stereo 24-bit frames at 48 kHz starting at 1 s.
    const std::size_t frames = 1601;
    const QMFormatDescriptionRef format = pcmDescription();
    const std::size_t frameSize = format->audio()->bytesPerFrame();
    auto buffer =
        QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::vector<std::uint8_t>(frames * frameSize, 7)), format,
                                      frames, {{t(1, 48000), t(48000, 48000), {}}}, {frameSize});
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->sampleCount(), frames);
    EXPECT_EQ(buffer->presentationTimeStamp(), t(1, 1));
    EXPECT_EQ(buffer->duration(), t(1601, 48000));
    EXPECT_EQ(buffer->sampleTiming(100).presentationTimeStamp, t(48100, 48000));
    EXPECT_FALSE(buffer->decodeTimeStamp().isValid());
    EXPECT_EQ(buffer->sampleSize(1600), frameSize);
    EXPECT_EQ(buffer->sampleBytes(1600).size(), frameSize);
    EXPECT_EQ(buffer->sampleSize(1601), 0U);
    EXPECT_EQ(buffer->totalSampleSize(), frames * frameSize);
}

TEST(QMSampleBufferTests, CompressedSamplesKeepTheirOwnSizesTimingAndAttachments) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    auto buffer = QMSampleBuffer::makeWithBlock(
        QMBlockBuffer(bytes), proResDescription(), 2,
        {{t(1001, 60000), t(2002, 60000), t(1001, 60000)}, {t(1001, 60000), t(1001, 60000), t(2002, 60000)}},
        {2, 4});
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->presentationTimeStamp(), t(1001, 60000)); // the earlier of the two
    EXPECT_EQ(buffer->decodeTimeStamp(), t(1001, 60000));
    EXPECT_EQ(buffer->duration(), t(2002, 60000));
    EXPECT_EQ(buffer->sampleBytes(1)[0], 3);
    EXPECT_EQ(buffer->sampleSize(1), 4U);

    buffer->setSampleAttachments(1, {true, true, false});
    EXPECT_TRUE(buffer->sampleAttachments(1).notSync);
    EXPECT_EQ(buffer->sampleAttachments(1).dependsOnOthers, true);
    EXPECT_EQ(buffer->sampleAttachments(0), QMSampleAttachments{});
    buffer->setSampleAttachments(5, {true, true, true}); // past the end: ignored
    EXPECT_EQ(buffer->sampleAttachments(5), QMSampleAttachments{});
}

struct RefusalCase {
    std::size_t blockSize;
    std::size_t sampleCount;
    std::size_t timingEntries;
    std::vector<std::size_t> sizes;
    QMSampleBufferError error;
};

TEST(QMSampleBufferTests, RefusesInconsistentCounts) {
    const RefusalCase cases[] = {
        {6, 0, 1, {6}, QMSampleBufferError::missingData},
        {0, 2, 1, {3}, QMSampleBufferError::missingData},
        {6, 3, 2, {2}, QMSampleBufferError::timingCountMismatch},
        {6, 2, 1, {4}, QMSampleBufferError::sizeMismatch},
        {6, 2, 1, {0}, QMSampleBufferError::sizeMismatch},
        {6, 2, 1, {2, 2}, QMSampleBufferError::sizeMismatch},
        {6, 2, 1, {7, 0}, QMSampleBufferError::sizeMismatch},
        {6, 3, 1, {2, 4}, QMSampleBufferError::sizeMismatch},
        // A count that would wrap count × size.
        {6, SIZE_MAX / 2 + 2, 1, {2}, QMSampleBufferError::sizeMismatch},
    };
    for (const RefusalCase& c : cases) {
        std::vector<QMSampleTimingInfo> timing(c.timingEntries, {t(1, 24), t(0, 24), {}});
        auto buffer = QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::vector<std::uint8_t>(c.blockSize)),
                                                    proResDescription(), c.sampleCount, timing, c.sizes);
        ASSERT_FALSE(buffer) << c.blockSize << " " << c.sampleCount;
        EXPECT_EQ(buffer.error(), c.error) << c.blockSize << " " << c.sampleCount;
    }
}

TEST(QMSampleBufferTests, PicturesMustMatchTheirDescription) {
    const QMPixelBufferRef pixels = QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy);
    const QMSampleTimingInfo timing{t(1, 24), t(5, 24), {}};
    auto buffer = QMSampleBuffer::makeWithPixelBuffer(pixels, proResDescription(), timing);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->imageBuffer(), pixels);
    EXPECT_EQ(buffer->sampleCount(), 1U);
    EXPECT_TRUE(buffer->dataBuffer().empty());
    EXPECT_EQ(buffer->sampleTiming(0), timing);

    const QMPixelBufferRef other = QMPixelBuffer::create(32, 36, kQMPixelFormat2vuy);
    EXPECT_EQ(QMSampleBuffer::makeWithPixelBuffer(other, proResDescription(), timing).error(),
              QMSampleBufferError::formatMismatch);
    EXPECT_EQ(QMSampleBuffer::makeWithPixelBuffer(pixels, pcmDescription(), timing).error(),
              QMSampleBufferError::formatMismatch);
    EXPECT_EQ(QMSampleBuffer::makeWithPixelBuffer(nullptr, proResDescription(), timing).error(),
              QMSampleBufferError::missingData);
}

TEST(QMSampleBufferTests, EmptyEditsCarryTheirFlagsAndOneTimingEntry) {
    // A gap marker: no data, one entry from the last end to where media resumes.
    const QMSampleBufferAttachments flags{true, true, true};
    auto gap = QMSampleBuffer::makeEmpty(proResDescription(),
                                         {{t(50, 240000), t(1000, 240000), t(1000, 240000)}}, flags);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->sampleCount(), 0U);
    EXPECT_EQ(gap->presentationTimeStamp(), t(1000, 240000));
    EXPECT_EQ(gap->duration(), t(50, 240000));
    EXPECT_EQ(gap->bufferAttachments(), flags);
    EXPECT_EQ(gap->sampleTiming(0).duration, t(50, 240000));
    // A sparse timecode gap: no description, an invalid duration.
    auto sparse = QMSampleBuffer::makeEmpty(nullptr, {{QMMediaTime::invalidTime(), t(3, 1), t(3, 1)}},
                                            {true, false, true});
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->formatDescription(), nullptr);
    EXPECT_FALSE(sparse->duration().isValid());
    EXPECT_FALSE(QMSampleBuffer::makeEmpty(nullptr, {{}, {}}, {}));
}

TEST(QMSampleBufferTests, RetimedCopiesShareTheData) {
    auto buffer = QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::vector<std::uint8_t>{9, 8, 7}),
                                                proResDescription(), 1, {{t(1, 24), t(0, 24), {}}}, {3});
    ASSERT_TRUE(buffer);
    buffer->setSampleAttachments(0, {true, std::nullopt, false});
    const QMSampleTimingInfo moved{t(1, 24), t(10, 24), t(10, 24)};
    auto retimed = buffer->retimed({moved});
    ASSERT_TRUE(retimed);
    EXPECT_EQ(retimed->sampleTiming(0), moved);
    EXPECT_EQ(buffer->sampleTiming(0).presentationTimeStamp, t(0, 24)); // the original is unchanged
    EXPECT_EQ(retimed->dataBuffer().bytes().data(), buffer->dataBuffer().bytes().data());
    EXPECT_TRUE(retimed->sampleAttachments(0).notSync);
    EXPECT_EQ(retimed->formatDescription(), buffer->formatDescription());
    EXPECT_EQ(buffer->retimed({moved, moved}).error(), QMSampleBufferError::timingCountMismatch);
}

} // namespace
