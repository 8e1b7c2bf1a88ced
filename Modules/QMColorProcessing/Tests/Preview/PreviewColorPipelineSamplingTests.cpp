#include "Preview/PreviewColorTestSupport.h"

#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMMedia/QMPixelFormat.h>

namespace {

using namespace preview_test;
using P = PreviewColorPipeline;
using RGB = P::RGB;

Contract rec601SMPTEC() {
    return Contract(VideoColorSpace::rec601SD, Matrix::rec601, Range::narrow, Primaries::smpteC,
                    Transfer::rec709);
}
Contract rec709WithoutMatrix() {
    return Contract(VideoColorSpace::rec709, std::nullopt, Range::narrow, Primaries::rec709,
                    Transfer::rec709);
}

// A 4x2 '2vuy' frame: row 1 holds pair 0 = (Cb 44, Y 168, Cr 136, Y 180) and pair 1 = (Cb 128,
// Y 16, Cr 128, Y 235); row 0 is left zero.
QMPixelBufferRef make2vuy() {
    auto buffer = QMPixelBuffer::create(4, 2, kQMPixelFormat2vuy);
    const std::size_t row = buffer->bytesPerRow();
    const std::uint8_t bytes[] = {44, 168, 136, 180, 128, 16, 128, 235};
    for (std::size_t i = 0; i < 8; ++i) {
        put8(*buffer, row + i, bytes[i]);
    }
    return buffer;
}

// A 12x1 'v210' frame of two groups with distinct samples.
QMPixelBufferRef makeV210() {
    auto buffer = QMPixelBuffer::create(12, 1, kQMPixelFormatV210);
    putV210Group(buffer->bytes(), 0, {512, 64, 512, 940, 512, 502, 512, 200, 512, 300, 512, 400});
    putV210Group(buffer->bytes(), 16, {176, 682, 539, 721, 600, 800, 700, 810, 300, 820, 400, 830});
    return buffer;
}

QMPixelBufferRef makeBGRA(std::int32_t width, std::int32_t height, std::uint8_t b, std::uint8_t g,
                          std::uint8_t r) {
    auto buffer = QMPixelBuffer::create(width, height, kQMPixelFormatBGRA);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t offset =
                static_cast<std::size_t>(y) * buffer->bytesPerRow() + static_cast<std::size_t>(x) * 4;
            put8(*buffer, offset, b);
            put8(*buffer, offset + 1, g);
            put8(*buffer, offset + 2, r);
            put8(*buffer, offset + 3, 255);
        }
    }
    return buffer;
}

RGB preserved8(float y, float cb, float cr) {
    return P::yCbCrToRGBSignal(y, cb, cr, 8, Matrix::rec709, Range::narrow, true);
}

TEST(PreviewColorPipelineSampling, TwoVuyReadsTheRightLumaOfEachPair) {
    const auto buffer = make2vuy();
    const Contract contract = rec709Narrow();
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 0, 1, contract, true), preserved8(168, 44, 136));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 1, 1, contract, true), preserved8(180, 44, 136));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 2, 1, contract, true), preserved8(16, 128, 128));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 3, 1, contract, true), preserved8(235, 128, 128));
}

TEST(PreviewColorPipelineSampling, CoordinatesAreClampedIntoTheFrame) {
    const auto buffer = make2vuy();
    const Contract contract = rec709Narrow();
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, -5, 1, contract, true),
              P::sampleGammaEncodedRGB(*buffer, 0, 1, contract, true));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, buffer->width() + 10, 1, contract, true),
              P::sampleGammaEncodedRGB(*buffer, 3, 1, contract, true));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 1, 99, contract, true),
              P::sampleGammaEncodedRGB(*buffer, 1, 1, contract, true));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 1, -3, contract, true),
              P::sampleGammaEncodedRGB(*buffer, 1, 0, contract, true));
}

TEST(PreviewColorPipelineSampling, V210PicksLumaAndItsPairsChroma) {
    const auto buffer = makeV210();
    const Contract contract = rec709Narrow();
    auto expected = [](float y, float cb, float cr) {
        return P::yCbCrToRGBSignal(y, cb, cr, 10, Matrix::rec709, Range::narrow, true);
    };
    struct Case {
        std::int64_t x;
        RGB rgb;
    };
    const Case cases[] = {
        {0, expected(64, 512, 512)},  {1, expected(940, 512, 512)},  {2, expected(502, 512, 512)},
        {6, expected(682, 176, 539)}, {7, expected(721, 176, 539)},  {8, expected(800, 600, 700)},
        {9, expected(810, 600, 700)}, {10, expected(820, 300, 400)}, {11, expected(830, 300, 400)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, c.x, 0, contract, true), c.rgb) << "x = " << c.x;
    }
    // Converted: the Rec.709 matrix is clamped before the (identity) primaries step.
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 1, 0, contract, false), (RGB{1, 1, 1}));
}

TEST(PreviewColorPipelineSampling, ConversionFollowsTheContractsMatrixAndPrimaries) {
    const auto buffer = make2vuy();
    // Rec.601 with SMPTE-C primaries: the unclamped decode through the primaries conversion.
    const RGB decoded601 = P::yCbCrToRGBSignal(168, 44, 136, 8, Matrix::rec601, Range::narrow, true);
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 0, 1, rec601SMPTEC(), false),
              P::sourceSignalRGBToRec709(decoded601, Primaries::smpteC));
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 0, 1, rec601SMPTEC(), true), decoded601);
    // Full range reads Y / 255.
    const Contract full(VideoColorSpace::rec709, Matrix::rec709, Range::full, Primaries::rec709,
                        Transfer::rec709);
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 3, 1, full, true),
              P::yCbCrToRGBSignal(235, 128, 128, 8, Matrix::rec709, Range::full, true));
}

TEST(PreviewColorPipelineSampling, YCbCrWithoutMatrixOrPreviewPrimariesGivesNone) {
    const auto twoVuy = make2vuy();
    const auto v210 = makeV210();
    const Contract noPreviewPrimaries(VideoColorSpace::rec601SD625, Matrix::rec601, Range::narrow,
                                      Primaries::ebu3213, Transfer::rec709);
    for (const bool preserve : {false, true}) {
        for (const auto& buffer : {twoVuy, v210}) {
            EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, rec709WithoutMatrix(), preserve));
            EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, noPreviewPrimaries, preserve));
            EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, pqNarrow(), preserve));
        }
    }
}

TEST(PreviewColorPipelineSampling, BGRAPreservedIgnoresTheContract) {
    const auto buffer = makeBGRA(3, 3, 51, 102, 204);
    const RGB bytes{204 / 255.0f, 102 / 255.0f, 51 / 255.0f};
    for (const Contract& contract : {rec709Narrow(), pqNarrow(), rec709WithoutMatrix()}) {
        EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 1, 1, contract, true), bytes);
    }
}

TEST(PreviewColorPipelineSampling, BGRAConvertsThroughThePreviewAxes) {
    const auto buffer = makeBGRA(2, 2, 51, 102, 204);
    const RGB bytes{204 / 255.0f, 102 / 255.0f, 51 / 255.0f};
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 0, 0, rec709Narrow(), false), bytes);
    const Contract p3(VideoColorSpace::p3D65, std::nullopt, Range::full, Primaries::p3D65, Transfer::sRGB);
    EXPECT_EQ(P::sampleGammaEncodedRGB(*buffer, 0, 0, p3, false),
              P::sourceBGRASignalRGBToRec709(bytes, Primaries::p3D65, Transfer::sRGB));
    // No preview axes: none.
    EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, pqNarrow(), false));
    const Contract rec709sRGB(VideoColorSpace::rec709, Matrix::rec709, Range::full, Primaries::rec709,
                              Transfer::sRGB);
    EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, rec709sRGB, false));
}

TEST(PreviewColorPipelineSampling, OtherFormatsGiveNone) {
    for (const std::uint32_t format : {kQMPixelFormatV216, kQMPixelFormatX420, kQMPixelFormatXf20,
                                       kQMPixelFormat420v, kQMPixelFormatR10k}) {
        const auto buffer = QMPixelBuffer::create(8, 2, format);
        ASSERT_TRUE(buffer) << QMPixelFormatName(format);
        EXPECT_FALSE(P::sampleGammaEncodedRGB(*buffer, 0, 0, rec709Narrow(), true))
            << QMPixelFormatName(format);
        EXPECT_FALSE(P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), false)) << QMPixelFormatName(format);
    }
}

TEST(PreviewColorPipelineSampling, CenterSampleOfAOnePixelFrameReadsItsOnlyPixel) {
    const auto buffer = makeBGRA(1, 1, 0, 128, 255);
    const RGB bytes{1.0f, 128 / 255.0f, 0.0f};
    EXPECT_EQ(P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), false), bytes);
    EXPECT_EQ(P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), true), P::drawableEncodedRGB(bytes, true));
    EXPECT_FALSE(P::sampleCenterDrawableRGB(*buffer, std::nullopt, false));
    EXPECT_FALSE(P::sampleCenterDrawableRGB(*buffer, std::nullopt, true));
}

TEST(PreviewColorPipelineSampling, CenterSampleReadsHalfWidthAndHalfHeight) {
    const auto buffer = make2vuy(); // 4x2: the centre is (2, 1)
    const auto converted = P::sampleGammaEncodedRGB(*buffer, 2, 1, rec709Narrow(), false);
    ASSERT_TRUE(converted);
    EXPECT_EQ(P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), false),
              P::drawableEncodedRGB(*converted, false));
    EXPECT_EQ(P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), true),
              P::drawableEncodedRGB(*converted, true));
    // The default follows the process's legacy-gamma switch.
    EXPECT_EQ(P::sampleCenterDrawableRGB(*buffer, rec709Narrow()),
              P::sampleCenterDrawableRGB(*buffer, rec709Narrow(), P::legacyGammaEnabled()));
    // A contract the preview cannot convert from gives none.
    EXPECT_FALSE(P::sampleCenterDrawableRGB(*buffer, rec709WithoutMatrix(), false));
}

} // namespace
