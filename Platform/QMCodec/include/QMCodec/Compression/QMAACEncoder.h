#pragma once
// AAC (low complexity) for audio tracks: interleaved 32-bit integer samples in, one sample buffer
// per AAC packet of 1024 frames out, through the codec library's own AAC encoder.
//
// Real time: samples are taken in whatever chunks they come, a packet is encoded as soon as its
// 1024 frames are there, and every packet goes to the output handler at once, in order (AAC has no
// reordering: decode time = presentation time). The encoder starts with `primingFrames` frames of
// its own ahead of the first input frame, so the first packet starts that much before the first
// sample's time; a movie's edit skips them. finish() encodes the last, partial packet and the
// encoder's tail.
//
// Encoding is cheap next to video, so it runs on the caller's thread: the handler is called from
// inside encode() and finish(), never later. Refusals are values, never exceptions.
//
// Ownership and threads: the creator owns the encoder; one thread at a time may call it; the
// handler must not call back into the encoder.

#include <QMBase/QMExpected.h>
#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <memory>
#include <span>

class QMAACEncoder {
public:
    // Mono or stereo (AAC tracks carry at most two channels) at 44.1 or 48 kHz; `bitRate` in bits
    // per second, above 0.
    static QMExpected<std::unique_ptr<QMAACEncoder>, QMCompressionError>
    create(std::int32_t sampleRate, std::int32_t channels, std::int64_t bitRate,
           QMCompressionOutputHandler handler);
    ~QMAACEncoder();
    QMAACEncoder(const QMAACEncoder&) = delete;
    QMAACEncoder& operator=(const QMAACEncoder&) = delete;

    // 'aac ', 1024 frames a packet, the channel layout, and the AudioSpecificConfig.
    const QMFormatDescriptionRef& formatDescription() const { return format_; }
    // Frames the encoder puts before the first input frame.
    std::int32_t primingFrames() const { return primingFrames_; }

    // Takes `samples.size() / channels` frames starting at `pts`. The first call fixes where the
    // stream starts; each later call must continue exactly where the previous one ended (within
    // half a frame). Refused, taking nothing, for a time that is not numeric or does not continue,
    // a sample count that is not a whole number of frames, or after finish(); a failure of the
    // codec library is answered the same way and ends the encoder.
    QMExpected<void, QMCompressionError> encode(std::span<const std::int32_t> samples,
                                                const QMMediaTime& pts);
    // Encodes what is left; the handler gets the last packets. Later calls are refused.
    QMExpected<void, QMCompressionError> finish();

    class Codec;

private:
    QMAACEncoder(std::unique_ptr<Codec> codec, QMFormatDescriptionRef format,
                 QMCompressionOutputHandler handler);
    QMExpected<void, QMCompressionError> sendPending();
    QMExpected<void, QMCompressionError> drain();

    std::unique_ptr<Codec> codec_;
    QMFormatDescriptionRef format_;
    QMCompressionOutputHandler handler_;
    std::int32_t primingFrames_ = 0;
};
