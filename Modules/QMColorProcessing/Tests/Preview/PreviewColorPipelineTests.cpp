#include "Preview/PreviewColorTestSupport.h"

#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using namespace preview_test;
using P = PreviewColorPipeline;
using RGB = P::RGB;

void expectRGB(const RGB& actual, const RGB& expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " (red)";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " (green)";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " (blue)";
}

// Independent forward encoder: R'G'B' to integer Y'CbCr codes for a matrix's luma weights.
struct Codes {
    float y, cb, cr;
};
Codes encode(RGB rgb, double kr, double kb, int bitDepth, Range range) {
    const double kg = 1.0 - kr - kb;
    const double y = kr * rgb.r + kg * rgb.g + kb * rgb.b;
    const double cb = (rgb.b - y) / (2.0 * (1.0 - kb));
    const double cr = (rgb.r - y) / (2.0 * (1.0 - kr));
    const double m = bitDepth == 10 ? 4.0 : 1.0;
    if (range == Range::full) {
        const double d = bitDepth == 10 ? 1023.0 : 255.0;
        return {static_cast<float>(std::lround(y * d)), static_cast<float>(std::lround(128 * m + cb * d)),
                static_cast<float>(std::lround(128 * m + cr * d))};
    }
    return {static_cast<float>(std::lround(16 * m + 219 * m * y)),
            static_cast<float>(std::lround(128 * m + 224 * m * cb)),
            static_cast<float>(std::lround(128 * m + 224 * m * cr))};
}

const RGB bars75[] = {
    {0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0}, {0, 0.75f, 0.75f}, {0, 0.75f, 0},
    {0.75f, 0, 0.75f},     {0.75f, 0, 0},     {0, 0, 0.75f},     {0, 0, 0},
};

TEST(PreviewColorPipeline, Rec709EightBitBarsFromThePublishedCodes) {
    // 75% bars as a Rec.709 8-bit narrow-range generator writes them.
    struct Bar {
        const char* name;
        float y, cb, cr;
        RGB expected;
    };
    const Bar bars[] = {
        {"white", 180, 128, 128, {0.75f, 0.75f, 0.75f}}, {"yellow", 168, 44, 136, {0.75f, 0.75f, 0}},
        {"cyan", 145, 147, 44, {0, 0.75f, 0.75f}},       {"green", 133, 63, 52, {0, 0.75f, 0}},
        {"magenta", 63, 193, 204, {0.75f, 0, 0.75f}},    {"red", 51, 109, 212, {0.75f, 0, 0}},
        {"blue", 28, 212, 120, {0, 0, 0.75f}},           {"black", 16, 128, 128, {0, 0, 0}},
    };
    for (const Bar& bar : bars) {
        expectRGB(P::yCbCr8ToRGB709(bar.y, bar.cb, bar.cr), bar.expected, 0.008f, bar.name);
        expectRGB(P::yCbCrToRGBSignal(bar.y, bar.cb, bar.cr, 8, Matrix::rec709, Range::narrow, false),
                  bar.expected, 0.008f, bar.name);
        expectRGB(P::yCbCr10ToRGB709(bar.y * 4, bar.cb * 4, bar.cr * 4), bar.expected, 0.008f, bar.name);
    }
}

TEST(PreviewColorPipeline, Rec601EightBitBarsFromThePublishedCodes) {
    struct Bar {
        const char* name;
        float y, cb, cr;
        RGB expected;
    };
    const Bar bars[] = {
        {"yellow", 162, 44, 142, {0.75f, 0.75f, 0}}, {"cyan", 131, 156, 44, {0, 0.75f, 0.75f}},
        {"green", 112, 72, 58, {0, 0.75f, 0}},       {"magenta", 84, 184, 198, {0.75f, 0, 0.75f}},
        {"red", 65, 100, 212, {0.75f, 0, 0}},        {"blue", 35, 212, 114, {0, 0, 0.75f}},
    };
    for (const Bar& bar : bars) {
        expectRGB(P::yCbCrToRGBSignal(bar.y, bar.cb, bar.cr, 8, Matrix::rec601, Range::narrow, false),
                  bar.expected, 0.008f, bar.name);
    }
}

TEST(PreviewColorPipeline, BarsDecodeInEveryMatrixDepthAndRange) {
    struct MatrixCase {
        Matrix matrix;
        double kr, kb;
    };
    const MatrixCase matrices[] = {
        {Matrix::rec709, 0.2126, 0.0722}, {Matrix::rec601, 0.299, 0.114}, {Matrix::rec2020, 0.2627, 0.0593}};
    for (const auto& m : matrices) {
        for (const int depth : {8, 10}) {
            for (const Range range : {Range::narrow, Range::full, Range::unknown}) {
                const float tolerance = depth == 10 ? 0.002f : 0.008f;
                for (const RGB& bar : bars75) {
                    const Codes codes = encode(bar, m.kr, m.kb, depth, range);
                    expectRGB(P::yCbCrToRGBSignal(codes.y, codes.cb, codes.cr, depth, m.matrix, range, true),
                              bar, tolerance,
                              "matrix " + std::to_string(static_cast<int>(m.matrix)) + " depth " +
                                  std::to_string(depth) + " range " +
                                  std::to_string(static_cast<int>(range)));
                }
            }
        }
    }
}

TEST(PreviewColorPipeline, FixedDecodersHitBlackAndWhiteAndClamp) {
    expectRGB(P::yCbCr10ToRGB709(64, 512, 512), {0, 0, 0}, 1e-6f);
    expectRGB(P::yCbCr10ToRGB709(940, 512, 512), {1, 1, 1}, 1e-5f);
    EXPECT_EQ(P::yCbCr10ToRGB709(1023, 512, 512), (RGB{1, 1, 1}));
    EXPECT_EQ(P::yCbCr10ToRGB709(0, 512, 512), (RGB{0, 0, 0}));
    expectRGB(P::yCbCr8ToRGB709(235, 128, 128), {1, 1, 1}, 1e-5f);
    EXPECT_EQ(P::yCbCr8ToRGB709(255, 128, 128), (RGB{1, 1, 1}));
    EXPECT_EQ(P::yCbCr8ToRGB709(0, 128, 128), (RGB{0, 0, 0}));
}

TEST(PreviewColorPipeline, FixedDecodersAgreeWithTheGeneralDecoder) {
    // The fixed decoders hold their constants rounded to 32-bit floats; across the code range they
    // agree with the general Rec.709 narrow-range decode to within float rounding.
    for (int y = 0; y < 1024; y += 13) {
        for (int c = 0; c < 1024; c += 29) {
            const auto f = static_cast<float>(y), cb = static_cast<float>(c),
                       cr = static_cast<float>(1023 - c);
            expectRGB(P::yCbCr10ToRGB709(f, cb, cr),
                      P::yCbCrToRGBSignal(f, cb, cr, 10, Matrix::rec709, Range::narrow, false), 2e-5f,
                      "10-bit " + std::to_string(y) + "/" + std::to_string(c));
            if (y < 256 && c < 256) {
                expectRGB(P::yCbCr8ToRGB709(f, cb, static_cast<float>(255 - c)),
                          P::yCbCrToRGBSignal(f, cb, static_cast<float>(255 - c), 8, Matrix::rec709,
                                              Range::narrow, false),
                          2e-5f, "8-bit " + std::to_string(y) + "/" + std::to_string(c));
            }
        }
    }
}

TEST(PreviewColorPipeline, GeneralDecoderDepthAndRangeRules) {
    // Any depth but 10 decodes as 8 bits.
    EXPECT_EQ(P::yCbCrToRGBSignal(235, 128, 128, 12, Matrix::rec709, Range::narrow, true),
              P::yCbCrToRGBSignal(235, 128, 128, 8, Matrix::rec709, Range::narrow, true));
    expectRGB(P::yCbCrToRGBSignal(255, 128, 128, 12, Matrix::rec709, Range::full, true), {1, 1, 1}, 1e-6f);
    // Unknown range decodes as narrow.
    EXPECT_EQ(P::yCbCrToRGBSignal(500, 300, 700, 10, Matrix::rec2020, Range::unknown, false),
              P::yCbCrToRGBSignal(500, 300, 700, 10, Matrix::rec2020, Range::narrow, false));
    // Full range 10-bit white and mid grey.
    expectRGB(P::yCbCrToRGBSignal(1023, 512, 512, 10, Matrix::rec709, Range::full, false), {1, 1, 1}, 1e-6f);
}

TEST(PreviewColorPipeline, OnlyTheRec709MatrixIsClampedAndOnlyWithoutPreservation) {
    const RGB rec601 = P::yCbCrToRGBSignal(4, 128, 128, 8, Matrix::rec601, Range::narrow, false);
    EXPECT_LT(rec601.r, 0);
    EXPECT_LT(rec601.g, 0);
    EXPECT_LT(rec601.b, 0);
    EXPECT_EQ(P::yCbCrToRGBSignal(4, 128, 128, 8, Matrix::rec709, Range::narrow, false), (RGB{0, 0, 0}));
    EXPECT_LT(P::yCbCrToRGBSignal(4, 128, 128, 8, Matrix::rec709, Range::narrow, true).r, 0);
    EXPECT_GT(P::yCbCrToRGBSignal(254, 128, 128, 8, Matrix::rec2020, Range::narrow, false).g, 1);
    EXPECT_GT(P::yCbCrToRGBSignal(254, 128, 128, 8, Matrix::rec709, Range::narrow, true).g, 1);
}

TEST(PreviewColorPipeline, TransferCurvesAtKnownPoints) {
    struct Case {
        const char* name;
        float (*curve)(float);
        float input;
        float expected;
    };
    const Case cases[] = {
        {"709 decode toe", P::rec709GammaToLinear, 0.045f, 0.01f},
        {"709 decode negative stays negative", P::rec709GammaToLinear, -0.09f, -0.02f},
        {"709 decode white", P::rec709GammaToLinear, 1.0f, 1.0f},
        {"709 decode above white", P::rec709GammaToLinear, 1.099f * std::pow(2.0f, 0.45f) - 0.099f, 2.0f},
        {"709 decode mid", P::rec709GammaToLinear, 0.5f, 0.2597f},
        {"709 encode negative", P::rec709LinearToGamma, -1.0f, 0.0f},
        {"709 encode toe", P::rec709LinearToGamma, 0.01f, 0.045f},
        {"709 encode 18% grey", P::rec709LinearToGamma, 0.18f, 0.4090f},
        {"709 encode capped", P::rec709LinearToGamma, 4.0f, 1.0f},
        {"sRGB decode toe", P::sRGBGammaToLinear, 0.04f, 0.04f / 12.92f},
        {"sRGB decode mid", P::sRGBGammaToLinear, 0.5f, 0.2140f},
        {"sRGB encode clamps above", P::sRGBEncode, 2.0f, 1.0f},
        {"sRGB encode clamps below", P::sRGBEncode, -0.5f, 0.0f},
        {"sRGB encode toe", P::sRGBEncode, 0.003f, 0.03876f},
        {"sRGB encode mid", P::sRGBEncode, 0.2140f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(c.input), c.expected, 5e-4f) << c.name;
    }
    // The two 709 curves invert each other inside 0...1.
    for (float v = 0; v <= 1.0f; v += 0.05f) {
        EXPECT_NEAR(P::rec709LinearToGamma(P::rec709GammaToLinear(v)), v, 1e-5f) << v;
        EXPECT_NEAR(P::sRGBEncode(P::sRGBGammaToLinear(v)), v, 1e-5f) << v;
    }
    EXPECT_EQ(P::rec709GammaToLinear(RGB{0.045f, 1, 0}), (RGB{P::rec709GammaToLinear(0.045f), 1, 0}));
}

TEST(PreviewColorPipeline, PrimariesConversionKeepsWhiteAndRec709Input) {
    for (const Primaries primaries :
         {Primaries::rec709, Primaries::smpteC, Primaries::ebu3213, Primaries::rec2020, Primaries::p3D65}) {
        expectRGB(P::sourceLinearRGBToRec709({1, 1, 1}, primaries), {1, 1, 1}, 2e-6f,
                  std::to_string(static_cast<int>(primaries)));
    }
    EXPECT_EQ(P::sourceLinearRGBToRec709({1.5f, -0.2f, 0.3f}, Primaries::rec709), (RGB{1.5f, -0.2f, 0.3f}));
    // Pure Rec.2020 red lies outside Rec.709: not clamped.
    expectRGB(P::sourceLinearRGBToRec709({1, 0, 0}, Primaries::rec2020),
              {1.660491f, -0.1245505f, -0.0181508f}, 1e-6f);
    expectRGB(P::sourceLinearRGBToRec709({0, 1, 0}, Primaries::p3D65), {-0.2249402f, 1.0420569f, -0.0786361f},
              1e-6f);
}

TEST(PreviewColorPipeline, SignalConversionByPrimaries) {
    EXPECT_FALSE(P::sourceSignalRGBToRec709({0.5f, 0.5f, 0.5f}, Primaries::p3D65));
    EXPECT_EQ(P::sourceSignalRGBToRec709({1.2f, -0.1f, 0.5f}, Primaries::rec709), (RGB{1.2f, -0.1f, 0.5f}));
    // Rec.2020 red becomes an out-of-gamut Rec.709 red: the encode limits it to 0...1.
    const auto red = P::sourceSignalRGBToRec709({1, 0, 0}, Primaries::rec2020);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->r, 1.0f);
    EXPECT_EQ(red->g, 0.0f);
    EXPECT_EQ(red->b, 0.0f);
    // Greys stay grey for every convertible primaries.
    for (const Primaries primaries : {Primaries::smpteC, Primaries::ebu3213, Primaries::rec2020}) {
        const auto grey = P::sourceSignalRGBToRec709({0.5f, 0.5f, 0.5f}, primaries);
        ASSERT_TRUE(grey);
        expectRGB(*grey, {0.5f, 0.5f, 0.5f}, 2e-5f);
    }
    // A 75% SMPTE-C green, through linear light.
    const auto green = P::sourceSignalRGBToRec709({0, 0.75f, 0}, Primaries::smpteC);
    ASSERT_TRUE(green);
    const float linear = P::rec709GammaToLinear(0.75f);
    expectRGB(*green,
              {P::rec709LinearToGamma(0.0501814f * linear), P::rec709LinearToGamma(0.9657929f * linear),
               P::rec709LinearToGamma(-0.0043697f * linear)},
              1e-6f);
}

TEST(PreviewColorPipeline, BGRAConversionTable) {
    const RGB input{0.2f, 0.6f, 0.9f};
    EXPECT_EQ(P::sourceBGRASignalRGBToRec709(input, Primaries::rec709, Transfer::rec709), input);
    for (const Primaries primaries : {Primaries::smpteC, Primaries::ebu3213, Primaries::rec2020}) {
        EXPECT_EQ(P::sourceBGRASignalRGBToRec709(input, primaries, Transfer::rec709),
                  P::sourceSignalRGBToRec709(input, primaries));
    }
    const auto p3 = P::sourceBGRASignalRGBToRec709(input, Primaries::p3D65, Transfer::sRGB);
    ASSERT_TRUE(p3);
    EXPECT_EQ(*p3, P::rec709LinearToGamma(
                       P::sourceLinearRGBToRec709(P::sRGBGammaToLinear(input), Primaries::p3D65)));
    // Display P3 white stays white.
    expectRGB(*P::sourceBGRASignalRGBToRec709({1, 1, 1}, Primaries::p3D65, Transfer::sRGB), {1, 1, 1}, 2e-6f);

    struct Refused {
        Primaries primaries;
        Transfer transfer;
    };
    for (const Refused refused :
         {Refused{Primaries::rec709, Transfer::sRGB}, Refused{Primaries::p3D65, Transfer::rec709},
          Refused{Primaries::rec2020, Transfer::pq}, Refused{Primaries::rec2020, Transfer::hlg},
          Refused{Primaries::smpteC, Transfer::sRGB}}) {
        EXPECT_FALSE(P::sourceBGRASignalRGBToRec709(input, refused.primaries, refused.transfer))
            << static_cast<int>(refused.primaries) << "/" << static_cast<int>(refused.transfer);
    }
}

TEST(PreviewColorPipeline, DrawableModelWithAndWithoutLegacyGamma) {
    const RGB input{0.5f, 1.3f, -0.2f};
    EXPECT_EQ(P::shaderReturnRGB(input, false), (RGB{0.5f, 1, 0}));
    EXPECT_EQ(P::drawableEncodedRGB(input, false), (RGB{0.5f, 1, 0}));
    const RGB linear = P::shaderReturnRGB(input, true);
    EXPECT_EQ(linear, P::rec709GammaToLinear(input));
    EXPECT_GT(linear.g, 1.0f); // linear light is not clamped
    EXPECT_LT(linear.b, 0.0f);
    const RGB stored = P::drawableEncodedRGB(input, true);
    EXPECT_EQ(stored, P::sRGBEncode(P::rec709GammaToLinear(input)));
    EXPECT_NEAR(stored.r, 0.5465f, 5e-4f); // 709 mid grey lands brighter in an sRGB drawable
    EXPECT_NEAR(stored.g, 1.0f, 1e-6f);    // clamped before the sRGB curve
    EXPECT_EQ(stored.b, 0.0f);
}

TEST(PreviewColorPipeline, SwitchValuesAreOnOnlyForExactlyOne) {
    EXPECT_TRUE(P::switchValueIsOn("1"));
    for (const char* off : {"0", "", "true", "yes", "01", "1 ", " 1", "2"}) {
        EXPECT_FALSE(P::switchValueIsOn(off)) << "'" << off << "'";
    }
    EXPECT_FALSE(P::switchValueIsOn(nullptr));
}

TEST(PreviewColorPipeline, RGBDumpSwitchIsReadOnceAndKept) {
    // Each test runs in its own process under CTest, so this is the switch's first read.
    const qm_test::ScopedEnvironmentVariable dump("QM_PREVIEW_RGB_DUMP", "1");
    const bool first = P::rgbDumpEnabled();
    EXPECT_TRUE(first);
    dump.set("0");
    EXPECT_EQ(P::rgbDumpEnabled(), first);
    dump.set(nullptr);
    EXPECT_EQ(P::rgbDumpEnabled(), first);
}

TEST(PreviewColorPipeline, LegacyGammaSwitchIsReadOnceAndKept) {
    const qm_test::ScopedEnvironmentVariable legacyGamma("QM_PREVIEW_LEGACY_GAMMA", "yes");
    const bool first = P::legacyGammaEnabled();
    EXPECT_FALSE(first);
    legacyGamma.set("1");
    EXPECT_EQ(P::legacyGammaEnabled(), first);
}

} // namespace
