#pragma once
// What the encoders share about the codec library: owning handles of its objects, and failures
// worded with its status text. Private to QMCodec; any thread.

#include <QMCodec/Compression/QMCompressionSession.h>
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
