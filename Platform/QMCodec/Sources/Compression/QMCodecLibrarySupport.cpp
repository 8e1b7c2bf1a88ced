#include "Compression/QMCodecLibrarySupport.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

QMCompressionError QMCodecFailure(QMCompressionError::Kind kind, std::string message, int status,
                                  QMMediaTime pts) {
    if (status != 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, text, sizeof text);
        message += std::string(" (") + text + ")";
    }
    return QMCompressionError{kind, std::move(message), status, pts};
}

QMExpected<void, QMCompressionError>
QMCodecOpenAudioEncoder(QMCodecAudioEncoder& encoder, const char* name, std::int32_t sampleRate,
                        std::int32_t channels, AVSampleFormat sampleFormat,
                        const std::function<void(AVCodecContext&)>& configure) {
    using Kind = QMCompressionError::Kind;
    if (sampleRate != 44100 && sampleRate != 48000) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "sample rate is neither 44100 nor 48000"));
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (codec == nullptr) {
        return QMUnexpected(
            QMCodecFailure(Kind::encoderMissing, std::string("encoder ") + name + " is not registered"));
    }
    encoder.context.reset(avcodec_alloc_context3(codec));
    encoder.frame.reset(av_frame_alloc());
    encoder.packet.reset(av_packet_alloc());
    if (!encoder.context || !encoder.frame || !encoder.packet) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed, "out of memory", AVERROR(ENOMEM)));
    }
    AVCodecContext* c = encoder.context.get();
    c->sample_rate = sampleRate;
    c->sample_fmt = sampleFormat;
    c->time_base = AVRational{1, sampleRate};
    av_channel_layout_default(&c->ch_layout, channels);
    if (configure) {
        configure(*c);
    }
    if (const int status = avcodec_open2(c, codec, nullptr); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::openFailed,
                                           std::string("encoder ") + name + " refused the settings", status));
    }
    return {};
}
