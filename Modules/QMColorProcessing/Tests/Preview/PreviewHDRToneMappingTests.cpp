#include "Preview/PreviewColorTestSupport.h"

#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <cmath>
#include <limits>

namespace {

using namespace preview_test;
using T = PreviewHDRToneMapping;
using RGB = T::RGB;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Independent ST 2084 inverse EOTF (cd/m² to signal), in double precision.
float pqSignalFor(double nits) {
    const double m1 = 2610.0 / 16384.0, m2 = 2523.0 / 4096.0 * 128.0;
    const double c1 = 3424.0 / 4096.0, c2 = 2413.0 / 4096.0 * 32.0, c3 = 2392.0 / 4096.0 * 32.0;
    const double y = std::pow(nits / 10000.0, m1);
    return static_cast<float>(std::pow((c1 + c2 * y) / (1.0 + c3 * y), m2));
}

TEST(PreviewHDRToneMapping, TransferNeedsAnExactContract) {
    struct Case {
        const char* name;
        Contract contract;
        std::optional<Transfer> expected;
    };
    const Case cases[] = {
        {"PQ", pqNarrow(), Transfer::pq},
        {"HLG", hlg(Range::full), Transfer::hlg},
        {"PQ space with HLG transfer",
         Contract(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                  Transfer::hlg),
         std::nullopt},
        {"HLG space with PQ transfer",
         Contract(VideoColorSpace::rec2020HLG, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                  Transfer::pq),
         std::nullopt},
        {"no matrix",
         Contract(VideoColorSpace::rec2020PQ, std::nullopt, Range::narrow, Primaries::rec2020, Transfer::pq),
         std::nullopt},
        {"no primaries",
         Contract(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::narrow, std::nullopt, Transfer::pq),
         std::nullopt},
        {"709 primaries",
         Contract(VideoColorSpace::rec2020HLG, Matrix::rec2020, Range::narrow, Primaries::rec709,
                  Transfer::hlg),
         std::nullopt},
        {"709 matrix",
         Contract(VideoColorSpace::rec2020PQ, Matrix::rec709, Range::narrow, Primaries::rec2020,
                  Transfer::pq),
         std::nullopt},
        {"SDR 2020",
         Contract(VideoColorSpace::rec2020, Matrix::rec2020, Range::narrow, Primaries::rec2020, Transfer::pq),
         std::nullopt},
        {"Rec.709", rec709Narrow(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::transfer(c.contract), c.expected) << c.name;
    }
}

TEST(PreviewHDRToneMapping, PQEOTFKnownValues) {
    EXPECT_NEAR(T::pqToNits(1), 10000.0f, 0.5f);
    EXPECT_EQ(T::pqToNits(0), 0.0f);
    EXPECT_NEAR(T::pqToNits(0.5f), 92.25f, 0.05f);
    EXPECT_EQ(T::pqToNits(nan), 0.0f);
    EXPECT_EQ(T::pqToNits(infinity), 0.0f);
    EXPECT_EQ(T::pqToNits(-0.5f), 0.0f);
    EXPECT_NEAR(T::pqToNits(1.5f), 10000.0f, 0.5f);
    for (const double nits : {0.1, 1.0, 100.0, 203.0, 1000.0, 4000.0}) {
        EXPECT_NEAR(T::pqToNits(pqSignalFor(nits)), nits, nits * 1e-3) << nits;
    }
}

TEST(PreviewHDRToneMapping, HLGInverseOETFKnownValues) {
    EXPECT_FLOAT_EQ(T::hlgToSceneLinear(0.5f), 1.0f / 12.0f);
    EXPECT_NEAR(T::hlgToSceneLinear(1), 1.0f, 1e-5f);
    EXPECT_NEAR(T::hlgToSceneLinear(2), T::hlgToSceneLinear(1), 0.0f);
    EXPECT_FLOAT_EQ(T::hlgToSceneLinear(0.25f), 0.0625f / 3.0f);
    EXPECT_EQ(T::hlgToSceneLinear(0), 0.0f);
    EXPECT_EQ(T::hlgToSceneLinear(-0.1f), 0.0f);
    EXPECT_EQ(T::hlgToSceneLinear(nan), 0.0f);
    // Continuous at the knee.
    EXPECT_NEAR(T::hlgToSceneLinear(0.5001f), 1.0f / 12.0f, 1e-4f);
}

TEST(PreviewHDRToneMapping, DisplayLightOfBothTransfers) {
    const auto hlgWhite = T::linearNits({1, 1, 1}, Transfer::hlg);
    ASSERT_TRUE(hlgWhite);
    EXPECT_NEAR(hlgWhite->r, 1000.0f, 0.05f);
    EXPECT_NEAR(hlgWhite->g, 1000.0f, 0.05f);
    EXPECT_NEAR(hlgWhite->b, 1000.0f, 0.05f);
    // HLG reference white (75% signal) lands near 203 cd/m² on a 1000 cd/m² display.
    const auto reference = T::linearNits({0.75f, 0.75f, 0.75f}, Transfer::hlg);
    ASSERT_TRUE(reference);
    EXPECT_NEAR(reference->g, 203.0f, 1.0f);
    // PQ is per channel.
    const auto pq = T::linearNits({pqSignalFor(100), 0, 1}, Transfer::pq);
    ASSERT_TRUE(pq);
    EXPECT_NEAR(pq->r, 100.0f, 0.1f);
    EXPECT_EQ(pq->g, 0.0f);
    EXPECT_NEAR(pq->b, 10000.0f, 0.5f);
    EXPECT_FALSE(T::linearNits({0.5f, 0.5f, 0.5f}, Transfer::rec709));
    EXPECT_FALSE(T::linearNits({0.5f, 0.5f, 0.5f}, Transfer::sRGB));
    EXPECT_FALSE(T::signalRec709({0.5f, 0.5f, 0.5f}, Transfer::rec709));
    EXPECT_FALSE(T::signalRec709({0.5f, 0.5f, 0.5f}, Transfer::sRGB));
}

TEST(PreviewHDRToneMapping, MethodACurveKnownValues) {
    EXPECT_NEAR(T::methodAMappedSignalLuma(1), 1.0f, 1e-5f);
    EXPECT_EQ(T::methodAMappedSignalLuma(0), 0.0f);
    EXPECT_EQ(T::methodAMappedSignalLuma(-1), 0.0f);
    EXPECT_EQ(T::methodAMappedSignalLuma(nan), 0.0f);
    EXPECT_EQ(T::methodAMappedSignalLuma(infinity), 0.0f);
    EXPECT_EQ(T::methodAMappedSignalLuma(3), T::methodAMappedSignalLuma(1));

    EXPECT_NEAR(T::mappedLuminance(1000), 1.0f, 1e-5f);
    EXPECT_NEAR(T::mappedLuminance(2000), 1.0f, 1e-5f);
    EXPECT_NEAR(T::mappedLuminance(100), 0.227f, 0.001f);
    EXPECT_NEAR(T::mappedLuminance(203), 0.406f, 0.001f);
    EXPECT_EQ(T::mappedLuminance(0), 0.0f);
    EXPECT_EQ(T::mappedLuminance(nan), 0.0f);
    EXPECT_EQ(T::mappedLuminance(-5), 0.0f);
    // The curve rises monotonically over the HDR range.
    float previous = 0;
    for (float nits = 1; nits <= 1000; nits += 7) {
        const float mapped = T::mappedLuminance(nits);
        EXPECT_GT(mapped, previous) << nits;
        previous = mapped;
    }
    // The rho constants are 1 + 32 (L / 10000)^(1/2.4).
    EXPECT_NEAR(T::rhoHDR, 1 + 32 * std::pow(0.1, 1 / 2.4), 1e-5);
    EXPECT_NEAR(T::rhoSDR, 1 + 32 * std::pow(0.01, 1 / 2.4), 1e-5);
}

TEST(PreviewHDRToneMapping, MethodASignalOfBlackAndNonFiniteIsBlack) {
    EXPECT_EQ(T::methodASDRSignalRec2020({0, 0, 0}), (RGB{0, 0, 0}));
    EXPECT_EQ(T::methodASDRSignalRec2020({100, infinity, 100}), (RGB{0, 0, 0}));
    EXPECT_EQ(T::methodASDRSignalRec2020({nan, 1, 1}), (RGB{0, 0, 0}));
    EXPECT_EQ(T::methodASDRSignalRec2020({-5, -5, -5}), (RGB{0, 0, 0}));
    EXPECT_EQ(T::linearRec709({nan, 0, 0}), (RGB{0, 0, 0}));
}

TEST(PreviewHDRToneMapping, GreysMapThroughTheLumaCurve) {
    for (const float nits : {100.0f, 203.0f, 1000.0f}) {
        const RGB s = T::methodASDRSignalRec2020({nits, nits, nits});
        const float expected = T::methodAMappedSignalLuma(std::pow(nits / 1000.0f, 1.0f / 2.4f));
        expectNear(s.r, expected, 1e-5f);
        expectNear(s.g, expected, 1e-5f);
        expectNear(s.b, expected, 1e-5f);
        const RGB linear = T::linearRec709({nits, nits, nits});
        expectNear(linear.g, T::mappedLuminance(nits), 1e-4f);
    }
}

TEST(PreviewHDRToneMapping, PQ100NitsAndHLGReferenceWhiteLandOnTheSDRCurve) {
    // PQ 100 cd/m² grey: about 22.7% linear SDR.
    const auto pq100 = T::signalRec709({pqSignalFor(100), pqSignalFor(100), pqSignalFor(100)}, Transfer::pq);
    ASSERT_TRUE(pq100);
    const float pq100Expected = PreviewColorPipeline::rec709LinearToGamma(0.227f);
    expectNear(pq100->r, pq100Expected, 0.002f);
    expectNear(pq100->g, pq100Expected, 0.002f);
    expectNear(pq100->b, pq100Expected, 0.002f);
    // HLG reference white (75%) and PQ 203 cd/m²: about 40.6% linear SDR.
    const float white = PreviewColorPipeline::rec709LinearToGamma(0.406f);
    const auto hlgWhite = T::signalRec709({0.75f, 0.75f, 0.75f}, Transfer::hlg);
    const auto pq203 = T::signalRec709({pqSignalFor(203), pqSignalFor(203), pqSignalFor(203)}, Transfer::pq);
    ASSERT_TRUE(hlgWhite);
    ASSERT_TRUE(pq203);
    expectNear(hlgWhite->g, white, 0.003f);
    expectNear(pq203->g, white, 0.002f);
    // Peak white stays white.
    const auto peak = T::signalRec709({1, 1, 1}, Transfer::hlg);
    ASSERT_TRUE(peak);
    expectNear(peak->r, 1.0f, 1e-4f);
}

TEST(PreviewHDRToneMapping, SaturatedColoursAreMappedIntoRec709Range) {
    // A saturated Rec.2020 red at 1000 cd/m² is clamped to the Rec.709 gamut edge.
    const RGB linear = T::linearRec709({1000, 0, 0});
    EXPECT_GT(linear.r, 0.0f);
    EXPECT_LE(linear.r, 1.0f);
    EXPECT_EQ(linear.g, 0.0f);
    EXPECT_EQ(linear.b, 0.0f);
    // Reds lose a little luma: Ytmo = Ysdr - 0.1 Cr.
    const RGB s = T::methodASDRSignalRec2020({1000, 0, 0});
    const float y = 0.2627f * 1.0f;
    const float ysdr = T::methodAMappedSignalLuma(y);
    const float cr = ysdr / (1.1f * y) * (1.0f - y) / 1.4746f;
    expectNear(s.r, ysdr - 0.1f * cr + 1.4746f * cr, 1e-5f);
}

} // namespace
