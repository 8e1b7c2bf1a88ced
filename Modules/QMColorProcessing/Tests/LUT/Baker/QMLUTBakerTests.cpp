#include "LUT/Baker/QMLUTBakerTestSupport.h"

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr QMProcessingColorContract kContract = QMProcessingColorContract::rec709Narrow();

QMCDLParams enabledGrade(float saturation, float style) {
    QMCDLParams grade;
    grade.slope = {1, 1, 1, 0};
    grade.offset = {0, 0, 0, 0};
    grade.power = {1, 1, 1, 0};
    grade.saturation = saturation;
    grade.enabled = 1;
    grade.strengthInv = 0;
    grade.processingStyle = style;
    return grade;
}

std::filesystem::path writeTemporaryFile(const std::string& name, const std::string& contents) {
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

const std::string kInvertingLUT = "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n";

TEST(QMLUTBakerTests, StartsUnconfiguredAndRefusesFrames) {
    QMLUTBaker baker;
    EXPECT_FALSE(baker.isEnabled());
    EXPECT_FALSE(baker.isMetalEnabled());
    EXPECT_FALSE(baker.compositeRequested());
    EXPECT_EQ(baker.lutSize(), 0);
    EXPECT_EQ(baker.strength(), 1.0);
    EXPECT_EQ(baker.grade(), QMCDLParams{});
    EXPECT_EQ(baker.composite(), QMCompositeUniforms{});
    EXPECT_FALSE(baker.apply(QMRandomFrame(16, 2, kQMPixelFormat2vuy, 1)));
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_FALSE(baker.apply(nullptr));
}

TEST(QMLUTBakerTests, StrengthIsClampedAndNaNBecomesOne) {
    QMLUTBaker baker;
    baker.setStrength(3);
    EXPECT_EQ(baker.strength(), 1.0);
    baker.setStrength(-2);
    EXPECT_EQ(baker.strength(), 0.0);
    baker.setStrength(0.25);
    EXPECT_EQ(baker.strength(), 0.25);
    baker.setStrength(std::nan(""));
    EXPECT_EQ(baker.strength(), 1.0);
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    ASSERT_TRUE(baker.configureText(kInvertingLUT, -7, "inverting"));
    EXPECT_EQ(baker.strength(), 0.0);
    EXPECT_EQ(baker.sourcePath(), "inverting");
}

TEST(QMLUTBakerTests, ConfigurationAttemptsResetThePreviousOne) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureText(kInvertingLUT, 1, "first"));
    EXPECT_TRUE(baker.isEnabled());
    EXPECT_EQ(baker.lutSize(), 2);
    EXPECT_FALSE(baker.configureText("LUT_3D_SIZE 2\n", 1, "broken"));
    EXPECT_FALSE(baker.isEnabled());
    EXPECT_EQ(baker.lutSize(), 0);
    EXPECT_TRUE(baker.entries().empty());
    EXPECT_TRUE(baker.sourcePath().empty());
    EXPECT_FALSE(baker.apply(QMRandomFrame(16, 2, kQMPixelFormat2vuy, 1)));
    EXPECT_FALSE(baker.configureText("", 1, "empty"));
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_EQ(baker.entries(),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1}));
    baker.resetConfiguration();
    EXPECT_FALSE(baker.isEnabled());
    EXPECT_FALSE(baker.apply(QMRandomFrame(16, 2, kQMPixelFormat2vuy, 1)));
}

TEST(QMLUTBakerTests, ConfiguresFromAFileAndLogsWhyAFileFails) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    const auto good = writeTemporaryFile("qm-lut-good.cube", kInvertingLUT);
    const auto malformed = writeTemporaryFile("qm-lut-malformed.cube", "LUT_3D_SIZE 3\n0 0 0\n");
    const auto notText = writeTemporaryFile("qm-lut-binary.cube", std::string("LUT_3D_SIZE 2\n\xff\xfe\n"));
    const auto missing = std::filesystem::temp_directory_path() / "qm-lut-missing-file.cube";

    ASSERT_TRUE(baker.configure(good, 0.5));
    EXPECT_EQ(baker.sourcePath(), good.string());
    EXPECT_EQ(baker.strength(), 0.5);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(baker.configure(malformed, 1));
    EXPECT_FALSE(baker.isEnabled());
    EXPECT_FALSE(baker.configure(notText, 1));
    EXPECT_FALSE(baker.configure(missing, 1));
    EXPECT_FALSE(baker.configure("", 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[QMLUTBaker] malformed LUT " + malformed.string() + "\n"), std::string::npos);
    EXPECT_NE(log.find("[QMLUTBaker] LUT is not valid UTF-8 " + notText.string() + "\n"), std::string::npos);
    EXPECT_NE(log.find("[QMLUTBaker] failed to read LUT " + missing.string() + ": "), std::string::npos);
    for (const auto& path : {good, malformed, notText}) {
        std::filesystem::remove(path);
    }
}

TEST(QMLUTBakerTests, ConfiguresThroughSymbolicLinksAndKeepsThePathItWasGiven) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    const auto target = writeTemporaryFile("qm-lut-link-target.cube", kInvertingLUT);
    const auto link =
        std::filesystem::temp_directory_path() / ("qm-lut-link-" + std::to_string(getpid()) + ".cube");
    const auto dangling =
        std::filesystem::temp_directory_path() / ("qm-lut-dangling-" + std::to_string(getpid()) + ".cube");
    std::filesystem::remove(link);
    std::filesystem::remove(dangling);
    std::filesystem::create_symlink(target, link);
    std::filesystem::create_symlink(target.string() + "-gone", dangling);

    QMLUTBaker baker;
    ASSERT_TRUE(baker.configure(link, 1));
    EXPECT_EQ(baker.sourcePath(), link.string());
    EXPECT_EQ(baker.lutSize(), 2);
    EXPECT_EQ(baker.sample({0.0f, 0.0f, 0.0f}), (QMLUTBaker::RGB{1.0f, 1.0f, 1.0f}));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(baker.configure(dangling, 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(baker.isEnabled());
    EXPECT_NE(log.find("[QMLUTBaker] failed to read LUT " + dangling.string() + ": "), std::string::npos);
    for (const auto& path : {link, dangling, target}) {
        std::filesystem::remove(path);
    }
}

TEST(QMLUTBakerTests, ConversionsFollowTheRec709NarrowContract) {
    const auto black = QMLUTBaker::yuv8ToRGB(16, 128, 128, kContract);
    const auto white = QMLUTBaker::yuv8ToRGB(235, 128, 128, kContract);
    EXPECT_EQ(black, (QMLUTBaker::RGB{0, 0, 0}));
    for (float channel : white) {
        EXPECT_NEAR(channel, 1.0f, 1e-6f);
    }
    EXPECT_EQ(QMLUTBaker::yuv8ToRGB(255, 128, 128, kContract), (QMLUTBaker::RGB{1, 1, 1})); // clamped
    EXPECT_EQ(QMLUTBaker::yuv10ToRGB(64, 512, 512, kContract), (QMLUTBaker::RGB{0, 0, 0}));
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({1, 1, 1}, kContract), (QMLUTBaker::YCbCr{235, 128, 128}));
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({0, 0, 0}, kContract), (QMLUTBaker::YCbCr{16, 128, 128}));
    EXPECT_EQ(QMLUTBaker::rgbToYUV10({1, 1, 1}, kContract), (QMLUTBaker::YCbCr{940, 512, 512}));
    // Pure primaries land on their Rec.709 narrow-range codes.
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({1, 0, 0}, kContract), (QMLUTBaker::YCbCr{63, 102, 240}));
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({0, 0, 1}, kContract), (QMLUTBaker::YCbCr{32, 240, 118}));
    EXPECT_EQ(QMLUTBaker::rgbToYUV10({0, 1, 0}, kContract), (QMLUTBaker::YCbCr{691, 167, 105}));
    // Codes round half away from zero and clamp.
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({2, 2, 2}, kContract).y, 255);
    EXPECT_EQ(QMLUTBaker::rgbToYUV8({-1, -1, -1}, kContract).y, 0);
}

TEST(QMLUTBakerTests, SampleInterpolatesTrilinearly) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    EXPECT_EQ(baker.sample({1.5f, -1, 0.25f}), (QMLUTBaker::RGB{1, 0, 0.25f})); // no lattice: clamped input
    ASSERT_TRUE(baker.configureText(kInvertingLUT, 1, "inverting"));
    const auto inverted = baker.sample({0.25f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(inverted[0], 0.75f);
    EXPECT_FLOAT_EQ(inverted[1], 0.5f);
    EXPECT_FLOAT_EQ(inverted[2], 0.0f);
    baker.setStrength(0.5);
    const auto half = baker.applyToRGB({0.0f, 1.0f, 0.5f});
    EXPECT_FLOAT_EQ(half[0], 0.5f);
    EXPECT_FLOAT_EQ(half[1], 0.5f);
    EXPECT_FLOAT_EQ(half[2], 0.5f);
}

TEST(QMLUTBakerTests, GradeStepsFollowTheProcessingStyle) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    QMCDLParams grade = enabledGrade(1, 0);
    grade.slope = {2, 1, 0.5f, 0};
    grade.offset = {-0.1f, 0, 0.1f, 0};
    grade.power = {1, 2, 1, 0};
    baker.setCDL(grade);
    const auto graded = baker.applyToRGB({0.3f, 0.5f, 0.4f});
    EXPECT_NEAR(graded[0], 0.5f, 1e-6f);
    EXPECT_NEAR(graded[1], 0.25f, 1e-6f);
    EXPECT_NEAR(graded[2], 0.3f, 1e-6f);

    // Half the grade amount blends halfway back to the input.
    grade.strengthInv = 0.5f;
    baker.setCDL(grade);
    EXPECT_NEAR(baker.applyToRGB({0.3f, 0.5f, 0.4f})[0], 0.4f, 1e-6f);

    // Saturation 0 gives the Rec.709 luma of the graded values.
    grade = enabledGrade(0, 0);
    baker.setCDL(grade);
    const auto grey = baker.applyToRGB({1, 0, 0});
    EXPECT_NEAR(grey[0], 0.2126f, 1e-6f);
    EXPECT_NEAR(grey[1], 0.2126f, 1e-6f);

    // Enabled 1.5 or more renders black; below 0.5 the grade is off.
    grade.enabled = 2;
    baker.setCDL(grade);
    EXPECT_EQ(baker.applyToRGB({0.7f, 0.2f, 0.9f}), (QMLUTBaker::RGB{0, 0, 0}));
    grade.enabled = 0.4f;
    baker.setCDL(grade);
    EXPECT_EQ(baker.applyToRGB({0.7f, 0.2f, 0.9f}), (QMLUTBaker::RGB{0.7f, 0.2f, 0.9f}));

    // A negative graded value raised to a fractional power: legacy clips it to 0 first.
    grade = enabledGrade(1, 0);
    grade.offset = {-0.5f, 0, 0, 0};
    grade.power = {0.5f, 1, 1, 0};
    baker.setCDL(grade);
    EXPECT_EQ(baker.applyToRGB({0.25f, 0, 0})[0], 0.0f);
    // Style 1 raises the clamped value.
    grade.processingStyle = 1;
    grade.offset = {0.5f, 0, 0, 0};
    baker.setCDL(grade);
    EXPECT_NEAR(baker.applyToRGB({0.75f, 0, 0})[0], 1.0f, 1e-6f);
    // Power 0 on black is 1, a negative power on black is infinite and renders black.
    grade = enabledGrade(1, 0);
    grade.power = {0, 1, 1, 0};
    baker.setCDL(grade);
    EXPECT_NEAR(baker.applyToRGB({0, 0, 0})[0], 1.0f, 1e-6f);
    grade.power = {-1, 1, 1, 0};
    baker.setCDL(grade);
    EXPECT_EQ(baker.applyToRGB({0, 0.5f, 0.5f}), (QMLUTBaker::RGB{0, 0, 0}));
}

TEST(QMLUTBakerTests, GradeAdmissionRefusesBoundsThatOverflow) {
    EXPECT_TRUE(QMLUTBaker::admitsGrade(QMCDLParams{}));
    EXPECT_TRUE(QMLUTBaker::admitsGrade(enabledGrade(1, 0)));
    EXPECT_FALSE(QMLUTBaker::admitsGrade(enabledGrade(1e38f, 0)));
    EXPECT_FALSE(QMLUTBaker::admitsGrade(enabledGrade(1e38f, 2)));
    EXPECT_TRUE(QMLUTBaker::admitsGrade(enabledGrade(1e38f, 1)));
    QMCDLParams noEffect = enabledGrade(1e38f, 0);
    noEffect.strengthInv = 1;
    EXPECT_TRUE(QMLUTBaker::admitsGrade(noEffect));
    // Marked unrenderable: renders black instead of failing.
    QMCDLParams black = enabledGrade(1e38f, 0);
    black.enabled = 2;
    EXPECT_TRUE(QMLUTBaker::admitsGrade(black));
    QMCDLParams huge = enabledGrade(1, 0);
    huge.slope = {1e30f, 1, 1, 0};
    huge.power = {2, 1, 1, 0};
    EXPECT_FALSE(QMLUTBaker::admitsGrade(huge));
    QMCDLParams nanOffset = enabledGrade(1, 2);
    nanOffset.offset = {std::nanf(""), 0, 0, 0};
    EXPECT_FALSE(QMLUTBaker::admitsGrade(nanOffset));

    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    baker.setCDL(enabledGrade(1e38f, 0));
    EXPECT_FALSE(baker.apply(QMRandomFrame(12, 2, kQMPixelFormatV210, 3)));
    baker.setCDL(enabledGrade(1e38f, 1));
    EXPECT_TRUE(baker.apply(QMRandomFrame(12, 2, kQMPixelFormatV210, 3)));
}

TEST(QMLUTBakerTests, IdentityKeepsNeutral2vuyPixelsOnTheProcessor) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_FALSE(baker.isMetalEnabled());
    auto frame = QMPixelBuffer::create(222, 1, kQMPixelFormat2vuy);
    auto bytes = frame->bytes();
    for (int pair = 0; pair < 111; ++pair) {
        // Y runs from 16 to 235 over the row, with 240 in the last pair.
        const int y0 = pair == 110 ? 240 : 16 + 2 * pair;
        const int y1 = pair == 110 ? 240 : 17 + 2 * pair;
        bytes[pair * 4 + 0] = std::byte{128};
        bytes[pair * 4 + 1] = static_cast<std::byte>(y0);
        bytes[pair * 4 + 2] = std::byte{128};
        bytes[pair * 4 + 3] = static_cast<std::byte>(y1);
    }
    const auto before = QMCopyFrame(*frame);
    ASSERT_TRUE(baker.apply(frame));
    for (int pair = 0; pair < 110; ++pair) {
        ASSERT_EQ(std::memcmp(frame->bytes().data() + pair * 4, before->bytes().data() + pair * 4, 4), 0)
            << pair;
    }
    EXPECT_EQ(frame->bytes()[110 * 4 + 1], std::byte{235});
    EXPECT_EQ(frame->bytes()[110 * 4 + 3], std::byte{235});
    EXPECT_EQ(frame->bytes()[110 * 4 + 0], std::byte{128});
    EXPECT_EQ(frame->bytes()[110 * 4 + 2], std::byte{128});
}

TEST(QMLUTBakerTests, ProcessorPathsMatchThePerPixelLook) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureText(kInvertingLUT, 0.75, "inverting"));
    QMCDLParams grade = enabledGrade(1.2f, 0);
    grade.slope = {1.1f, 0.9f, 1, 0};
    baker.setCDL(grade);
    for (const std::uint32_t format : {kQMPixelFormat2vuy, kQMPixelFormatV210}) {
        const bool tenBit = format == kQMPixelFormatV210;
        auto frame = QMRandomFrame(30, 3, format, 11);
        const auto before = QMCopyFrame(*frame);
        ASSERT_TRUE(baker.apply(frame));
        for (std::int32_t row = 0; row < 3; ++row) {
            for (int pairIndex = 0; pairIndex < 15; ++pairIndex) {
                const std::size_t rowStart = static_cast<std::size_t>(row) * frame->bytesPerRow();
                QMYCbCrPair in;
                QMYCbCrPair out;
                if (tenBit) {
                    const std::size_t at = rowStart + static_cast<std::size_t>(pairIndex / 3) * 16;
                    in = V210UnpackGroup(before->bytes().subspan(at).first<16>())[pairIndex % 3];
                    out = V210UnpackGroup(frame->bytes().subspan(at).first<16>())[pairIndex % 3];
                } else {
                    const std::size_t at = rowStart + static_cast<std::size_t>(pairIndex) * 4;
                    in = V210UnpackUYVYPair(before->bytes().subspan(at).first<4>());
                    out = V210UnpackUYVYPair(frame->bytes().subspan(at).first<4>());
                }
                const auto rgb0 = tenBit ? QMLUTBaker::yuv10ToRGB(in.y0, in.cb, in.cr, kContract)
                                         : QMLUTBaker::yuv8ToRGB(std::uint8_t(in.y0), std::uint8_t(in.cb),
                                                                 std::uint8_t(in.cr), kContract);
                const auto rgb1 = tenBit ? QMLUTBaker::yuv10ToRGB(in.y1, in.cb, in.cr, kContract)
                                         : QMLUTBaker::yuv8ToRGB(std::uint8_t(in.y1), std::uint8_t(in.cb),
                                                                 std::uint8_t(in.cr), kContract);
                const auto a = tenBit ? QMLUTBaker::rgbToYUV10(baker.applyToRGB(rgb0), kContract)
                                      : QMLUTBaker::rgbToYUV8(baker.applyToRGB(rgb0), kContract);
                const auto b = tenBit ? QMLUTBaker::rgbToYUV10(baker.applyToRGB(rgb1), kContract)
                                      : QMLUTBaker::rgbToYUV8(baker.applyToRGB(rgb1), kContract);
                const QMYCbCrPair expected{a.y, b.y, std::uint16_t((a.cb + b.cb) / 2),
                                           std::uint16_t((a.cr + b.cr) / 2)};
                ASSERT_EQ(out, expected)
                    << (tenBit ? "v210" : "2vuy") << " row " << row << " pair " << pairIndex;
            }
        }
    }
}

TEST(QMLUTBakerTests, ForcedProcessorRefusesBGRAAndComposites) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    EXPECT_FALSE(baker.isMetalEnabled());
    EXPECT_TRUE(baker.apply(QMRandomFrame(48, 4, kQMPixelFormatV210, 2)));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(baker.apply(QMRandomFrame(8, 8, kQMPixelFormatBGRA, 2)));
    EXPECT_FALSE(baker.apply(QMRandomFrame(8, 8, kQMPixelFormatBGRA, 3)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[QMLUTBaker] BGRA 그레이드 파이프라인 미가용 — 필수 픽셀 효과 실패로 반환합니다.\n");

    QMCompositeUniforms composite;
    composite.mode = 1;
    composite.opacity = 1;
    baker.setComposite(composite);
    EXPECT_TRUE(baker.compositeRequested());
    // No plate can be taken without a GPU device, so every frame with the composite fails.
    EXPECT_FALSE(baker.setCompositePlate(QMRandomFrame(8, 8, kQMPixelFormatBGRA, 4)));
    auto frame = QMRandomFrame(16, 2, kQMPixelFormat2vuy, 5);
    const auto before = QMCopyFrame(*frame);
    EXPECT_FALSE(baker.apply(frame));
    EXPECT_TRUE(std::equal(frame->bytes().begin(), frame->bytes().end(), before->bytes().begin()));

    // Keying alone also asks for the composite; with neither, a plate is not needed.
    composite = {};
    composite.keyEnabled = 1;
    baker.setComposite(composite);
    EXPECT_TRUE(baker.compositeRequested());
    baker.setComposite({});
    EXPECT_FALSE(baker.compositeRequested());
    EXPECT_TRUE(baker.setCompositePlate(QMRandomFrame(8, 8, kQMPixelFormatBGRA, 4)));
    EXPECT_TRUE(baker.setCompositePlate(nullptr));
    EXPECT_TRUE(baker.apply(frame));
}

TEST(QMLUTBakerTests, UnsupportedFormatIsLoggedWithItsCode) {
    qm_test::ScopedEnvironmentVariable cpu("QM_LUT_BAKER_FORCE_CPU", "1");
    QMLUTBaker baker;
    ASSERT_TRUE(baker.configureIdentity());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(baker.apply(QMPixelBuffer::create(16, 16, kQMPixelFormatX420)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[QMLUTBaker] unsupported pixel format for LUT bake: 0x78343230\n");
}

TEST(QMLUTBakerTests, PackedReceiptDecidesWhatHappensNext) {
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(true, true, true), QMPackedMetalApplyOutcome::applied);
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(true, true, false), QMPackedMetalApplyOutcome::failed);
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(false, false, false), QMPackedMetalApplyOutcome::failed);
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(true, false, true), QMPackedMetalApplyOutcome::notApplied);
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(false, false, true), QMPackedMetalApplyOutcome::notApplied);
    // A result copied back counts as applied even without a completion report: running the processor
    // path over the changed frame would bake the look twice.
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(false, true, true), QMPackedMetalApplyOutcome::applied);
    EXPECT_EQ(QMResolvePackedMetalApplyReceipt(false, true, false), QMPackedMetalApplyOutcome::failed);
}

} // namespace
