#include "Preview/PreviewColorTestSupport.h"

#include <QMColorProcessing/CDL/CDLMath.h>
#include <QMColorProcessing/Monitor/MonitorAssistEnablePolicy.h>
#include <QMColorProcessing/Monitor/MonitorSpotMeterPolicy.h>
#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <limits>

namespace {

using namespace preview_test;
using Policy = MonitorSpotMeterPolicy;
using RGB = Policy::RGB;
using Point = Policy::Point;
using Size = Policy::Size;
using PixelIndex = Policy::PixelIndex;
using Transform = Policy::DisplayTransform;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr float nanf = std::numeric_limits<float>::quiet_NaN();

// A frame carrying a capture receipt ("v1:<transfer>:<colorimetry>:<range>:1"; transfer 2 = HLG,
// 3 = PQ; colorimetry 2 = Rec.2020; range 1 = narrow, 2 = full), so that it resolves to an exact
// contract of its own.
QMPixelBufferRef frameWithReceipt(std::uint32_t format, std::int32_t width, std::int32_t height,
                                  const std::string& receipt) {
    auto buffer = QMPixelBuffer::create(width, height, format);
    buffer->setAttachment(Contract::exactReceiptAttachmentKey(), receipt, QMAttachmentMode::shouldPropagate);
    return buffer;
}

Contract resolved(const QMPixelBufferRef& buffer) {
    const auto contract = Contract::resolve(*buffer);
    EXPECT_TRUE(contract);
    return contract.value_or(rec709Narrow());
}

void putPlanar10(QMPixelBuffer& buffer, std::size_t x, std::size_t y, std::uint16_t luma, std::uint16_t cb,
                 std::uint16_t cr) {
    put16LE(buffer.planeBytes(0), y * buffer.bytesPerRowOfPlane(0) + 2 * x,
            static_cast<std::uint16_t>(luma << 6));
    const std::size_t chroma = (y / 2) * buffer.bytesPerRowOfPlane(1) + (x / 2) * 4;
    put16LE(buffer.planeBytes(1), chroma, static_cast<std::uint16_t>(cb << 6));
    put16LE(buffer.planeBytes(1), chroma + 2, static_cast<std::uint16_t>(cr << 6));
}

const Policy::Measured* measured(const Policy::Sample& sample) {
    return std::get_if<Policy::Measured>(&sample.status);
}

TEST(MonitorAssistEnablePolicy, BlocksWithoutAReadableSDRPicture) {
    EXPECT_TRUE(MonitorAssistEnablePolicy::pictureBlocksEnable(nullptr));
    EXPECT_FALSE(MonitorAssistEnablePolicy::pictureBlocksEnable(
        frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:1:1:1:1")));
    // No colour evidence at all: no contract.
    EXPECT_TRUE(
        MonitorAssistEnablePolicy::pictureBlocksEnable(QMPixelBuffer::create(12, 2, kQMPixelFormatV210)));
    EXPECT_TRUE(MonitorAssistEnablePolicy::pictureBlocksEnable(
        frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:3:2:1:1")));
    EXPECT_TRUE(MonitorAssistEnablePolicy::pictureBlocksEnable(
        frameWithReceipt(kQMPixelFormatX420, 12, 2, "v1:2:2:1:1")));
}

TEST(MonitorSpotMeterPolicy, DomainAndLookMeasurability) {
    EXPECT_EQ(Policy::domain(true), Policy::Domain::inputSignal);
    EXPECT_EQ(Policy::domain(false), Policy::Domain::displayedLook);

    EXPECT_TRUE(Policy::lookCanBeMeasured(0, false, false));
    EXPECT_TRUE(Policy::lookCanBeMeasured(-1, false, false));
    EXPECT_FALSE(Policy::lookCanBeMeasured(0.001, false, false));
    EXPECT_FALSE(Policy::lookCanBeMeasured(nan, false, false));
    EXPECT_FALSE(Policy::lookCanBeMeasured(0, true, false));
    EXPECT_FALSE(Policy::lookCanBeMeasured(0, false, true));
}

TEST(MonitorSpotMeterPolicy, PixelIndexFitsTheFrameIntoTheTile) {
    struct Case {
        const char* name;
        Point point;
        std::optional<PixelIndex> expected;
    };
    const Case cases[] = {
        {"band above the picture", {200, 50}, std::nullopt},
        {"centre", {200, 200}, PixelIndex{960, 540}},
        {"bottom right edge clamps", {400, 312.5}, PixelIndex{1919, 1079}},
        {"top left corner", {0, 87.5}, PixelIndex{0, 0}},
        {"just inside the band", {10, 87.6}, PixelIndex{48, 0}},
        {"band below the picture", {200, 312.6}, std::nullopt},
        {"left of the tile", {-0.1, 200}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Policy::pixelIndex(c.point, {400, 400}, 1920, 1080), c.expected) << c.name;
    }
    // A tall frame in a wide tile fills the height with bands at the sides.
    EXPECT_EQ(Policy::pixelIndex({250, 100}, {400, 200}, 100, 200), (PixelIndex{99, 100}));
    EXPECT_EQ(Policy::pixelIndex({250.1, 100}, {400, 200}, 100, 200), std::nullopt);
    EXPECT_EQ(Policy::pixelIndex({151, 0}, {400, 200}, 100, 200), (PixelIndex{1, 0}));
}

TEST(MonitorSpotMeterPolicy, PixelIndexUndoesTheDisplayTransform) {
    // A square frame in a square tile: 100 points for 100 pixels.
    struct Case {
        const char* name;
        Transform transform;
        Point point;
        PixelIndex expected;
    };
    const Case cases[] = {
        {"identity", Transform::identity(), {60, 50}, {60, 50}},
        {"90", {90, 1, 1}, {60, 50}, {50, 40}},
        {"450 as 90", {450, 1, 1}, {60, 50}, {50, 40}},
        {"-270 as 90", {-270, 1, 1}, {60, 50}, {50, 40}},
        {"-90", {-90, 1, 1}, {60, 50}, {50, 60}},
        {"270", {270, 1, 1}, {60, 50}, {50, 60}},
        {"180", {180, 1, 1}, {60, 55}, {40, 45}},
        {"-180", {-180, 1, 1}, {60, 55}, {40, 45}},
        {"360 as none", {360, 1, 1}, {60, 55}, {60, 55}},
        {"mirror", {0, -1, 1}, {60, 50}, {40, 50}},
        {"zoom", {0, 2, 2}, {70, 30}, {60, 40}},
        {"45", {45, 1, 1}, {50 + 10 * std::sqrt(2.0), 50}, {60, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Policy::pixelIndex(c.point, {100, 100}, 100, 100, c.transform), c.expected) << c.name;
    }
    EXPECT_TRUE((Transform{0, 1, 1}).isIdentity());
    EXPECT_FALSE((Transform{360, 1, 1}).isIdentity());
    EXPECT_FALSE((Transform{0, -1, 1}).isIdentity());
}

TEST(MonitorSpotMeterPolicy, PixelIndexRefusesUnusableInput) {
    struct Case {
        const char* name;
        Point point;
        Size tile;
        std::int64_t width, height;
        Transform transform;
    };
    const Case cases[] = {
        {"tile width 1", {0.5, 50}, {1, 100}, 100, 100, {}},
        {"tile height 0", {50, 0}, {100, 0}, 100, 100, {}},
        {"tile NaN", {50, 50}, {nan, 100}, 100, 100, {}},
        {"buffer width 0", {50, 50}, {100, 100}, 0, 100, {}},
        {"buffer height negative", {50, 50}, {100, 100}, 100, -1, {}},
        {"point NaN", {nan, 50}, {100, 100}, 100, 100, {}},
        {"point infinite", {std::numeric_limits<double>::infinity(), 50}, {100, 100}, 100, 100, {}},
        {"scale 0", {50, 50}, {100, 100}, 100, 100, {0, 0, 1}},
        {"scale NaN", {50, 50}, {100, 100}, 100, 100, {0, 1, nan}},
        {"rotation NaN", {50, 50}, {100, 100}, 100, 100, {nan, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Policy::pixelIndex(c.point, c.tile, c.width, c.height, c.transform)) << c.name;
    }
}

TEST(MonitorSpotMeterPolicy, LumaIREPerMatrix) {
    for (const Matrix matrix : {Matrix::rec709, Matrix::rec601, Matrix::rec2020}) {
        EXPECT_NEAR(Policy::lumaIRE({1, 1, 1}, matrix), 100.0f, 1e-4f);
        EXPECT_EQ(Policy::lumaIRE({0, 0, 0}, matrix), 0.0f);
    }
    EXPECT_NEAR(Policy::lumaIRE({0.5f, 0, 0}, Matrix::rec601), 14.95f, 1e-4f);
    EXPECT_NEAR(Policy::lumaIRE({0, 0.5f, 0}, Matrix::rec709), 35.76f, 1e-4f);
    EXPECT_NEAR(Policy::lumaIRE({0, 0, 1}, Matrix::rec2020), 5.93f, 1e-4f);
}

TEST(MonitorSpotMeterPolicy, ApplyCDLFollowsTheRecord) {
    PreviewCDLParams params;
    params.slope = {1.2f, 1, 0.8f, 0};
    params.offset = {-0.2f, 0.05f, 0, 0};
    params.power = {1, 1.1f, 1, 0};
    params.saturation = 0.5f;
    params.enabled = 1;
    const RGB input{1.4f, 0.3f, -0.1f};
    auto expected = [&](CDLStyle style, float amount) {
        const CDLGrade grade{{1.2f, 1, 0.8f}, {-0.2f, 0.05f, 0}, {1, 1.1f, 1}, 0.5f, style};
        const auto out = CDLMath::apply({input.r, input.g, input.b}, grade, amount);
        return RGB{out[0], out[1], out[2]};
    };
    // The three styles give different results for this input, so the mapping is visible.
    ASSERT_NE(expected(CDLStyle::legacy, 1), expected(CDLStyle::ascFwd, 1));
    ASSERT_NE(expected(CDLStyle::legacy, 1), expected(CDLStyle::ascNoClamp, 1));
    struct Case {
        float processingStyle;
        CDLStyle style;
    };
    const Case cases[] = {{0, CDLStyle::legacy},    {1, CDLStyle::ascFwd}, {2, CDLStyle::ascNoClamp},
                          {1.5f, CDLStyle::legacy}, {3, CDLStyle::legacy}, {nanf, CDLStyle::legacy},
                          {-1, CDLStyle::legacy}};
    for (const Case& c : cases) {
        params.processingStyle = c.processingStyle;
        EXPECT_EQ(Policy::applyCDL(input, params), expected(c.style, 1)) << c.processingStyle;
    }
    params.processingStyle = 0;
    params.strengthInv = 0.25f;
    EXPECT_EQ(Policy::applyCDL(input, params), expected(CDLStyle::legacy, 0.75f));
    params.strengthInv = 1;
    EXPECT_EQ(Policy::applyCDL(input, params), input);

    params.strengthInv = 0;
    for (const float off : {0.49f, 0.0f, -3.0f, nanf}) {
        params.enabled = off;
        EXPECT_EQ(Policy::applyCDL(input, params), input) << off;
    }
    params.enabled = 2; // on, but outside bounded floats for the renderer
    EXPECT_EQ(Policy::applyCDL(input, params), expected(CDLStyle::legacy, 1));
}

TEST(MonitorSpotMeterPolicy, HDRMetricsOfSignalTriples) {
    const Contract hlgNarrow = hlg(Range::narrow);
    const auto outside = Policy::hdrMetrics({1.0f, 1.0f, 1.01f}, hlgNarrow);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->basis, Policy::HDRBasis::hlgNominal1000);
    EXPECT_FALSE(outside->luminanceNits);
    EXPECT_FALSE(Policy::hdrMetrics({0.5f, nanf, 0.5f}, hlgNarrow));
    EXPECT_FALSE(Policy::hdrMetrics({0.5f, 0.5f, 0.5f}, rec709Narrow()));
    const Contract processed(VideoColorSpace::rec2020HLG, Matrix::rec2020, Range::narrow, Primaries::rec2020,
                             Transfer::hlg, Disposition::processedRec709);
    EXPECT_FALSE(Policy::hdrMetrics({0.5f, 0.5f, 0.5f}, processed));

    const auto white = Policy::hdrMetrics({0.75f, 0.75f, 0.75f}, hlgNarrow);
    ASSERT_TRUE(white);
    ASSERT_TRUE(white->luminanceNits);
    EXPECT_NEAR(*white->luminanceNits, 203.0f, 1.0f);

    const auto pq = Policy::hdrMetrics({0.5081f, 0.5081f, 0.5081f}, pqNarrow());
    ASSERT_TRUE(pq);
    EXPECT_EQ(pq->basis, Policy::HDRBasis::pqAbsolute);
    ASSERT_TRUE(pq->luminanceNits);
    EXPECT_NEAR(*pq->luminanceNits, 100.0f, 0.2f);
    const auto black = Policy::hdrMetrics({0, 0, 0}, pqNarrow());
    ASSERT_TRUE(black);
    EXPECT_EQ(black->luminanceNits, 0.0f);
    const auto below = Policy::hdrMetrics({-0.01f, 0, 0}, pqNarrow());
    ASSERT_TRUE(below);
    EXPECT_FALSE(below->luminanceNits);
}

TEST(MonitorSpotMeterPolicy, SampleHDRReadsV210Groups) {
    const auto buffer = frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:2:2:1:1"); // HLG, narrow
    const std::size_t row1 = buffer->bytesPerRow();
    putV210Group(buffer->bytes(), row1 + 16, {448, 721, 576, 700, 500, 600, 520, 610, 530, 620, 540, 630});
    const Contract contract = resolved(buffer);
    ASSERT_EQ(PreviewHDRToneMapping::transfer(contract), Transfer::hlg);

    const auto sample = Policy::sampleHDR(*buffer, 7, 1, contract, Policy::Domain::inputSignal);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->domain, Policy::Domain::inputSignal);
    const auto* reading = measured(*sample);
    ASSERT_TRUE(reading);
    const RGB signal =
        PreviewColorPipeline::yCbCrToRGBSignal(700, 448, 576, 10, Matrix::rec2020, Range::narrow, true);
    EXPECT_EQ(reading->rgb, signal);
    EXPECT_NEAR(reading->ire, 100.0f * (0.2627f * signal.r + 0.678f * signal.g + 0.0593f * signal.b), 1e-4f);
    EXPECT_EQ(reading->pixelX, 7);
    EXPECT_EQ(reading->pixelY, 1);
    EXPECT_EQ(reading->width, 12);
    EXPECT_EQ(reading->height, 2);
    EXPECT_EQ(sample->hdrMetrics, Policy::hdrMetrics(signal, contract));
    ASSERT_TRUE(sample->hdrMetrics && sample->hdrMetrics->luminanceNits);

    // x = 8 takes Y2 with the group's second chroma pair.
    const auto third = Policy::sampleHDR(*buffer, 8, 1, contract, Policy::Domain::inputSignal);
    ASSERT_TRUE(third && measured(*third));
    EXPECT_EQ(measured(*third)->rgb, PreviewColorPipeline::yCbCrToRGBSignal(
                                         600, 500, 520, 10, Matrix::rec2020, Range::narrow, true));

    for (const auto& [x, y] : {std::pair{12, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_FALSE(Policy::sampleHDR(*buffer, x, y, contract, Policy::Domain::inputSignal))
            << x << "," << y;
    }
}

TEST(MonitorSpotMeterPolicy, SampleHDRDisplayedLookIsUnavailable) {
    const auto buffer = frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:3:2:1:1"); // PQ, narrow
    const Contract contract = resolved(buffer);
    const auto sample = Policy::sampleHDR(*buffer, 999, 999, contract, Policy::Domain::displayedLook);
    ASSERT_TRUE(sample);
    EXPECT_EQ(*sample,
              (Policy::Sample{Policy::Domain::displayedLook, Policy::LookUnavailable{}, std::nullopt}));
}

TEST(MonitorSpotMeterPolicy, SampleHDRReadsBiPlanarFrames) {
    struct Case {
        std::uint32_t format;
        std::string receipt;
        Range range;
    };
    for (const Case& c : {Case{kQMPixelFormatX420, "v1:3:2:1:1", Range::narrow},
                          Case{kQMPixelFormatXf20, "v1:2:2:2:1", Range::full}}) {
        const auto buffer = frameWithReceipt(c.format, 6, 4, c.receipt);
        putPlanar10(*buffer, 3, 3, 600, 400, 700);
        putPlanar10(*buffer, 2, 3, 610, 400, 700);
        const Contract contract = resolved(buffer);
        ASSERT_EQ(contract.range(), c.range);
        const auto sample = Policy::sampleHDR(*buffer, 3, 3, contract, Policy::Domain::inputSignal);
        ASSERT_TRUE(sample) << QMPixelFormatName(c.format);
        ASSERT_TRUE(measured(*sample));
        EXPECT_EQ(measured(*sample)->rgb,
                  PreviewColorPipeline::yCbCrToRGBSignal(600, 400, 700, 10, Matrix::rec2020, c.range, true));
        EXPECT_TRUE(sample->hdrMetrics);
    }
}

TEST(MonitorSpotMeterPolicy, SampleHDRRefusesFramesItCannotRead) {
    // An x420 frame whose contract says full range.
    const auto x420 = frameWithReceipt(kQMPixelFormatX420, 6, 4, "v1:3:2:1:1");
    const Contract fullPQ(VideoColorSpace::rec2020PQ, Matrix::rec2020, Range::full, Primaries::rec2020,
                          Transfer::pq);
    EXPECT_FALSE(Policy::sampleHDR(*x420, 0, 0, fullPQ, Policy::Domain::inputSignal));
    // A contract other than the buffer's own.
    EXPECT_FALSE(Policy::sampleHDR(*x420, 0, 0, pqNarrow(), Policy::Domain::inputSignal));
    EXPECT_FALSE(Policy::sampleHDR(*x420, 0, 0, pqNarrow(), Policy::Domain::displayedLook));
    // A full-range v210 frame.
    const auto fullV210 = frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:2:2:2:1");
    EXPECT_FALSE(Policy::sampleHDR(*fullV210, 0, 0, resolved(fullV210), Policy::Domain::inputSignal));
    // An SDR frame.
    const auto sdr = frameWithReceipt(kQMPixelFormatV210, 12, 2, "v1:1:1:1:1");
    EXPECT_FALSE(Policy::sampleHDR(*sdr, 0, 0, resolved(sdr), Policy::Domain::inputSignal));
    // A format the meter does not read.
    const auto twoVuy = frameWithReceipt(kQMPixelFormat2vuy, 12, 2, "v1:3:2:1:1");
    if (const auto contract = Contract::resolve(*twoVuy)) {
        EXPECT_FALSE(Policy::sampleHDR(*twoVuy, 0, 0, *contract, Policy::Domain::inputSignal));
    }
}

TEST(MonitorSpotMeterPolicy, SampleHDRKeepsReadingsOutsideTheMeasurableRange) {
    // Super-white in a narrow-range HLG frame: measured, with the basis but no luminance.
    const auto buffer = frameWithReceipt(kQMPixelFormatV210, 6, 1, "v1:2:2:1:1");
    putV210Group(buffer->bytes(), 0, {512, 1019, 512, 64, 512, 64, 512, 64, 512, 64, 512, 64});
    const auto sample = Policy::sampleHDR(*buffer, 0, 0, resolved(buffer), Policy::Domain::inputSignal);
    ASSERT_TRUE(sample);
    ASSERT_TRUE(measured(*sample));
    EXPECT_GT(measured(*sample)->ire, 100.0f);
    ASSERT_TRUE(sample->hdrMetrics);
    EXPECT_EQ(sample->hdrMetrics->basis, Policy::HDRBasis::hlgNominal1000);
    EXPECT_FALSE(sample->hdrMetrics->luminanceNits);
}

} // namespace
