#include "Compression/QMCodecLibrarySupport.h"

#include <QMCodec/Compression/QMAACEncoder.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

using Kind = QMCompressionError::Kind;

constexpr const char* kEncoderName = "aac";

} // namespace

// The frame holds the packet being filled, planar float.
class QMAACEncoder::Codec : public QMCodecAudioEncoder {
public:
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::int32_t frameSize = 0;
    std::int32_t filled = 0;
    // The first input frame's time at the sample rate's timescale, and frames taken and sent since.
    QMMediaTime origin = QMMediaTime::invalidTime();
    std::int64_t taken = 0;
    std::int64_t sent = 0;
    bool ended = false;
};

QMAACEncoder::QMAACEncoder(std::unique_ptr<Codec> codec, QMFormatDescriptionRef format,
                           QMCompressionOutputHandler handler)
    : codec_(std::move(codec)), format_(std::move(format)), handler_(std::move(handler)),
      primingFrames_(codec_->context->initial_padding) {}

QMAACEncoder::~QMAACEncoder() = default;

QMExpected<std::unique_ptr<QMAACEncoder>, QMCompressionError>
QMAACEncoder::create(std::int32_t sampleRate, std::int32_t channels, std::int64_t bitRate,
                     QMCompressionOutputHandler handler) {
    if (!handler) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "no output handler"));
    }
    if (channels < 1 || channels > 2) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "AAC carries one or two channels"));
    }
    if (bitRate < 1 || bitRate > INT32_MAX) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "bit rate out of range"));
    }
    auto codec = std::make_unique<Codec>();
    auto opened = QMCodecOpenAudioEncoder(*codec, kEncoderName, sampleRate, channels, AV_SAMPLE_FMT_FLTP,
                                          [bitRate](AVCodecContext& c) {
                                              c.bit_rate = bitRate;
                                              c.profile = FF_PROFILE_AAC_LOW;
                                              // The AudioSpecificConfig goes into the description.
                                              c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
                                          });
    if (!opened) {
        return QMUnexpected(opened.error());
    }
    const AVCodecContext* c = codec->context.get();
    AVFrame* frame = codec->frame.get();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = c->frame_size;
    frame->sample_rate = sampleRate;
    if (const int status = av_channel_layout_copy(&frame->ch_layout, &c->ch_layout); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed, "out of memory", status));
    }
    if (const int status = av_frame_get_buffer(frame, 0); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed, "out of memory", status));
    }
    codec->sampleRate = sampleRate;
    codec->channels = channels;
    codec->frameSize = c->frame_size;

    QMAudioFormat audio;
    audio.formatID = kQMAudioFormatMPEG4AAC;
    audio.sampleRate = sampleRate;
    audio.channels = static_cast<std::uint32_t>(channels);
    audio.bitsPerChannel = 0; // compressed
    audio.framesPerPacket = static_cast<std::uint32_t>(c->frame_size);
    audio.channelLayout.tag = channels == 1 ? QMAudioChannelLayout::mono : QMAudioChannelLayout::stereo;
    if (c->extradata != nullptr && c->extradata_size > 0) {
        audio.decoderConfiguration.assign(c->extradata, c->extradata + c->extradata_size);
    }
    return std::unique_ptr<QMAACEncoder>(
        new QMAACEncoder(std::move(codec), QMMakeFormatDescription(std::move(audio)), std::move(handler)));
}

QMExpected<void, QMCompressionError> QMAACEncoder::encode(std::span<const std::int32_t> samples,
                                                          const QMMediaTime& pts) {
    Codec& codec = *codec_;
    if (codec.ended) {
        return QMUnexpected(QMCodecFailure(Kind::invalidated, "encoder finished", 0, pts));
    }
    if (!pts.isNumeric()) {
        return QMUnexpected(QMCodecFailure(Kind::unsupportedInput, "presentation time not numeric", 0, pts));
    }
    const auto channels = static_cast<std::size_t>(codec.channels);
    if (samples.empty() || samples.size() % channels != 0) {
        return QMUnexpected(
            QMCodecFailure(Kind::unsupportedInput, "samples are not a whole number of frames", 0, pts));
    }
    if (!codec.origin.isValid()) {
        codec.origin = QMMediaTimeConvertScale(pts, codec.sampleRate);
        if (!codec.origin.isNumeric()) {
            return QMUnexpected(QMCodecFailure(Kind::unsupportedInput, "start time out of range", 0, pts));
        }
    } else {
        const QMMediaTime expected =
            QMMediaTime::make(codec.origin.value + codec.taken, codec.sampleRate, codec.origin.epoch);
        const QMMediaTime offset =
            QMMediaTimeConvertScale(QMMediaTimeSubtract(pts, expected), codec.sampleRate);
        if (!offset.isNumeric() || offset.value != 0) {
            return QMUnexpected(QMCodecFailure(
                Kind::unsupportedInput, "samples do not continue where the previous ones ended", 0, pts));
        }
    }
    const std::size_t frames = samples.size() / channels;
    constexpr float scale = 1.0F / 2147483648.0F;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (codec.filled == 0) {
            if (const int status = av_frame_make_writable(codec.frame.get()); status < 0) {
                codec.ended = true;
                return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "no writable frame", status, pts));
            }
        }
        for (std::size_t channel = 0; channel < channels; ++channel) {
            reinterpret_cast<float*>(codec.frame->extended_data[channel])[codec.filled] =
                static_cast<float>(samples[frame * channels + channel]) * scale;
        }
        if (++codec.filled == codec.frameSize) {
            if (auto sent = sendPending(); !sent) {
                return sent;
            }
        }
    }
    codec.taken += static_cast<std::int64_t>(frames);
    return {};
}

QMExpected<void, QMCompressionError> QMAACEncoder::finish() {
    Codec& codec = *codec_;
    if (codec.ended) {
        return QMUnexpected(QMCodecFailure(Kind::invalidated, "encoder finished"));
    }
    if (codec.filled > 0) {
        if (auto sent = sendPending(); !sent) {
            return sent;
        }
    }
    codec.ended = true;
    if (const int status = avcodec_send_frame(codec.context.get(), nullptr); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder refused the end of stream", status));
    }
    return drain();
}

QMExpected<void, QMCompressionError> QMAACEncoder::sendPending() {
    Codec& codec = *codec_;
    AVFrame* frame = codec.frame.get();
    frame->nb_samples = codec.filled; // the last packet may be short
    frame->pts = codec.sent;
    const int status = avcodec_send_frame(codec.context.get(), frame);
    frame->nb_samples = codec.frameSize;
    codec.sent += codec.filled;
    codec.filled = 0;
    if (status < 0) {
        codec.ended = true;
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder refused the samples", status));
    }
    return drain();
}

QMExpected<void, QMCompressionError> QMAACEncoder::drain() {
    Codec& codec = *codec_;
    AVPacket* packet = codec.packet.get();
    for (;;) {
        const int status = avcodec_receive_packet(codec.context.get(), packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return {};
        }
        if (status < 0) {
            codec.ended = true;
            return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder failed", status));
        }
        const QMMediaTime time =
            QMMediaTime::make(codec.origin.value + packet->pts, codec.sampleRate, codec.origin.epoch);
        const QMMediaTime duration = QMMediaTime::make(packet->duration, codec.sampleRate);
        QMBlockBuffer block = QMBlockBuffer::copying({packet->data, static_cast<std::size_t>(packet->size)});
        const std::size_t size = block.size();
        av_packet_unref(packet);
        auto sample =
            QMSampleBuffer::makeWithBlock(std::move(block), format_, 1, {{duration, time, time}}, {size});
        if (!sample) {
            handler_(
                QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder gave an empty packet", 0, time)));
            continue;
        }
        handler_(std::move(sample).value());
    }
}
