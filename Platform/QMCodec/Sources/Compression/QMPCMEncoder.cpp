#include "Compression/QMCodecLibrarySupport.h"

#include <QMCodec/Compression/QMPCMEncoder.h>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

using Kind = QMCompressionError::Kind;

constexpr const char* kEncoderName = "pcm_s24le";
constexpr std::int32_t kMaximumChannels = 16;

} // namespace

class QMPCMEncoder::Codec : public QMCodecAudioEncoder {};

QMPCMEncoder::QMPCMEncoder(std::unique_ptr<Codec> codec, QMFormatDescriptionRef format,
                           std::int32_t sampleRate, std::int32_t channels)
    : codec_(std::move(codec)), format_(std::move(format)), sampleRate_(sampleRate), channels_(channels) {}

QMPCMEncoder::~QMPCMEncoder() = default;

QMExpected<std::unique_ptr<QMPCMEncoder>, QMCompressionError>
QMPCMEncoder::create(std::int32_t sampleRate, std::int32_t channels, QMAudioChannelLayout layout) {
    if (channels < 1 || channels > kMaximumChannels) {
        return QMUnexpected(QMCodecFailure(Kind::invalidSettings, "channel count outside 1 to 16"));
    }
    auto codec = std::make_unique<Codec>();
    if (auto opened = QMCodecOpenAudioEncoder(*codec, kEncoderName, sampleRate, channels, AV_SAMPLE_FMT_S32);
        !opened) {
        return QMUnexpected(opened.error());
    }
    QMAudioFormat audio;
    audio.formatID = kQMAudioFormatLinearPCM;
    audio.sampleRate = sampleRate;
    audio.channels = static_cast<std::uint32_t>(channels);
    audio.bitsPerChannel = 24;
    audio.isFloat = false;
    audio.isBigEndian = false;
    if (layout.tag == QMAudioChannelLayout::useChannelDescriptions && layout.channelLabels.empty()) {
        layout.tag = QMAudioChannelLayout::discreteInOrder(static_cast<std::uint32_t>(channels));
    }
    audio.channelLayout = std::move(layout);
    return std::unique_ptr<QMPCMEncoder>(
        new QMPCMEncoder(std::move(codec), QMMakeFormatDescription(std::move(audio)), sampleRate, channels));
}

QMExpected<QMSampleBuffer, QMCompressionError> QMPCMEncoder::encode(std::span<const std::int32_t> samples,
                                                                    const QMMediaTime& pts) {
    if (!pts.isNumeric()) {
        return QMUnexpected(QMCodecFailure(Kind::unsupportedInput, "presentation time not numeric", 0, pts));
    }
    const auto channels = static_cast<std::size_t>(channels_);
    if (samples.empty() || samples.size() % channels != 0 || samples.size() / channels > INT32_MAX) {
        return QMUnexpected(
            QMCodecFailure(Kind::unsupportedInput, "samples are not a whole number of frames", 0, pts));
    }
    const std::size_t frames = samples.size() / channels;
    AVFrame* frame = codec_->frame.get();
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_S32;
    frame->nb_samples = static_cast<int>(frames);
    frame->sample_rate = sampleRate_;
    if (const int status = av_channel_layout_copy(&frame->ch_layout, &codec_->context->ch_layout);
        status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "out of memory", status, pts));
    }
    if (const int status = av_frame_get_buffer(frame, 0); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "out of memory", status, pts));
    }
    std::memcpy(frame->data[0], samples.data(), samples.size_bytes());
    if (const int status = avcodec_send_frame(codec_->context.get(), frame); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder refused the samples", status, pts));
    }
    AVPacket* packet = codec_->packet.get();
    if (const int status = avcodec_receive_packet(codec_->context.get(), packet); status < 0) {
        return QMUnexpected(QMCodecFailure(Kind::encodeFailed, "encoder gave no samples", status, pts));
    }
    QMBlockBuffer block = QMBlockBuffer::copying({packet->data, static_cast<std::size_t>(packet->size)});
    av_packet_unref(packet);
    const std::size_t frameSize = format_->audio()->bytesPerFrame();
    auto buffer = QMSampleBuffer::makeWithBlock(
        std::move(block), format_, frames,
        {{QMMediaTime::make(1, sampleRate_), pts, QMMediaTime::invalidTime()}}, {frameSize});
    if (!buffer) {
        return QMUnexpected(
            QMCodecFailure(Kind::encodeFailed, "encoder gave samples of the wrong size", 0, pts));
    }
    return std::move(buffer).value();
}
