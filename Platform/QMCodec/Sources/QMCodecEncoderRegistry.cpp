#include <QMCodec/QMCodecEncoderRegistry.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

std::vector<QMCodecVideoEncoder> QMCodecVideoEncoders() {
    std::vector<QMCodecVideoEncoder> encoders;
    void* cursor = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&cursor)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO || codec->name == nullptr) {
            continue;
        }
        // Builds configured small drop the descriptive names; the registry name stands in.
        const char* displayName = codec->long_name != nullptr ? codec->long_name : codec->name;
        encoders.push_back(QMCodecVideoEncoder{codec->name, displayName});
    }
    return encoders;
}

bool QMCodecEncoderIsAvailable(std::string_view name) {
    // The registry looks names up as C strings; an embedded NUL would name a different encoder.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    return avcodec_find_encoder_by_name(std::string(name).c_str()) != nullptr;
}

bool QMCodecAVCIntraEncoderAvailable() {
    const AVCodec* codec = avcodec_find_encoder_by_name(std::string(QMCodecEncoderName::x264).c_str());
    if (codec == nullptr || codec->priv_class == nullptr) {
        return false;
    }
    const AVClass* encoderClass = codec->priv_class;
    return av_opt_find(&encoderClass, "avcintra-class", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}
