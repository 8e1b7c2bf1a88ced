#pragma once
// Material for the movie file tests: encoded pictures, PCM buffers and timecode samples, and the
// check that a finished movie has the layout of a complete movie.

#include "QMMovieReadBack.h"

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <cstdint>
#include <vector>

namespace qm_movie_test {

inline QMMediaTime t(std::int64_t value, std::int32_t timescale) {
    return QMMediaTime::make(value, timescale);
}

// 1001/30000 s, the frame duration of the tests' video.
inline const QMMediaTime kFrameDuration = QMMediaTime::make(1001, 30000);

struct EncodedVideo {
    QMFormatDescriptionRef format;
    std::vector<QMSampleBuffer> samples;
};

// `frames` moving pictures encoded with the codec (presentation times from 0, one frame
// duration apart), tagged Rec. 709.
EncodedVideo encodeVideo(QMCompressionCodec codec, int frames, std::int32_t width = 128,
                         std::int32_t height = 72, std::int32_t keyFrameInterval = 0);

// Compressed-looking samples of a codec without an encoder: frame `index` holds bytes that name
// it, so a reader can tell every frame apart.
QMFormatDescriptionRef syntheticProResFormat();
QMSampleBuffer syntheticFrame(const QMFormatDescriptionRef& format, int index);
// Whether packet bytes are those of syntheticFrame(index).
bool isSyntheticFrame(const std::vector<std::uint8_t>& bytes, int index);

// 24-bit stereo (or `channels`) PCM of `frames` sample frames at 48 kHz starting at `firstFrame`.
QMFormatDescriptionRef pcmFormat(std::uint32_t channels, QMAudioChannelLayout layout);
QMSampleBuffer pcmBuffer(const QMFormatDescriptionRef& format, std::int64_t firstFrame, std::size_t frames);

// A 32-bit non-drop timecode of `frameQuanta` frames a second, each `frameDuration` long; a sample
// holds `frameNumber`.
QMFormatDescriptionRef timecodeFormat(const QMMediaTime& frameDuration = kFrameDuration,
                                      std::uint32_t frameQuanta = 30);
QMSampleBuffer timecodeSample(const QMFormatDescriptionRef& format, std::uint32_t frameNumber,
                              const QMMediaTime& start, const QMMediaTime& duration);

// Checks the layout of a complete movie: 'ftyp' with brand "qt  ", the empty header marker second
// (a 'free' box holding a movie of duration 0 whose tracks have no samples), no fragment headers, the
// complete 'moov' last with the video track holding `videoSamples` samples, every chunk inside a media data
// box.
void expectCompleteMovieLayout(const std::vector<std::uint8_t>& file, std::uint64_t videoSamples);

// Checks the first audio track of a movie: AAC of `channels` at `sampleRate` whose packets all
// decode (1024 frames each, the priming and every appended frame among them); in a complete movie
// also that its one edit starts the media after the `priming` and plays `frames` frames (to a tick
// of the movie's timescale). Returns the number of packets.
std::size_t expectAACTrack(const std::filesystem::path& path, int channels, int sampleRate,
                           std::int64_t priming, std::int64_t frames, bool complete);

} // namespace qm_movie_test
