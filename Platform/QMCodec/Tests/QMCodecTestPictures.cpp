#include "QMCodecTestPictures.h"

#include "Transfer/QMPackedKernels.h"

#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

extern "C" {
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace qm_codec_test {
namespace {

// 10-bit video-range samples of the pattern at (x, y) of one frame.
std::uint16_t lumaAt(int x, int y, int frame) {
    const double wave = 0.5 + 0.35 * std::sin(x * 0.045 + frame * 0.3) * std::cos(y * 0.06);
    return static_cast<std::uint16_t>(64 + 876 * wave);
}
std::uint16_t cbAt(int x, int y, int frame) {
    return static_cast<std::uint16_t>(512 + 200 * std::sin(x * 0.03 + y * 0.01 + frame * 0.1));
}
std::uint16_t crAt(int x, int y, int frame) {
    return static_cast<std::uint16_t>(512 + 200 * std::cos(y * 0.04 - x * 0.01 + frame * 0.2));
}

void putWord(std::byte* at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::byte>((word >> (8 * i)) & 0xFF);
    }
}

struct Samples {
    std::vector<std::uint16_t> values;
    int maximum = 255;
};

// The picture's samples in a flat list (alpha and row padding left out).
Samples samplesOf(AVPixelFormat format, const std::uint8_t* const planes[4], const int strides[4], int width,
                  int height) {
    Samples samples;
    auto rowsOf = [&](int plane, int rowBytes, int rows, bool words, int skipEvery) {
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* row = planes[plane] + static_cast<std::ptrdiff_t>(y) * strides[plane];
            if (words) {
                for (int i = 0; i < rowBytes / 2; ++i) {
                    std::uint16_t value = 0;
                    std::memcpy(&value, row + 2 * i, 2);
                    const bool highBits = format == AV_PIX_FMT_P210LE || format == AV_PIX_FMT_P010LE;
                    samples.values.push_back(highBits ? value >> 6 : value);
                }
            } else {
                for (int i = 0; i < rowBytes; ++i) {
                    if (skipEvery == 0 || i % skipEvery != skipEvery - 1) {
                        samples.values.push_back(row[i]);
                    }
                }
            }
        }
    };
    switch (format) {
    case AV_PIX_FMT_UYVY422:
        rowsOf(0, width * 2, height, false, 0);
        break;
    case AV_PIX_FMT_BGRA:
        rowsOf(0, width * 4, height, false, 4);
        break;
    case AV_PIX_FMT_NV12:
        rowsOf(0, width, height, false, 0);
        rowsOf(1, (width + 1) / 2 * 2, (height + 1) / 2, false, 0);
        break;
    case AV_PIX_FMT_P210LE:
        samples.maximum = 1023;
        rowsOf(0, width * 2, height, true, 0);
        rowsOf(1, (width + 1) / 2 * 4, height, true, 0);
        break;
    case AV_PIX_FMT_P010LE:
        samples.maximum = 1023;
        rowsOf(0, width * 2, height, true, 0);
        rowsOf(1, (width + 1) / 2 * 4, (height + 1) / 2, true, 0);
        break;
    default: // planar 10-bit 4:2:2
        samples.maximum = 1023;
        rowsOf(0, width * 2, height, true, 0);
        rowsOf(1, (width + 1) / 2 * 2, height, true, 0);
        rowsOf(2, (width + 1) / 2 * 2, height, true, 0);
        break;
    }
    return samples;
}

AVPixelFormat comparisonFormat(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case kQMPixelFormat2vuy:
        return AV_PIX_FMT_UYVY422;
    case kQMPixelFormatBGRA:
        return AV_PIX_FMT_BGRA;
    case kQMPixelFormat420v:
        return AV_PIX_FMT_NV12;
    case kQMPixelFormatX422:
        return AV_PIX_FMT_P210LE;
    case kQMPixelFormatX420:
        return AV_PIX_FMT_P010LE;
    default:
        return AV_PIX_FMT_YUV422P10LE;
    }
}

} // namespace

QMPixelBufferRef packV210(std::int32_t width, std::int32_t height, const std::vector<std::uint16_t>& luma,
                          const std::vector<std::uint16_t>& cb, const std::vector<std::uint16_t>& cr) {
    QMPixelBufferRef picture = QMPixelBuffer::create(width, height, kQMPixelFormatV210);
    const int chromaWidth = (width + 1) / 2;
    for (int y = 0; y < height; ++y) {
        std::byte* row = picture->bytes().data() + static_cast<std::size_t>(y) * picture->bytesPerRow();
        for (int x = 0; x < width; x += 6) {
            std::uint16_t values[12] = {};
            for (int i = 0; i < 6 && x + i < width; ++i) {
                values[2 * i + 1] = luma[static_cast<std::size_t>(y * width + x + i)];
            }
            for (int i = 0; i < 3 && x / 2 + i < chromaWidth; ++i) {
                values[4 * i] = cb[static_cast<std::size_t>(y * chromaWidth + x / 2 + i)];
                values[4 * i + 2] = cr[static_cast<std::size_t>(y * chromaWidth + x / 2 + i)];
            }
            for (int word = 0; word < 4; ++word) {
                putWord(row + (x / 6) * 16 + 4 * word,
                        static_cast<std::uint32_t>(values[3 * word]) |
                            (static_cast<std::uint32_t>(values[3 * word + 1]) << 10) |
                            (static_cast<std::uint32_t>(values[3 * word + 2]) << 20));
            }
        }
    }
    return picture;
}

QMPixelBufferRef makePicture(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat, int frame,
                             int grain) {
    const int chromaWidth = (width + 1) / 2;
    std::vector<std::uint16_t> luma(static_cast<std::size_t>(width * height));
    std::vector<std::uint16_t> cb(static_cast<std::size_t>(chromaWidth * height));
    std::vector<std::uint16_t> cr(cb.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            luma[static_cast<std::size_t>(y * width + x)] = lumaAt(x, y, frame);
        }
        for (int x = 0; x < chromaWidth; ++x) {
            cb[static_cast<std::size_t>(y * chromaWidth + x)] = cbAt(2 * x, y, frame);
            cr[static_cast<std::size_t>(y * chromaWidth + x)] = crAt(2 * x, y, frame);
        }
    }
    if (grain > 0) {
        std::mt19937 random(static_cast<unsigned>(frame));
        std::uniform_int_distribution<int> noise(-grain, grain);
        for (auto* plane : {&luma, &cb, &cr}) {
            for (std::uint16_t& value : *plane) {
                value = static_cast<std::uint16_t>(std::clamp(value + noise(random), 64, 940));
            }
        }
    }
    if (pixelFormat == kQMPixelFormatV210) {
        return packV210(width, height, luma, cb, cr);
    }
    // Other formats: the same pattern converted from planar 10-bit by the scaler.
    const std::uint8_t* planes[4] = {reinterpret_cast<const std::uint8_t*>(luma.data()),
                                     reinterpret_cast<const std::uint8_t*>(cb.data()),
                                     reinterpret_cast<const std::uint8_t*>(cr.data()), nullptr};
    const int strides[4] = {width * 2, chromaWidth * 2, chromaWidth * 2, 0};
    QMPixelBufferRef picture = QMPixelBuffer::create(width, height, pixelFormat);
    const AVPixelFormat target = comparisonFormat(pixelFormat);
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_YUV422P10LE, width, height, target,
                                        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, coefficients, 0, coefficients, target == AV_PIX_FMT_BGRA ? 1 : 0, 0,
                             1 << 16, 1 << 16);
    std::uint8_t* destination[4] = {};
    int destinationStrides[4] = {};
    if (picture->isPlanar()) {
        for (std::size_t plane = 0; plane < picture->planeCount(); ++plane) {
            destination[plane] = reinterpret_cast<std::uint8_t*>(picture->planeBytes(plane).data());
            destinationStrides[plane] = static_cast<int>(picture->bytesPerRowOfPlane(plane));
        }
    } else {
        destination[0] = reinterpret_cast<std::uint8_t*>(picture->bytes().data());
        destinationStrides[0] = static_cast<int>(picture->bytesPerRow());
    }
    sws_scale(scaler, planes, strides, 0, height, destination, destinationStrides);
    sws_freeContext(scaler);
    return picture;
}

DecoderRun runDecoder(AVCodecID codecID, const std::vector<std::uint8_t>& configuration,
                      std::uint32_t codecType, const std::vector<QMSampleBuffer>& samples,
                      const std::function<void(const AVFrame&)>& onFrame) {
    DecoderRun run;
    av_log_set_level(AV_LOG_ERROR); // the decoder's notes would bury the test output
    const AVCodec* decoder = avcodec_find_decoder(codecID);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    // The codec library's tags are little-endian four-character codes.
    context->codec_tag = ((codecType >> 24) & 0xFF) | (((codecType >> 16) & 0xFF) << 8) |
                         (((codecType >> 8) & 0xFF) << 16) | ((codecType & 0xFF) << 24);
    if (!configuration.empty()) {
        context->extradata =
            static_cast<std::uint8_t*>(av_mallocz(configuration.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(context->extradata, configuration.data(), configuration.size());
        context->extradata_size = static_cast<int>(configuration.size());
    }
    context->thread_count = 1;
    if (avcodec_open2(context, decoder, nullptr) < 0) {
        avcodec_free_context(&context);
        return run;
    }
    run.opened = true;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            onFrame(*frame);
            av_frame_unref(frame);
        }
    };
    for (const QMSampleBuffer& sample : samples) {
        av_new_packet(packet, static_cast<int>(sample.totalSampleSize()));
        std::memcpy(packet->data, sample.dataBuffer().bytes().data(), sample.totalSampleSize());
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(context, nullptr);
    drain();
    run.profile = context->profile;
    run.level = context->level;
    run.pixelFormat = context->pix_fmt;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return run;
}

DecodedStream decode(AVCodecID codecID, const std::vector<QMSampleBuffer>& samples) {
    DecodedStream stream;
    if (samples.empty()) {
        return stream;
    }
    const QMVideoFormat& video = *samples.front().formatDescription()->video();
    const DecoderRun run =
        runDecoder(codecID, video.decoderConfiguration, video.codec, samples, [&](const AVFrame& frame) {
            stream.frames.emplace_back(av_frame_clone(&frame), [](AVFrame* f) { av_frame_free(&f); });
        });
    if (!run.opened) {
        stream.frames.clear();
        return stream;
    }
    stream.profile = run.profile;
    stream.level = run.level;
    stream.pixelFormat = run.pixelFormat;
    return stream;
}

double psnr(const AVFrame& decoded, const QMPixelBuffer& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const AVPixelFormat target = comparisonFormat(picture.pixelFormat());

    // The source's samples.
    std::vector<std::uint16_t> unpacked;
    const std::uint8_t* sourcePlanes[4] = {};
    int sourceStrides[4] = {};
    const int chromaWidth = (width + 1) / 2;
    if (picture.pixelFormat() == kQMPixelFormatV210) {
        unpacked.resize(static_cast<std::size_t>(width * height + 2 * chromaWidth * height));
        std::uint16_t* luma = unpacked.data();
        std::uint16_t* cb = luma + width * height;
        std::uint16_t* cr = cb + chromaWidth * height;
        QMUnpackV210(
            reinterpret_cast<const std::uint8_t*>(picture.bytes().data()), picture.bytesPerRow(), width,
            height,
            QMPlanes16{{luma, cb, cr},
                       {static_cast<std::size_t>(width * 2), static_cast<std::size_t>(chromaWidth * 2),
                        static_cast<std::size_t>(chromaWidth * 2)}});
        sourcePlanes[0] = reinterpret_cast<const std::uint8_t*>(luma);
        sourcePlanes[1] = reinterpret_cast<const std::uint8_t*>(cb);
        sourcePlanes[2] = reinterpret_cast<const std::uint8_t*>(cr);
        sourceStrides[0] = width * 2;
        sourceStrides[1] = sourceStrides[2] = chromaWidth * 2;
    } else if (picture.isPlanar()) {
        for (std::size_t plane = 0; plane < picture.planeCount(); ++plane) {
            sourcePlanes[plane] = reinterpret_cast<const std::uint8_t*>(picture.planeBytes(plane).data());
            sourceStrides[plane] = static_cast<int>(picture.bytesPerRowOfPlane(plane));
        }
    } else {
        sourcePlanes[0] = reinterpret_cast<const std::uint8_t*>(picture.bytes().data());
        sourceStrides[0] = static_cast<int>(picture.bytesPerRow());
    }
    const Samples source = samplesOf(target, sourcePlanes, sourceStrides, width, height);

    // The decoded frame in the same layout.
    AVFrame* converted = av_frame_alloc();
    converted->format = target;
    converted->width = width;
    converted->height = height;
    av_frame_get_buffer(converted, 0);
    SwsContext* scaler =
        sws_getContext(width, height, static_cast<AVPixelFormat>(decoded.format), width, height, target,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, coefficients, decoded.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             coefficients, target == AV_PIX_FMT_BGRA ? 1 : 0, 0, 1 << 16, 1 << 16);
    sws_scale(scaler, decoded.data, decoded.linesize, 0, height, converted->data, converted->linesize);
    sws_freeContext(scaler);
    const Samples result = samplesOf(target, converted->data, converted->linesize, width, height);
    av_frame_free(&converted);

    if (source.values.size() != result.values.size() || source.values.empty()) {
        return 0;
    }
    double squared = 0;
    for (std::size_t i = 0; i < source.values.size(); ++i) {
        const double difference = static_cast<double>(source.values[i]) - result.values[i];
        squared += difference * difference;
    }
    const double meanSquared = squared / static_cast<double>(source.values.size());
    if (meanSquared == 0) {
        return 99;
    }
    return 10 * std::log10(static_cast<double>(source.maximum) * source.maximum / meanSquared);
}

} // namespace qm_codec_test
