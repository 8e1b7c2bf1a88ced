#include "QMMovieReadBack.h"
#include "QMMovieTestTakes.h"

#include <QMCodec/Compression/QMPCMEncoder.h>
#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using namespace qm_movie_test;
using Kind = QMMovieFileError::Kind;
using KeySpace = QMMovieMetadataItem::KeySpace;

QMMovieTrackSettings settingsOf(QMFormatDescriptionRef format, QMMediaTime frameDuration = {}) {
    QMMovieTrackSettings settings;
    settings.format = std::move(format);
    settings.frameDuration = frameDuration;
    return settings;
}

QMMovieFileWriterOptions optionsWithInterval(QMMediaTime interval) {
    QMMovieFileWriterOptions options;
    options.fragmentInterval = interval;
    return options;
}

std::unique_ptr<QMMovieFileWriter> makeWriter(const std::filesystem::path& path,
                                              QMMovieFileWriterOptions options = {}) {
    auto writer = QMMovieFileWriter::create(path, std::move(options));
    EXPECT_TRUE(writer) << writer.error().message;
    return writer ? std::move(writer).value() : nullptr;
}

QMMovieTrackID addTrack(QMMovieFileWriter& writer, QMMovieTrackSettings settings) {
    auto track = writer.addTrack(std::move(settings));
    EXPECT_TRUE(track) << track.error().message;
    return track ? *track : 0;
}

void appendAll(QMMovieFileWriter& writer, QMMovieTrackID track, const std::vector<QMSampleBuffer>& samples) {
    for (const auto& sample : samples) {
        auto appended = writer.append(track, sample);
        ASSERT_TRUE(appended) << appended.error().message;
    }
}

QMMovieMetadataItem item(KeySpace space, std::string key, QMMovieMetadataValue value,
                         std::string language = {}, std::string country = {}) {
    return QMMovieMetadataItem{space, std::move(key), std::move(value), std::move(language),
                               std::move(country)};
}

// The data box of the `index`th item of a metadata box: type, country, language and value.
struct StoredValue {
    std::uint32_t type = 0;
    std::uint16_t country = 0;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> bytes;
};
std::optional<StoredValue> storedValue(const std::vector<std::uint8_t>& file, const Box& meta,
                                       const std::string& key) {
    const auto keys = findBox(file, meta, "keys");
    const auto list = findBox(file, meta, "ilst");
    if (!keys || !list) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    std::uint32_t index = 1;
    for (const Box& entry : boxesIn(file, keys->payloadStart + 8, keys->end)) {
        if (std::string(file.begin() + static_cast<std::ptrdiff_t>(entry.payloadStart),
                        file.begin() + static_cast<std::ptrdiff_t>(entry.end)) == key) {
            number = index;
        }
        ++index;
    }
    for (const Box& value : boxesIn(file, list->payloadStart, list->end)) {
        if (value.type != number) {
            continue;
        }
        const auto data = findBox(file, value, "data");
        if (!data) {
            return std::nullopt;
        }
        return StoredValue{
            bigEndian32(file, data->payloadStart), bigEndian16(file, data->payloadStart + 4),
            bigEndian16(file, data->payloadStart + 6),
            std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(data->payloadStart + 8),
                                      file.begin() + static_cast<std::ptrdiff_t>(data->end))};
    }
    return std::nullopt;
}

// A ProRes take with PCM audio, a timecode track, chapters and metadata, read back whole.
TEST(QMMovieFileWriterTests, ProResTakeWithAudioTimecodeChaptersAndMetadataReadsBack) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    const EncodedVideo video = encodeVideo(QMCompressionCodec::proRes422HQ, 8);
    ASSERT_EQ(video.samples.size(), 8U);

    auto options = optionsWithInterval(t(1, 10));
    options.metadata = {
        item(KeySpace::quickTimeMetadata, "studio.mirelvast.mediaID",
             QMMovieMetadataValue::utf8("0f8fad5b-d9cb-469f-a165-70867728950e")),
        item(KeySpace::quickTimeMetadata, "com.apple.proapps.isGood",
             QMMovieMetadataValue::unsignedInteger(1, 1)),
        item(KeySpace::quickTimeUserData, "©day", QMMovieMetadataValue::utf8("2026-12-18T05:00:00Z")),
        item(KeySpace::quickTimeUserData, "©too", QMMovieMetadataValue::utf8("Mirelvast test")),
    };
    auto writer = makeWriter(path, options);
    ASSERT_TRUE(writer);
    QMMovieTrackSettings videoSettings = settingsOf(video.format, kFrameDuration);
    videoSettings.metadata = {item(KeySpace::quickTimeMetadata, "com.apple.quicktime.camera.lens_model",
                                   QMMovieMetadataValue::utf8("Prime 35"), "eng", "US")};
    videoSettings.pixelAspectRatio = QMPixelAspectRatio{1, 1};
    const QMMovieTrackID videoTrack = addTrack(*writer, videoSettings);
    const auto audioFormat = pcmFormat(2, {QMAudioChannelLayout::stereo, {}});
    QMMovieTrackSettings audioSettings = settingsOf(audioFormat);
    audioSettings.language = "eng";
    audioSettings.extendedLanguage = "en-US";
    audioSettings.name = "Boom";
    const QMMovieTrackID audioTrack = addTrack(*writer, audioSettings);
    const auto tcFormat = timecodeFormat();
    const QMMovieTrackID timecodeTrack = addTrack(*writer, settingsOf(tcFormat, kFrameDuration));
    auto chapterTrack = writer->addChapterTrack("eng");
    ASSERT_TRUE(chapterTrack);
    ASSERT_TRUE(writer->associate(videoTrack, timecodeTrack, QMMovieTrackAssociation::timecode));
    ASSERT_TRUE(writer->associate(videoTrack, *chapterTrack, QMMovieTrackAssociation::chapterList));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));

    // 01:00:00:00 at 30 frames a second, lasting the take.
    ASSERT_TRUE(
        writer->append(timecodeTrack, timecodeSample(tcFormat, 108000, QMMediaTime::zero(),
                                                     QMMediaTimeMultiplyByRatio(kFrameDuration, 8, 1))));
    for (int index = 0; index < 8; ++index) {
        ASSERT_TRUE(writer->append(videoTrack, video.samples[static_cast<std::size_t>(index)]));
        ASSERT_TRUE(writer->append(audioTrack, pcmBuffer(audioFormat, index * 1000, 1000)));
    }
    ASSERT_TRUE(writer->addChapter({t(3003, 30000), "Scene 2"}));
    ASSERT_TRUE(writer->addChapter({QMMediaTime::zero(), "Scene 1"}));
    auto summary = writer->finish();
    ASSERT_TRUE(summary) << summary.error().message;
    EXPECT_GT(summary->fragmentCount, 1U);
    EXPECT_EQ(summary->samplesPerTrack, (std::vector<std::uint64_t>{8, 8000, 1, 2}));

    const auto movie = readMovie(path);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->codec, AV_CODEC_ID_PRORES);
    EXPECT_EQ(picture->codecTag, fourCC("apch"));
    EXPECT_EQ(picture->profile, FF_PROFILE_PRORES_HQ);
    ASSERT_EQ(picture->packets.size(), 8U);
    for (std::size_t index = 0; index < 8; ++index) {
        EXPECT_EQ(av_rescale_q(picture->packets[index].pts, picture->timeBase, {1, 30000}),
                  static_cast<std::int64_t>(index * 1001));
        EXPECT_EQ(av_rescale_q(picture->packets[index].duration, picture->timeBase, {1, 30000}), 1001);
    }
    EXPECT_EQ(decodedFrameCount(*picture), 8);
    EXPECT_EQ(picture->primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(picture->transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(picture->matrix, AVCOL_SPC_BT709);
    EXPECT_EQ(picture->fieldOrder, AV_FIELD_PROGRESSIVE);
    EXPECT_EQ(picture->metadata.count("timecode") ? picture->metadata.at("timecode") : "", "01:00:00:00");

    const Stream* sound = movie->firstOf(AVMEDIA_TYPE_AUDIO);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->codec, AV_CODEC_ID_PCM_S24LE);
    EXPECT_EQ(sound->sampleRate, 48000);
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    EXPECT_EQ(av_channel_layout_compare(&sound->layout, &stereo), 0);
    std::size_t audioBytes = 0;
    for (const auto& packet : sound->packets) {
        audioBytes += packet.data.size();
    }
    EXPECT_EQ(audioBytes, 8000U * 6);
    EXPECT_EQ(sound->metadata.count("language") ? sound->metadata.at("language") : "", "eng");
    EXPECT_EQ(sound->metadata.count("handler_name") ? sound->metadata.at("handler_name") : "", "Boom");

    ASSERT_EQ(movie->chapters.size(), 2U);
    EXPECT_EQ(movie->chapters[0].title, "Scene 1");
    EXPECT_DOUBLE_EQ(movie->chapters[0].start, 0);
    EXPECT_EQ(movie->chapters[1].title, "Scene 2");
    EXPECT_NEAR(movie->chapters[1].start, 0.1001, 1e-4);

    const auto value = [&](const char* key) {
        return movie->metadata.count(key) ? movie->metadata.at(key) : std::string("(missing)");
    };
    EXPECT_EQ(value("studio.mirelvast.mediaID"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(value("com.apple.proapps.isGood"), "1");
    EXPECT_EQ(value("date"), "2026-12-18T05:00:00Z");
    EXPECT_EQ(value("encoder"), "Mirelvast test");

    // What the demuxer flattens: value types, locales and the extended language tag.
    const auto file = readFile(path);
    expectCompleteMovieLayout(file, 8);
    const Box movieBox = topLevelBoxes(file).back();
    const auto movieMeta = findBox(file, movieBox, "meta");
    ASSERT_TRUE(movieMeta);
    const auto isGood = storedValue(file, *movieMeta, "com.apple.proapps.isGood");
    ASSERT_TRUE(isGood);
    EXPECT_EQ(isGood->type, 22U);
    EXPECT_EQ(isGood->bytes, std::vector<std::uint8_t>{1});
    const auto mediaID = storedValue(file, *movieMeta, "studio.mirelvast.mediaID");
    ASSERT_TRUE(mediaID);
    EXPECT_EQ(mediaID->type, 1U);
    const auto lens = findBox(file, movieBox, "trak/meta", 0);
    ASSERT_TRUE(lens);
    const auto lensModel = storedValue(file, *lens, "com.apple.quicktime.camera.lens_model");
    ASSERT_TRUE(lensModel);
    EXPECT_EQ(lensModel->language, QMPackedLanguageCode("eng"));
    EXPECT_EQ(lensModel->country, ('U' << 8) | 'S');
    EXPECT_EQ(std::string(lensModel->bytes.begin(), lensModel->bytes.end()), "Prime 35");
    const auto extended = findBox(file, movieBox, "trak/mdia/elng", 1);
    ASSERT_TRUE(extended);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + extended->payloadStart + 4)), "en-US");
    const auto timecodeRef = findBox(file, movieBox, "trak/tref/tmcd", 0);
    ASSERT_TRUE(timecodeRef);
    EXPECT_EQ(bigEndian32(file, timecodeRef->payloadStart), timecodeTrack);
}

struct LongGOPCase {
    const char* name;
    QMCompressionCodec codec;
    const char* tag;
    AVCodecID codecID;
    int profile;
};

class QMMovieFileWriterCodecTests : public testing::TestWithParam<LongGOPCase> {};

TEST_P(QMMovieFileWriterCodecTests, WritesTheCodecsDescriptionAndEveryFrameDecodes) {
    const LongGOPCase& param = GetParam();
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    constexpr int kFrames = 12;
    const EncodedVideo video = encodeVideo(param.codec, kFrames, 256, 144, 5);
    ASSERT_EQ(video.samples.size(), static_cast<std::size_t>(kFrames));
    auto writer = makeWriter(path, optionsWithInterval(t(1, 5)));
    ASSERT_TRUE(writer);
    const QMMovieTrackID track = addTrack(*writer, settingsOf(video.format, kFrameDuration));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    appendAll(*writer, track, video.samples);
    auto summary = writer->finish();
    ASSERT_TRUE(summary) << summary.error().message;

    const auto movie = readMovie(path);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->codecTag, fourCC(param.tag));
    EXPECT_EQ(picture->codec, param.codecID);
    if (param.profile != FF_PROFILE_UNKNOWN) {
        EXPECT_EQ(picture->profile, param.profile);
    }
    ASSERT_EQ(picture->packets.size(), static_cast<std::size_t>(kFrames));
    for (std::size_t index = 0; index < picture->packets.size(); ++index) {
        const bool key = !video.samples[index].sampleAttachments(0).notSync;
        EXPECT_EQ(picture->packets[index].key, key) << "frame " << index;
    }
    EXPECT_EQ(decodedFrameCount(*picture), kFrames);
    expectCompleteMovieLayout(readFile(path), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Codecs, QMMovieFileWriterCodecTests,
                         testing::Values(LongGOPCase{"H264", QMCompressionCodec::h264, "avc1",
                                                     AV_CODEC_ID_H264, FF_PROFILE_H264_HIGH},
                                         LongGOPCase{"HEVC", QMCompressionCodec::hevc, "hvc1",
                                                     AV_CODEC_ID_HEVC, FF_PROFILE_HEVC_MAIN},
                                         LongGOPCase{"DNxHR", QMCompressionCodec::dnxhr, "AVdh",
                                                     AV_CODEC_ID_DNXHD, FF_PROFILE_UNKNOWN},
                                         LongGOPCase{"ProRes4444", QMCompressionCodec::proRes4444, "ap4h",
                                                     AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_4444}),
                         [](const testing::TestParamInfo<LongGOPCase>& tested) { return tested.param.name; });

TEST(QMMovieFileWriterTests, ALaterAudioStartIsAnEmptyEditAndDiscreteChannelsKeepTheirCount) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    const auto frameFormat = syntheticProResFormat();
    const auto audioFormat = pcmFormat(4, {QMAudioChannelLayout::discreteInOrder(4), {}});
    auto writer = makeWriter(path);
    ASSERT_TRUE(writer);
    const QMMovieTrackID videoTrack = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    const QMMovieTrackID audioTrack = addTrack(*writer, settingsOf(audioFormat));
    // The session starts at a source time of one hour.
    const QMMediaTime sessionStart = t(3600, 1);
    ASSERT_TRUE(writer->start(sessionStart));
    for (int index = 0; index < 30; ++index) {
        auto frame = syntheticFrame(frameFormat, index);
        auto shifted = frame.retimed(
            {{kFrameDuration,
              QMMediaTimeAdd(sessionStart, QMMediaTimeMultiplyByRatio(kFrameDuration, index, 1)),
              QMMediaTime::invalidTime()}});
        ASSERT_TRUE(writer->append(videoTrack, *shifted));
    }
    // Audio from half a second in, then a gap of 0.1 s.
    auto first = pcmBuffer(audioFormat, 0, 9600).retimed({{t(1, 48000), t(3600 * 48000 + 24000, 48000), {}}});
    auto second =
        pcmBuffer(audioFormat, 9600, 4800).retimed({{t(1, 48000), t(3600 * 48000 + 38400, 48000), {}}});
    ASSERT_TRUE(writer->append(audioTrack, *first));
    ASSERT_TRUE(writer->append(audioTrack, *second));
    ASSERT_TRUE(writer->finish());

    const auto file = readFile(path);
    expectCompleteMovieLayout(file, 30);
    const auto edits = findBox(file, topLevelBoxes(file).back(), "trak/edts/elst", 1);
    ASSERT_TRUE(edits);
    // Empty edit, media, empty edit for the gap, media.
    ASSERT_EQ(bigEndian32(file, edits->payloadStart + 4), 4U);
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 8), 15000U); // 0.5 s at 30000
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 12), 0xFFFFFFFFU);
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 20 + 4), 0U); // first media edit from media time 0
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 32 + 4), 0xFFFFFFFFU);
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 44 + 4), 9600U);

    const auto movie = readMovie(path);
    ASSERT_TRUE(movie);
    const Stream* sound = movie->firstOf(AVMEDIA_TYPE_AUDIO);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels, 4);
    EXPECT_NEAR(static_cast<double>(sound->startTime) * av_q2d(sound->timeBase), 0.5, 0.001);
    const auto layout = findBox(file, topLevelBoxes(file).back(), "trak/mdia/minf/stbl/stsd/lpcm/chan", 1);
    ASSERT_TRUE(layout);
    EXPECT_EQ(bigEndian32(file, layout->payloadStart + 4), QMAudioChannelLayout::discreteInOrder(4));
}

TEST(QMMovieFileWriterTests, TheRecordingReadsAsAFragmentedMovieBeforeTheFinish) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    const auto frameFormat = syntheticProResFormat();
    std::vector<QMMovieFragmentReport> reports;
    auto options = optionsWithInterval(t(1, 5));
    options.fragmentWritten = [&](const QMMovieFragmentReport& report) { reports.push_back(report); };
    auto writer = makeWriter(path, options);
    ASSERT_TRUE(writer);
    const QMMovieTrackID track = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    for (int index = 0; index < 20; ++index) {
        ASSERT_TRUE(writer->append(track, syntheticFrame(frameFormat, index)));
    }
    ASSERT_TRUE(writer->flushFragment());
    ASSERT_EQ(reports.size(), 4U); // 0.2 s fragments of six frames, then the rest
    EXPECT_EQ(reports.back().samplesPerTrack, std::vector<std::uint64_t>{20});
    EXPECT_EQ(writer->completedFragmentCount(), 4U);

    const auto file = readFile(path);
    const auto boxes = topLevelBoxes(file);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().end, file.size());
    EXPECT_EQ(boxes[1].type, fourCC("moov"));
    EXPECT_EQ(
        std::count_if(boxes.begin(), boxes.end(), [](const Box& box) { return box.type == fourCC("moof"); }),
        4);

    const auto movie = readMovie(path);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->packets.size(), 20U);
    for (std::size_t index = 0; index < 20; ++index) {
        EXPECT_TRUE(isSyntheticFrame(picture->packets[index].data, static_cast<int>(index))) << index;
        EXPECT_EQ(av_rescale_q(picture->packets[index].pts, picture->timeBase, {1, 30000}),
                  static_cast<std::int64_t>(index * 1001));
    }
}

TEST(QMMovieFileWriterTests, RefusesWhatItCannotWrite) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto frameFormat = syntheticProResFormat();

    auto missingFolder = QMMovieFileWriter::create(folder / "gone" / "take.mov", {});
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.error().kind, Kind::locationMissing);
    EXPECT_EQ(missingFolder.error().systemError, ENOENT);

    auto writer = makeWriter(folder / "take.mov");
    ASSERT_TRUE(writer);
    auto existing = QMMovieFileWriter::create(folder / "take.mov", {});
    ASSERT_FALSE(existing);
    EXPECT_EQ(existing.error().kind, Kind::fileExists);

    EXPECT_EQ(writer->addTrack(QMMovieTrackSettings{}).error().kind, Kind::invalidRequest);
    QMAudioFormat compressed;
    compressed.formatID = QMFourCC('a', 'a', 'c', ' ');
    EXPECT_EQ(writer->addTrack(settingsOf(QMMakeFormatDescription(compressed))).error().kind,
              Kind::invalidRequest);
    QMVideoFormat h264;
    h264.codec = kQMVideoCodecH264;
    h264.width = 64;
    h264.height = 32;
    EXPECT_EQ(writer->addTrack(settingsOf(QMMakeFormatDescription(h264))).error().kind, Kind::invalidRequest)
        << "H.264 without parameter sets";
    QMMovieTrackSettings badKey = settingsOf(frameFormat);
    badKey.metadata = {item(KeySpace::quickTimeUserData, "toolong", QMMovieMetadataValue::utf8("x"))};
    EXPECT_EQ(writer->addTrack(badKey).error().kind, Kind::invalidRequest);

    const QMMovieTrackID track = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    EXPECT_EQ(writer->append(track, syntheticFrame(frameFormat, 0)).error().kind, Kind::notWriting);
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    EXPECT_EQ(writer->addTrack(settingsOf(frameFormat)).error().kind, Kind::invalidRequest);
    EXPECT_EQ(writer->append(track + 5, syntheticFrame(frameFormat, 0)).error().kind, Kind::invalidRequest);
    QMVideoFormat other = *frameFormat->video();
    other.width = 128;
    EXPECT_EQ(writer->append(track, syntheticFrame(QMMakeFormatDescription(other), 0)).error().kind,
              Kind::invalidRequest);
    auto pictures = QMSampleBuffer::makeWithPixelBuffer(
        QMPixelBuffer::create(64, 32, kQMPixelFormat2vuy), frameFormat,
        {kFrameDuration, QMMediaTime::zero(), QMMediaTime::invalidTime()});
    ASSERT_TRUE(pictures);
    EXPECT_EQ(writer->append(track, *pictures).error().kind, Kind::invalidRequest);
    ASSERT_TRUE(writer->append(track, syntheticFrame(frameFormat, 4)));
    EXPECT_EQ(writer->append(track, syntheticFrame(frameFormat, 2)).error().kind, Kind::invalidRequest)
        << "a sample before the previous one";
    EXPECT_EQ(writer->addChapter({QMMediaTime::zero(), "no chapter track"}).error().kind,
              Kind::invalidRequest);
    ASSERT_TRUE(writer->finish());
    EXPECT_EQ(writer->append(track, syntheticFrame(frameFormat, 5)).error().kind, Kind::notWriting);
}

TEST(QMMovieFileWriterTests, AFileRemovedWhileWritingFailsAtTheNextFragment) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto takeFolder = folder / "card";
    std::filesystem::create_directory(takeFolder);
    const auto frameFormat = syntheticProResFormat();
    auto writer = makeWriter(takeFolder / "take.mov", optionsWithInterval(t(1, 10)));
    ASSERT_TRUE(writer);
    const QMMovieTrackID track = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    ASSERT_TRUE(writer->append(track, syntheticFrame(frameFormat, 0)));
    std::filesystem::remove_all(takeFolder);
    QMExpected<void, QMMovieFileError> appended;
    for (int index = 1; index < 10 && appended; ++index) {
        appended = writer->append(track, syntheticFrame(frameFormat, index));
    }
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().kind, Kind::locationMissing);
    ASSERT_TRUE(writer->failure());
    const auto finished = writer->finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().kind, Kind::notWriting);
}

} // namespace

namespace {

TEST(QMMovieFileWriterTests, InterlacedAnamorphicFullRangePicturesKeepTheirDescription) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    QMVideoFormat video = *syntheticProResFormat()->video();
    video.fields = {2, QMVideoFieldInfo::Detail::temporalTopFirst};
    video.color = {std::string(kQMImageBufferColorPrimaries_ITU_R_2020),
                   std::string(kQMImageBufferTransferFunction_ITU_R_2100_HLG),
                   std::string(kQMImageBufferYCbCrMatrix_ITU_R_2020), "", true};
    const auto format = QMMakeFormatDescription(video);
    auto writer = makeWriter(path);
    ASSERT_TRUE(writer);
    QMMovieTrackSettings settings = settingsOf(format, kFrameDuration);
    settings.pixelAspectRatio = QMPixelAspectRatio{4, 3};
    settings.cleanAperture = QMCleanAperture{60, 1, 30, 1, -2, 1, 1, 2};
    const QMMovieTrackID track = addTrack(*writer, settings);
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    for (int index = 0; index < 3; ++index) {
        QMSampleBuffer frame = syntheticFrame(syntheticProResFormat(), index);
        auto tagged = QMSampleBuffer::makeWithBlock(
            frame.dataBuffer(), format, 1, {frame.timingEntries().begin(), frame.timingEntries().end()},
            {frame.totalSampleSize()});
        ASSERT_TRUE(writer->append(track, *tagged));
    }
    ASSERT_TRUE(writer->finish());

    const auto movie = readMovie(path, false);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->fieldOrder, AV_FIELD_TT);
    EXPECT_EQ(av_cmp_q(picture->sampleAspectRatio, AVRational{4, 3}), 0);
    EXPECT_EQ(picture->primaries, AVCOL_PRI_BT2020);
    EXPECT_EQ(picture->transfer, AVCOL_TRC_ARIB_STD_B67);
    EXPECT_EQ(picture->matrix, AVCOL_SPC_BT2020_NCL);
    EXPECT_EQ(picture->range, AVCOL_RANGE_JPEG);

    const auto file = readFile(path);
    const Box movieBox = topLevelBoxes(file).back();
    const auto colour = findBox(file, movieBox, "trak/mdia/minf/stbl/stsd/apch/colr");
    ASSERT_TRUE(colour);
    EXPECT_EQ(bigEndian32(file, colour->payloadStart), fourCC("nclx"));
    const auto aperture = findBox(file, movieBox, "trak/mdia/minf/stbl/stsd/apch/clap");
    ASSERT_TRUE(aperture);
    EXPECT_EQ(bigEndian32(file, aperture->payloadStart), 60U);
    EXPECT_EQ(bigEndian32(file, aperture->payloadStart + 8), 30U);
    EXPECT_EQ(static_cast<std::int32_t>(bigEndian32(file, aperture->payloadStart + 16)), -2);
    EXPECT_EQ(bigEndian32(file, aperture->payloadStart + 28), 2U);
    // The track's display width follows the pixel aspect ratio.
    const auto header = findBox(file, movieBox, "trak/tkhd");
    ASSERT_TRUE(header);
    EXPECT_EQ(bigEndian32(file, header->end - 8), (64U * 4 / 3) << 16);
}

} // namespace

namespace {

TEST(QMMovieFileWriterTests, ChaptersKeepTheirTimesAndOnlyThoseInsideTheMovieAreWritten) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    const auto frameFormat = syntheticProResFormat();
    auto writer = makeWriter(path);
    ASSERT_TRUE(writer);
    const QMMovieTrackID track = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    auto chapters = writer->addChapterTrack();
    ASSERT_TRUE(chapters);
    ASSERT_TRUE(writer->associate(track, *chapters, QMMovieTrackAssociation::chapterList));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    for (int index = 0; index < 30; ++index) {
        ASSERT_TRUE(writer->append(track, syntheticFrame(frameFormat, index)));
    }
    // The movie lasts 1.001 s: a chapter from 0.25 s, one replaced at 0.5 s, one past the end.
    ASSERT_TRUE(writer->addChapter({t(1, 4), "Slate"}));
    ASSERT_TRUE(writer->addChapter({t(1, 2), "first name"}));
    ASSERT_TRUE(writer->addChapter({t(1, 2), "Take"}));
    ASSERT_TRUE(writer->addChapter({t(2, 1), "after the end"}));
    EXPECT_EQ(writer->addChapter({t(-1, 1), "before the start"}).error().kind, Kind::invalidRequest);
    auto summary = writer->finish();
    ASSERT_TRUE(summary) << summary.error().message;
    EXPECT_EQ(summary->samplesPerTrack[1], 2U);

    const auto movie = readMovie(path, false);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->chapters.size(), 2U);
    EXPECT_EQ(movie->chapters[0].title, "Slate");
    EXPECT_NEAR(movie->chapters[0].start, 0.25, 1e-3);
    EXPECT_EQ(movie->chapters[1].title, "Take");
    EXPECT_NEAR(movie->chapters[1].start, 0.5, 1e-3);
    // Each chapter lasts until the next, the last until the end of the movie (ticks of 1/30000 s),
    // after an empty edit up to the first.
    const auto file = readFile(path);
    expectCompleteMovieLayout(file, 30);
    const Box movieBox = topLevelBoxes(file).back();
    const auto times = findBox(file, movieBox, "trak/mdia/minf/stbl/stts", 1);
    ASSERT_TRUE(times);
    ASSERT_EQ(bigEndian32(file, times->payloadStart + 4), 2U);
    EXPECT_EQ(bigEndian32(file, times->payloadStart + 12), 7500U);
    EXPECT_EQ(bigEndian32(file, times->payloadStart + 20), 30030U - 15000U);
    const auto edits = findBox(file, movieBox, "trak/edts/elst", 1);
    ASSERT_TRUE(edits);
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 8), 7500U);
    EXPECT_EQ(bigEndian32(file, edits->payloadStart + 12), 0xFFFFFFFFU);
}

} // namespace

namespace {

TEST(QMMovieFileWriterTests, AFinishInPlaceKeepsTheFileAndMakesTheSameCompleteMovie) {
    qm_test::TemporaryFolder folder("qm-movie");
    const auto path = folder / "take.mov";
    const auto frameFormat = syntheticProResFormat();
    const auto audioFormat = pcmFormat(2, {QMAudioChannelLayout::stereo, {}});
    auto options = optionsWithInterval(t(1, 5));
    options.finishInPlace = true;
    auto writer = makeWriter(path, options);
    ASSERT_TRUE(writer);
    const QMMovieTrackID videoTrack = addTrack(*writer, settingsOf(frameFormat, kFrameDuration));
    const QMMovieTrackID audioTrack = addTrack(*writer, settingsOf(audioFormat));
    auto chapters = writer->addChapterTrack();
    ASSERT_TRUE(chapters);
    ASSERT_TRUE(writer->associate(videoTrack, *chapters, QMMovieTrackAssociation::chapterList));
    ASSERT_TRUE(writer->start(QMMediaTime::zero()));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    for (int index = 0; index < 20; ++index) {
        ASSERT_TRUE(writer->append(videoTrack, syntheticFrame(frameFormat, index)));
        ASSERT_TRUE(writer->append(audioTrack, pcmBuffer(audioFormat, index * 1600, 1600)));
    }
    ASSERT_TRUE(writer->addChapter({QMMediaTime::zero(), "Take"}));
    auto summary = writer->finish();
    ASSERT_TRUE(summary) << summary.error().message;

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(static_cast<std::uint64_t>(after.st_size), summary->fileSize);
    expectCompleteMovieLayout(readFile(path), 20);
    const auto movie = readMovie(path, false);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->packets.size(), 20U);
    for (std::size_t index = 0; index < 20; ++index) {
        EXPECT_TRUE(isSyntheticFrame(picture->packets[index].data, static_cast<int>(index))) << index;
    }
    ASSERT_EQ(movie->chapters.size(), 1U);
    EXPECT_EQ(movie->chapters[0].title, "Take");
}

} // namespace
