#include <QMCodec/QMCodecEncoderRegistry.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

// The answers are compared with the library's own registry, so the tests hold on machines whose
// FFmpeg build lacks an encoder as well as on ones that have it.

TEST(QMCodecEncoderRegistry, ListsExactlyTheRegisteredVideoEncoders) {
    const std::vector<QMCodecVideoEncoder> encoders = QMCodecVideoEncoders();
    std::set<std::string> expected;
    void* cursor = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&cursor)) {
        if (av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_VIDEO) {
            expected.insert(codec->name);
        }
    }
    std::set<std::string> listed;
    for (const QMCodecVideoEncoder& encoder : encoders) {
        EXPECT_FALSE(encoder.name.empty());
        EXPECT_FALSE(encoder.displayName.empty()) << encoder.name;
        listed.insert(encoder.name);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), encoders.size()) << "an encoder is listed twice";
}

TEST(QMCodecEncoderRegistry, AudioEncodersAndDecodersAreNotVideoEncoders) {
    const std::vector<QMCodecVideoEncoder> encoders = QMCodecVideoEncoders();
    const auto listed = [&](std::string_view name) {
        return std::any_of(encoders.begin(), encoders.end(),
                           [&](const QMCodecVideoEncoder& encoder) { return encoder.name == name; });
    };
    // pcm_s24le is an audio encoder; h264 (without lib prefix) is FFmpeg's decoder only.
    EXPECT_FALSE(listed("pcm_s24le"));
    EXPECT_FALSE(listed("h264"));
}

TEST(QMCodecEncoderRegistry, DNxHDEncoderCarriesItsDescriptiveName) {
    const AVCodec* codec = avcodec_find_encoder_by_name("dnxhd");
    if (codec == nullptr) {
        GTEST_SKIP() << "this FFmpeg build has no dnxhd encoder";
    }
    const std::vector<QMCodecVideoEncoder> encoders = QMCodecVideoEncoders();
    const auto found = std::find_if(encoders.begin(), encoders.end(), [](const QMCodecVideoEncoder& encoder) {
        return encoder.name == "dnxhd";
    });
    ASSERT_NE(found, encoders.end());
    EXPECT_EQ(found->displayName, codec->long_name != nullptr ? codec->long_name : codec->name);
}

TEST(QMCodecEncoderRegistry, AvailabilityByNameFollowsTheRegistry) {
    const std::string_view names[] = {QMCodecEncoderName::dnxhd,
                                      QMCodecEncoderName::proResKostya,
                                      QMCodecEncoderName::proResAnatoliy,
                                      QMCodecEncoderName::x264,
                                      QMCodecEncoderName::x265,
                                      QMCodecEncoderName::v210,
                                      "pcm_s24le"};
    for (std::string_view name : names) {
        EXPECT_EQ(QMCodecEncoderIsAvailable(name),
                  avcodec_find_encoder_by_name(std::string(name).c_str()) != nullptr)
            << name;
    }
}

TEST(QMCodecEncoderRegistry, UnknownEmptyAndEmbeddedNulNamesAreUnavailable) {
    EXPECT_FALSE(QMCodecEncoderIsAvailable(""));
    EXPECT_FALSE(QMCodecEncoderIsAvailable("no-such-encoder"));
    EXPECT_FALSE(QMCodecEncoderIsAvailable("DNXHD")) << "registry names are case-sensitive";
    EXPECT_FALSE(QMCodecEncoderIsAvailable(std::string_view("dnxhd\0x", 7)));
}

TEST(QMCodecEncoderRegistry, AVCIntraNeedsX264) {
    if (avcodec_find_encoder_by_name("libx264") == nullptr) {
        EXPECT_FALSE(QMCodecAVCIntraEncoderAvailable());
        return;
    }
    // Every libx264 wrapper since FFmpeg 2.x has the AVC-Intra class option.
    EXPECT_TRUE(QMCodecAVCIntraEncoderAvailable());
    EXPECT_EQ(QMCodecAVCIntraEncoderAvailable(), QMCodecAVCIntraEncoderAvailable());
}
