#pragma once
// Test pictures for the compression tests, and decoding of what the sessions write: smooth moving
// patterns in each input format, a libavcodec decoder, and PSNR against the source.

#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/SampleBuffer/QMSampleBuffer.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace qm_codec_test {

// A smooth pattern that moves with `frame`, in '2vuy', 'v210', 'BGRA', '420v', 'x420' or 'x422'.
// `grain` adds noise of up to that many 10-bit codes, as camera pictures have (detail costs the
// encoders).
QMPixelBufferRef makePicture(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat, int frame,
                             int grain = 0);

// Packs planar 10-bit 4:2:2 samples into a 'v210' buffer (the reference packing the unpack test checks).
QMPixelBufferRef packV210(std::int32_t width, std::int32_t height, const std::vector<std::uint16_t>& luma,
                          const std::vector<std::uint16_t>& cb, const std::vector<std::uint16_t>& cr);

struct DecodedStream {
    int profile = 0;
    int level = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    std::vector<std::shared_ptr<AVFrame>> frames;
};

// Runs the codec library's decoder for `codecID`, opened with the decoder configuration and codec
// type (0: none), over the samples and the end of the stream, calling `onFrame` for each frame.
struct DecoderRun {
    bool opened = false;
    int profile = 0;
    int level = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
};
DecoderRun runDecoder(AVCodecID codecID, const std::vector<std::uint8_t>& configuration,
                      std::uint32_t codecType, const std::vector<QMSampleBuffer>& samples,
                      const std::function<void(const AVFrame&)>& onFrame);

// Decodes the samples with the codec library's decoder for `codecID`, with the description's
// parameter sets and codec type. Frames in decode order; empty on any failure.
DecodedStream decode(AVCodecID codecID, const std::vector<QMSampleBuffer>& samples);

// PSNR in dB of the decoded frame against the picture, both converted to the picture's sample
// layout (planar 10-bit 4:2:2 for 'v210'); Rec. 709 coefficients, video range.
double psnr(const AVFrame& decoded, const QMPixelBuffer& picture);

} // namespace qm_codec_test
