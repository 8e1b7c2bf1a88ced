#include "QMMovieTestTakes.h"

#include "QMCodecTestPictures.h"

#include <QMMedia/QMImageBufferKeys.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>

namespace qm_movie_test {

EncodedVideo encodeVideo(QMCompressionCodec codec, int frames, std::int32_t width, std::int32_t height,
                         std::int32_t keyFrameInterval) {
    QMCompressionSettings settings;
    settings.codec = codec;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = kFrameDuration;
    settings.maxKeyFrameInterval = keyFrameInterval;
    settings.color = {std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                      std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                      std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt};
    std::mutex lock;
    EncodedVideo encoded;
    auto session =
        QMCompressionSession::create(settings, [&](QMExpected<QMSampleBuffer, QMCompressionError> result) {
            std::lock_guard guard(lock);
            EXPECT_TRUE(result) << result.error().message;
            if (result) {
                encoded.samples.push_back(result.value());
            }
        });
    EXPECT_TRUE(session) << session.error().message;
    if (!session) {
        return encoded;
    }
    encoded.format = (*session)->formatDescription();
    for (int index = 0; index < frames; ++index) {
        auto queued =
            (*session)->encodeFrame(qm_codec_test::makePicture(width, height, kQMPixelFormat2vuy, index),
                                    QMMediaTimeMultiplyByRatio(kFrameDuration, index, 1), kFrameDuration);
        EXPECT_TRUE(queued);
    }
    (*session)->completeFrames();
    return encoded;
}

QMFormatDescriptionRef syntheticProResFormat() {
    QMVideoFormat video;
    video.codec = kQMVideoCodecProRes422HQ;
    video.width = 64;
    video.height = 32;
    video.formatName = "ProRes 422 HQ";
    return QMMakeFormatDescription(video);
}

QMSampleBuffer syntheticFrame(const QMFormatDescriptionRef& format, int index) {
    // Sizes differ from frame to frame, as compressed pictures do.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(2000 + (index * 37) % 900));
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        bytes[position] = static_cast<std::uint8_t>((index * 131 + static_cast<int>(position)) & 0xFF);
    }
    const std::string name = "frame " + std::to_string(index) + ";";
    std::copy(name.begin(), name.end(), bytes.begin());
    const std::size_t size = bytes.size();
    return QMSampleBuffer::makeWithBlock(
               QMBlockBuffer(std::move(bytes)), format, 1,
               {{kFrameDuration, QMMediaTimeMultiplyByRatio(kFrameDuration, index, 1),
                 QMMediaTime::invalidTime()}},
               {size})
        .value();
}

bool isSyntheticFrame(const std::vector<std::uint8_t>& bytes, int index) {
    const QMSampleBuffer expected = syntheticFrame(syntheticProResFormat(), index);
    const auto data = expected.dataBuffer().bytes();
    return std::vector<std::uint8_t>(data.begin(), data.end()) == bytes;
}

QMFormatDescriptionRef pcmFormat(std::uint32_t channels, QMAudioChannelLayout layout) {
    QMAudioFormat audio;
    audio.channels = channels;
    audio.bitsPerChannel = 24;
    audio.channelLayout = std::move(layout);
    return QMMakeFormatDescription(audio);
}

QMSampleBuffer pcmBuffer(const QMFormatDescriptionRef& format, std::int64_t firstFrame, std::size_t frames) {
    const std::uint32_t frameSize = format->audio()->bytesPerFrame();
    std::vector<std::uint8_t> bytes(frames * frameSize);
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        bytes[index] =
            static_cast<std::uint8_t>((static_cast<std::size_t>(firstFrame) * frameSize + index) * 7);
    }
    return QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::move(bytes)), format, frames,
                                         {{t(1, 48000), t(firstFrame, 48000), QMMediaTime::invalidTime()}},
                                         {frameSize})
        .value();
}

QMFormatDescriptionRef timecodeFormat(const QMMediaTime& frameDuration, std::uint32_t frameQuanta) {
    QMTimecodeFormat timecode;
    timecode.frameDuration = frameDuration;
    timecode.frameQuanta = frameQuanta;
    return QMMakeFormatDescription(timecode);
}

QMSampleBuffer timecodeSample(const QMFormatDescriptionRef& format, std::uint32_t frameNumber,
                              const QMMediaTime& start, const QMMediaTime& duration) {
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(frameNumber >> 24), static_cast<std::uint8_t>(frameNumber >> 16),
        static_cast<std::uint8_t>(frameNumber >> 8), static_cast<std::uint8_t>(frameNumber)};
    return QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::move(bytes)), format, 1,
                                         {{duration, start, QMMediaTime::invalidTime()}}, {4})
        .value();
}

namespace {

std::uint64_t movieDuration(const std::vector<std::uint8_t>& file, const Box& movie) {
    const auto header = findBox(file, movie, "mvhd");
    if (!header) {
        return ~0ULL;
    }
    return file[header->payloadStart] == 1
               ? (static_cast<std::uint64_t>(bigEndian32(file, header->payloadStart + 24)) << 32) |
                     bigEndian32(file, header->payloadStart + 28)
               : bigEndian32(file, header->payloadStart + 16);
}

} // namespace

void expectCompleteMovieLayout(const std::vector<std::uint8_t>& file, std::uint64_t videoSamples) {
    const std::vector<Box> boxes = topLevelBoxes(file);
    ASSERT_GE(boxes.size(), 4U);
    ASSERT_EQ(boxes.back().end, file.size()) << "the boxes do not end at the end of the file";
    EXPECT_EQ(boxes[0].type, fourCC("ftyp"));
    EXPECT_EQ(bigEndian32(file, boxes[0].payloadStart), fourCC("qt  "));
    EXPECT_EQ(boxes[1].type, fourCC("free"));
    EXPECT_EQ(boxes.back().type, fourCC("moov"));
    std::vector<Box> media;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        EXPECT_NE(boxes[index].type, fourCC("moof")) << "fragment header at " << boxes[index].start;
        EXPECT_NE(boxes[index].type, fourCC("hoov"));
        EXPECT_TRUE(boxes[index].type != fourCC("moov") || index + 1 == boxes.size())
            << "a second movie header";
        if (boxes[index].type == fourCC("mdat")) {
            media.push_back(boxes[index]);
        }
    }
    ASSERT_FALSE(media.empty());
    EXPECT_EQ(movieDuration(file, boxes[1]), 0U);
    EXPECT_GT(movieDuration(file, boxes.back()), 0U);

    // The marker's tracks hold no samples; the complete movie's chunks lie inside media data.
    for (std::size_t index = 0; findBox(file, boxes[1], "trak", index); ++index) {
        const auto sizes = findBox(file, boxes[1], "trak/mdia/minf/stbl/stsz", index);
        ASSERT_TRUE(sizes);
        EXPECT_EQ(bigEndian32(file, sizes->payloadStart + 8), 0U);
    }
    int videoTracks = 0;
    for (std::size_t index = 0; findBox(file, boxes.back(), "trak", index); ++index) {
        const auto handler = findBox(file, boxes.back(), "trak/mdia/hdlr", index);
        const auto sizes = findBox(file, boxes.back(), "trak/mdia/minf/stbl/stsz", index);
        const auto chunks = findBox(file, boxes.back(), "trak/mdia/minf/stbl/stco", index);
        const auto toChunk = findBox(file, boxes.back(), "trak/mdia/minf/stbl/stsc", index);
        ASSERT_TRUE(handler && sizes && chunks && toChunk);
        const std::uint32_t constantSize = bigEndian32(file, sizes->payloadStart + 4);
        const std::uint32_t samples = bigEndian32(file, sizes->payloadStart + 8);
        if (bigEndian32(file, handler->payloadStart + 8) == fourCC("vide")) {
            ++videoTracks;
            EXPECT_EQ(samples, videoSamples);
        }
        // Walk the chunks with the sample-to-chunk table and check each one's bytes.
        const std::uint32_t chunkCount = bigEndian32(file, chunks->payloadStart + 4);
        const std::uint32_t entryCount = bigEndian32(file, toChunk->payloadStart + 4);
        std::uint32_t sample = 0;
        std::uint32_t entry = 0;
        std::uint32_t perChunk = 0;
        for (std::uint32_t chunk = 1; chunk <= chunkCount; ++chunk) {
            if (entry < entryCount && bigEndian32(file, toChunk->payloadStart + 8 + entry * 12) == chunk) {
                perChunk = bigEndian32(file, toChunk->payloadStart + 8 + entry * 12 + 4);
                ++entry;
            }
            const std::uint64_t offset = bigEndian32(file, chunks->payloadStart + 8 + (chunk - 1) * 4);
            std::uint64_t bytes = 0;
            for (std::uint32_t inChunk = 0; inChunk < perChunk; ++inChunk, ++sample) {
                bytes += constantSize != 0 ? constantSize
                                           : bigEndian32(file, sizes->payloadStart + 12 + sample * 4);
            }
            bool inside = false;
            for (const Box& box : media) {
                inside = inside || (offset >= box.payloadStart && offset + bytes <= box.end);
            }
            EXPECT_TRUE(inside) << "chunk " << chunk << " at " << offset << " of " << bytes << " bytes";
        }
        EXPECT_EQ(sample, samples);
    }
    EXPECT_EQ(videoTracks, 1);
}

std::size_t expectAACTrack(const std::filesystem::path& path, int channels, int sampleRate,
                           std::int64_t priming, std::int64_t frames, bool complete) {
    const auto movie = readMovie(path);
    EXPECT_TRUE(movie);
    const Stream* sound = movie ? movie->firstOf(AVMEDIA_TYPE_AUDIO) : nullptr;
    EXPECT_NE(sound, nullptr);
    if (sound == nullptr) {
        return 0;
    }
    EXPECT_EQ(sound->codec, AV_CODEC_ID_AAC);
    EXPECT_EQ(sound->codecTag, fourCC("mp4a"));
    EXPECT_EQ(sound->channels, channels);
    EXPECT_EQ(sound->sampleRate, sampleRate);
    const int decoded = decodedFrameCount(*sound);
    EXPECT_EQ(decoded, static_cast<int>(sound->packets.size()) * 1024);
    EXPECT_GE(decoded, priming + frames);
    EXPECT_LT(decoded, priming + frames + 2 * 1024) << "more than the encoder's tail";
    if (complete) {
        const auto file = readFile(path);
        const EditList edits = editListOf(file, topLevelBoxes(file).back(), 0);
        EXPECT_EQ(edits.entries.size(), 1U);
        EXPECT_GT(edits.movieTimescale, 0U);
        if (edits.entries.size() == 1 && edits.movieTimescale > 0) {
            EXPECT_EQ(edits.entries[0].mediaTime, priming);
            EXPECT_NEAR(static_cast<double>(edits.entries[0].duration) / edits.movieTimescale,
                        static_cast<double>(frames) / sampleRate, 1.0 / edits.movieTimescale);
        }
    }
    return sound->packets.size();
}

} // namespace qm_movie_test
