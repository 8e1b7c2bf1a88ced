// The GPU paths against the processor paths. Tolerances: the GPU computes the same steps in 32-bit
// floats but its pow, division and rounding may differ from the processor's in the last bits, so a
// Y'CbCr code may land one step away (two for 10-bit codes, whose steps are four times finer) and a
// BGRA byte one step away.

#include "LUT/Baker/QMLUTBakerTestSupport.h"

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <cmath>
#include <cstdlib>

namespace {

constexpr QMProcessingColorContract kContract = QMProcessingColorContract::rec709Narrow();

// A 17-point lattice with a curve per channel: red squared, green inverted, blue mixed with red.
std::string curvedLUT() {
    std::string text = "TITLE \"curve\"\nLUT_3D_SIZE 17\n";
    for (int b = 0; b < 17; ++b) {
        for (int g = 0; g < 17; ++g) {
            for (int r = 0; r < 17; ++r) {
                const double rf = r / 16.0;
                const double gf = g / 16.0;
                const double bf = b / 16.0;
                text += std::to_string(rf * rf) + " " + std::to_string(1.0 - gf) + " " +
                        std::to_string(0.5 * (rf + bf)) + "\n";
            }
        }
    }
    return text;
}

QMCDLParams someGrade() {
    QMCDLParams grade;
    grade.slope = {1.2f, 0.9f, 1.05f, 0};
    grade.offset = {-0.02f, 0.03f, 0.0f, 0};
    grade.power = {0.9f, 1.1f, 1.0f, 0};
    grade.saturation = 1.3f;
    grade.enabled = 1;
    grade.strengthInv = 0.2f;
    grade.processingStyle = 0;
    return grade;
}

// Configures a baker on the processor or the GPU path.
void configure(QMLUTBaker& baker, bool gpu, const std::string& lut, double strength,
               const QMCDLParams& grade) {
    qm_test::ScopedEnvironmentVariable path("QM_LUT_BAKER_FORCE_CPU", gpu ? "0" : "1");
    ASSERT_TRUE(lut.empty() ? baker.configureIdentity() : baker.configureText(lut, strength, "test"));
    ASSERT_EQ(baker.isMetalEnabled(), gpu);
    baker.setStrength(strength);
    baker.setCDL(grade);
}

// The largest difference between two frames' samples (bytes for 8-bit formats, 10-bit samples for
// v210).
int largestDifference(const QMPixelBuffer& a, const QMPixelBuffer& b) {
    int largest = 0;
    if (a.pixelFormat() == kQMPixelFormatV210) {
        for (std::size_t offset = 0; offset + 16 <= a.bytes().size(); offset += 16) {
            const auto pa = V210UnpackGroup(a.bytes().subspan(offset).first<16>());
            const auto pb = V210UnpackGroup(b.bytes().subspan(offset).first<16>());
            for (std::size_t k = 0; k < 3; ++k) {
                largest = std::max({largest, std::abs(pa[k].y0 - pb[k].y0), std::abs(pa[k].y1 - pb[k].y1),
                                    std::abs(pa[k].cb - pb[k].cb), std::abs(pa[k].cr - pb[k].cr)});
            }
        }
        return largest;
    }
    for (std::size_t index = 0; index < a.bytes().size(); ++index) {
        largest = std::max(largest, std::abs(int(a.bytes()[index]) - int(b.bytes()[index])));
    }
    return largest;
}

struct PackedCase {
    const char* name;
    std::uint32_t format;
    std::int32_t width;
    int tolerance;
};

class QMLUTBakerGPUPackedTests : public testing::TestWithParam<PackedCase> {};

TEST_P(QMLUTBakerGPUPackedTests, GPUMatchesTheProcessorPath) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    const PackedCase& c = GetParam();
    QMLUTBaker cpu;
    QMLUTBaker gpu;
    configure(cpu, false, curvedLUT(), 0.8, someGrade());
    configure(gpu, true, curvedLUT(), 0.8, someGrade());
    auto onCPU = QMRandomFrame(c.width, 37, c.format, 21);
    auto onGPU = QMCopyFrame(*onCPU);
    ASSERT_TRUE(cpu.apply(onCPU));
    ASSERT_TRUE(gpu.apply(onGPU));
    EXPECT_LE(largestDifference(*onCPU, *onGPU), c.tolerance);
    // The frames did change.
    EXPECT_GT(largestDifference(*onCPU, *QMRandomFrame(c.width, 37, c.format, 21)), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, QMLUTBakerGPUPackedTests,
                         testing::Values(PackedCase{"v210_1920", kQMPixelFormatV210, 1920, 2},
                                         PackedCase{"v210_partialGroup", kQMPixelFormatV210, 1282, 2},
                                         PackedCase{"uyvy_1920", kQMPixelFormat2vuy, 1920, 1},
                                         PackedCase{"uyvy_narrow", kQMPixelFormat2vuy, 38, 1}),
                         [](const testing::TestParamInfo<PackedCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(QMLUTBakerGPUTests, BGRAMatchesThePerPixelLook) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker gpu;
    configure(gpu, true, curvedLUT(), 0.9, someGrade());
    auto frame = QMRandomFrame(67, 33, kQMPixelFormatBGRA, 8);
    const auto before = QMCopyFrame(*frame);
    ASSERT_TRUE(gpu.apply(frame));
    int largest = 0;
    for (std::int32_t row = 0; row < frame->height(); ++row) {
        for (std::int32_t column = 0; column < frame->width(); ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * frame->bytesPerRow() + std::size_t(column) * 4;
            const auto* in = reinterpret_cast<const std::uint8_t*>(before->bytes().data() + at);
            const auto* out = reinterpret_cast<const std::uint8_t*>(frame->bytes().data() + at);
            const auto expected = gpu.applyToRGB({in[2] / 255.0f, in[1] / 255.0f, in[0] / 255.0f});
            for (int channel = 0; channel < 3; ++channel) {
                const int wanted = static_cast<int>(std::lround(expected[std::size_t(2 - channel)] * 255.0f));
                largest = std::max(largest, std::abs(wanted - int(out[channel])));
            }
            ASSERT_EQ(out[3], in[3]) << "alpha kept";
        }
    }
    EXPECT_LE(largest, 1);
}

TEST(QMLUTBakerGPUTests, IdentityLeavesFramesUnchanged) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker gpu;
    configure(gpu, true, "", 1.0, QMCDLParams{});
    auto bgra = QMRandomFrame(40, 21, kQMPixelFormatBGRA, 4);
    const auto bgraBefore = QMCopyFrame(*bgra);
    ASSERT_TRUE(gpu.apply(bgra));
    EXPECT_LE(largestDifference(*bgra, *bgraBefore), 1);

    // Packed frames of in-gamut colours, each pair sharing its chroma.
    std::mt19937 generator(12);
    std::uniform_real_distribution<float> colour(0.1f, 0.8f);
    std::uniform_real_distribution<float> lift(0.0f, 0.1f);
    for (const std::uint32_t format : {kQMPixelFormatV210, kQMPixelFormat2vuy}) {
        const bool tenBit = format == kQMPixelFormatV210;
        auto frame = QMPixelBuffer::create(96, 8, format);
        for (std::int32_t row = 0; row < 8; ++row) {
            for (int pair = 0; pair < 48; ++pair) {
                const QMLUTBaker::RGB first{colour(generator), colour(generator), colour(generator)};
                const float d = lift(generator);
                const QMLUTBaker::RGB second{first[0] + d, first[1] + d, first[2] + d};
                const auto a = tenBit ? QMLUTBaker::rgbToYUV10(first, kContract)
                                      : QMLUTBaker::rgbToYUV8(first, kContract);
                const auto b = tenBit ? QMLUTBaker::rgbToYUV10(second, kContract)
                                      : QMLUTBaker::rgbToYUV8(second, kContract);
                const QMYCbCrPair samples{a.y, b.y, a.cb, a.cr};
                const std::size_t rowStart = static_cast<std::size_t>(row) * frame->bytesPerRow();
                if (tenBit) {
                    const auto group =
                        frame->bytes().subspan(rowStart + std::size_t(pair / 3) * 16).first<16>();
                    auto pairs = V210UnpackGroup(group);
                    pairs[std::size_t(pair % 3)] = samples;
                    V210PackGroup(pairs, group);
                } else {
                    V210PackUYVYPair(samples,
                                     frame->bytes().subspan(rowStart + std::size_t(pair) * 4).first<4>());
                }
            }
        }
        const auto before = QMCopyFrame(*frame);
        ASSERT_TRUE(gpu.apply(frame));
        EXPECT_LE(largestDifference(*frame, *before), 1) << (tenBit ? "v210" : "2vuy");
    }
}

TEST(QMLUTBakerGPUTests, CompositeNeedsAPlateThenMixesIt) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker gpu;
    configure(gpu, true, "", 1.0, QMCDLParams{});
    QMCompositeUniforms composite;
    composite.mode = 1;
    composite.opacity = 1;
    composite.plateScale = 1;
    gpu.setComposite(composite);
    auto frame = QMRandomFrame(32, 16, kQMPixelFormatBGRA, 2);
    EXPECT_FALSE(gpu.apply(frame));
    EXPECT_FALSE(gpu.apply(QMRandomFrame(32, 16, kQMPixelFormatV210, 2)));
    EXPECT_FALSE(gpu.setCompositePlate(QMRandomFrame(8, 8, kQMPixelFormat2vuy, 1))); // plates are BGRA
    EXPECT_FALSE(gpu.apply(frame));

    auto plate = QMPixelBuffer::create(8, 8, kQMPixelFormatBGRA);
    for (std::size_t index = 0; index < plate->bytes().size(); index += 4) {
        plate->bytes()[index + 0] = std::byte{200}; // blue
        plate->bytes()[index + 1] = std::byte{100}; // green
        plate->bytes()[index + 2] = std::byte{50};  // red
        plate->bytes()[index + 3] = std::byte{255};
    }
    ASSERT_TRUE(gpu.setCompositePlate(plate));
    ASSERT_TRUE(gpu.apply(frame));
    for (std::int32_t row = 0; row < frame->height(); ++row) {
        for (std::int32_t column = 0; column < frame->width(); ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * frame->bytesPerRow() + std::size_t(column) * 4;
            ASSERT_NEAR(int(frame->bytes()[at + 0]), 200, 1);
            ASSERT_NEAR(int(frame->bytes()[at + 1]), 100, 1);
            ASSERT_NEAR(int(frame->bytes()[at + 2]), 50, 1);
        }
    }
    // A packed frame takes the plate's colour in Y'CbCr.
    auto packed = QMRandomFrame(48, 4, kQMPixelFormatV210, 3);
    ASSERT_TRUE(gpu.apply(packed));
    const auto expected = QMLUTBaker::rgbToYUV10({50 / 255.0f, 100 / 255.0f, 200 / 255.0f}, kContract);
    const auto pairs = V210UnpackGroup(packed->bytes().first<16>());
    EXPECT_NEAR(pairs[1].y0, expected.y, 2);
    EXPECT_NEAR(pairs[1].cb, expected.cb, 2);
    EXPECT_NEAR(pairs[1].cr, expected.cr, 2);

    // A failed plate hand-over makes frames with the composite fail again.
    EXPECT_FALSE(gpu.setCompositePlate(nullptr));
    EXPECT_FALSE(gpu.apply(frame));
}

TEST(QMLUTBakerGPUTests, PackedCompositeNeverFallsBackToTheProcessor) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker baker;
    configure(baker, true, "", 1.0, QMCDLParams{});
    QMCompositeUniforms composite;
    composite.mode = 1;
    composite.opacity = 1;
    baker.setComposite(composite);
    auto plate = QMRandomFrame(4, 4, kQMPixelFormatBGRA, 1);
    ASSERT_TRUE(baker.setCompositePlate(plate));
    // Configured again without the GPU path: the plate is still held, but the packed frames would
    // have to go to the processor, which cannot composite.
    configure(baker, false, "", 1.0, QMCDLParams{});
    auto frame = QMRandomFrame(16, 2, kQMPixelFormat2vuy, 2);
    const auto before = QMCopyFrame(*frame);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(baker.apply(frame));
    EXPECT_FALSE(baker.apply(QMRandomFrame(12, 2, kQMPixelFormatV210, 3)));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[QMLUTBaker] composite bake requested but GPU path unavailable — rejecting packed CPU fallback so "
        "the required effect cannot be omitted.\n");
    EXPECT_TRUE(std::equal(frame->bytes().begin(), frame->bytes().end(), before->bytes().begin()));
    // Without the composite the processor path runs.
    baker.setComposite({});
    EXPECT_TRUE(baker.apply(frame));
}

TEST(QMLUTBakerGPUTests, DifferenceWithTheFrameItselfIsBlack) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker gpu;
    configure(gpu, true, "", 1.0, QMCDLParams{});
    QMCompositeUniforms composite;
    composite.mode = 4;
    composite.diffGain = 0.5f;
    composite.plateScale = 1;
    gpu.setComposite(composite);
    auto frame = QMRandomFrame(24, 24, kQMPixelFormatBGRA, 6);
    ASSERT_TRUE(gpu.setCompositePlate(QMCopyFrame(*frame)));
    ASSERT_TRUE(gpu.apply(frame));
    // Pixels only: the rows' padding past the width is not the frame's.
    for (std::int32_t row = 0; row < frame->height(); ++row) {
        for (std::int32_t column = 0; column < frame->width(); ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * frame->bytesPerRow() + std::size_t(column) * 4;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                ASSERT_LE(int(frame->bytes()[at + channel]), 1) << row << "," << column;
            }
        }
    }
}

TEST(QMLUTBakerGPUTests, ManyFramesOfChangingSizesPassTheTextureCache) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    QMLUTBaker gpu;
    configure(gpu, true, "", 1.0, QMCDLParams{});
    // Enough frames to flush the cache once (every 120 released mappings), in two sizes.
    for (int index = 0; index < 125; ++index) {
        const std::int32_t width = index % 2 == 0 ? 16 : 8;
        auto frame = QMRandomFrame(width, 4, kQMPixelFormatBGRA, unsigned(index));
        const auto before = QMCopyFrame(*frame);
        ASSERT_TRUE(gpu.apply(frame)) << index;
        ASSERT_LE(largestDifference(*frame, *before), 1) << index;
    }
}

TEST(QMLUTBakerGPUTests, ForceCPUOfZeroKeepsTheGPUPath) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    qm_test::ScopedEnvironmentVariable path("QM_LUT_BAKER_FORCE_CPU", "0");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_TRUE(baker.isMetalEnabled());
    qm_test::ScopedEnvironmentVariable empty("QM_LUT_BAKER_FORCE_CPU", "");
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_TRUE(baker.isMetalEnabled());
    qm_test::ScopedEnvironmentVariable yes("QM_LUT_BAKER_FORCE_CPU", "yes");
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_FALSE(baker.isMetalEnabled());
}

} // namespace
