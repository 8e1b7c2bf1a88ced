#pragma once
// Linear PCM for audio tracks: interleaved 32-bit integer samples in, 24-bit little-endian integer
// samples out (the top 24 bits of each input sample), through the codec library's PCM encoder.
// One call makes one sample buffer of that many frames with the track's format description.
//
// PCM needs no look-ahead and little work, so encoding is synchronous: no worker thread, and the
// result comes back from encode() itself. Refusals are values, never exceptions.
//
// Ownership and threads: the creator owns the encoder; one thread at a time may call encode().

#include <QMBase/QMExpected.h>
#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <memory>
#include <span>

class QMPCMEncoder {
public:
    // 1 to 16 channels at 44.1 or 48 kHz. An empty layout means the channels in order.
    static QMExpected<std::unique_ptr<QMPCMEncoder>, QMCompressionError>
    create(std::int32_t sampleRate, std::int32_t channels, QMAudioChannelLayout layout = {});
    ~QMPCMEncoder();
    QMPCMEncoder(const QMPCMEncoder&) = delete;
    QMPCMEncoder& operator=(const QMPCMEncoder&) = delete;

    // The description every buffer carries: 'lpcm', 24-bit little-endian integers, interleaved.
    const QMFormatDescriptionRef& formatDescription() const { return format_; }

    // One buffer of `samples.size() / channels` frames starting at `pts` (numeric), each frame one
    // sample of the buffer lasting 1/sampleRate. Refused for no frames or a sample count that is
    // not a whole number of frames.
    QMExpected<QMSampleBuffer, QMCompressionError> encode(std::span<const std::int32_t> samples,
                                                          const QMMediaTime& pts);

    class Codec;

private:
    QMPCMEncoder(std::unique_ptr<Codec> codec, QMFormatDescriptionRef format, std::int32_t sampleRate,
                 std::int32_t channels);

    std::unique_ptr<Codec> codec_;
    QMFormatDescriptionRef format_;
    std::int32_t sampleRate_;
    std::int32_t channels_;
};
