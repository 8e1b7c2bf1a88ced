#pragma once
// What the encoders share about the codec library: owning handles of its objects, and failures
// worded with its status text. Private to QMCodec; any thread.

#include <QMCodec/Compression/QMCompressionSession.h>
#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

struct QMCodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct QMCodecFrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct QMCodecPacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct QMCodecScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using QMCodecContextHandle = std::unique_ptr<AVCodecContext, QMCodecContextDeleter>;
using QMCodecFrameHandle = std::unique_ptr<AVFrame, QMCodecFrameDeleter>;
using QMCodecPacketHandle = std::unique_ptr<AVPacket, QMCodecPacketDeleter>;
using QMCodecScalerHandle = std::unique_ptr<SwsContext, QMCodecScalerDeleter>;

// A failure; a non-zero library status adds the library's text for it to the message.
QMCompressionError QMCodecFailure(QMCompressionError::Kind kind, std::string message, int status = 0,
                                  QMMediaTime pts = {});

// An audio encoder with the frame and packet it fills.
struct QMCodecAudioEncoder {
    QMCodecContextHandle context;
    QMCodecFrameHandle frame;
    QMCodecPacketHandle packet;
};

// Finds the encoder by name, allocates its context, frame and packet, sets the context to the
// sample rate (44.1 or 48 kHz; others are refused), the default layout of `channels` and the
// sample format, lets `configure` set the rest, and opens it.
QMExpected<void, QMCompressionError>
QMCodecOpenAudioEncoder(QMCodecAudioEncoder& encoder, const char* name, std::int32_t sampleRate,
                        std::int32_t channels, AVSampleFormat sampleFormat,
                        const std::function<void(AVCodecContext&)>& configure = {});
