#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <unistd.h>

using namespace burn_in_test;

namespace {

// The frame's own sample range: 8-bit BGRA and 2vuy, 10-bit v210.
int maximumCode(std::uint32_t format) {
    return format == kQMPixelFormatV210 ? 1023 : 255;
}

// Every pixel (v210 padding pixels included) set by a function of its position.
template <class Fill>
QMPixelBufferRef makeFrame(std::uint32_t format, std::int32_t width, std::int32_t height, Fill fill) {
    auto frame = QMPixelBuffer::create(width, height, format);
    const std::int64_t columns = format == kQMPixelFormatV210 ? (width + 5) / 6 * 6 : width;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < columns; ++x) {
            setPixel(*frame, x, y, fill(x, y));
        }
    }
    return frame;
}

// An interlaced picture of motion: the fields disagree strongly (dark even rows, bright odd rows).
Pixel combedPixel(std::uint32_t format, std::int64_t x, std::int64_t y) {
    const int scale = format == kQMPixelFormatV210 ? 4 : 1;
    if (format == kQMPixelFormatBGRA) {
        return y % 2 == 0 ? Pixel{20, 30, 40, 255} : Pixel{220, 210, 200, 255};
    }
    const int luma = (y % 2 == 0 ? 30 + static_cast<int>(x % 3) : 200) * scale;
    return {luma, 100 * scale, 150 * scale, 0};
}

// A still picture: smooth vertical and horizontal ramps, in which no row combs against its neighbours.
Pixel smoothPixel(std::uint32_t format, std::int64_t x, std::int64_t y) {
    const int scale = format == kQMPixelFormatV210 ? 4 : 1;
    const int value = static_cast<int>((x + 2 * y) % 200) + 20;
    if (format == kQMPixelFormatBGRA) {
        return {value, 255 - value, 128, 255};
    }
    return {value * scale, (60 + static_cast<int>(y % 7)) * scale, 128 * scale, 0};
}

class DeinterlaceCPUTest : public testing::TestWithParam<std::uint32_t> {};

// The top field stays; every combing row of the bottom field becomes the mean of its neighbours, the
// last odd row (even height) a copy of the row above.
TEST_P(DeinterlaceCPUTest, CombedBottomFieldTakesTheTopFieldsMean) {
    const std::uint32_t format = GetParam();
    auto frame =
        makeFrame(format, 36, 8, [&](std::int64_t x, std::int64_t y) { return combedPixel(format, x, y); });
    const auto before = snapshot(*frame);
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(frame.get()));
    for (std::int64_t y = 0; y < 8; ++y) {
        for (std::int64_t x = 0; x < 36; ++x) {
            if (y % 2 == 0) {
                ASSERT_EQ(pixelAt(*frame, x, y), pixelAt(before, *frame, x, y));
                continue;
            }
            const Pixel above = pixelAt(before, *frame, x, y - 1);
            const Pixel below = y + 1 < 8 ? pixelAt(before, *frame, x, y + 1) : above;
            const Pixel expected{(above.a + below.a + 1) / 2, (above.b + below.b + 1) / 2,
                                 (above.c + below.c + 1) / 2, (above.d + below.d + 1) / 2};
            ASSERT_EQ(pixelAt(*frame, x, y), expected) << x << "," << y;
        }
    }
}

TEST_P(DeinterlaceCPUTest, StillSmoothFrameStaysBitForBit) {
    const std::uint32_t format = GetParam();
    auto frame =
        makeFrame(format, 48, 9, [&](std::int64_t x, std::int64_t y) { return smoothPixel(format, x, y); });
    const auto before = snapshot(*frame);
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(frame.get()));
    EXPECT_EQ(snapshot(*frame), before);
}

// Combing is judged per pixel (per pair on 4:2:2): a moving patch is mended, the still picture beside
// it keeps its detail, and small noise below the threshold is left alone.
TEST_P(DeinterlaceCPUTest, OnlyCombingPixelsChange) {
    const std::uint32_t format = GetParam();
    const int scale = format == kQMPixelFormatV210 ? 4 : 1;
    auto frame = makeFrame(format, 24, 6, [&](std::int64_t x, std::int64_t y) {
        const bool moving = x < 6 && y % 2 == 1;
        const int noise = (y % 2 == 1 && x >= 12) ? 5 : 0;
        const int value = (moving ? 230 : 100 + noise) * scale;
        return format == kQMPixelFormatBGRA ? Pixel{value, value, value, 255} : Pixel{value, 512, 512, 0};
    });
    const auto before = snapshot(*frame);
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(frame.get()));
    for (std::int64_t y = 1; y < 6; y += 2) {
        EXPECT_EQ(pixelAt(*frame, 0, y).a, 100 * scale);
        EXPECT_EQ(pixelAt(*frame, 5, y).a, 100 * scale);
        EXPECT_EQ(pixelAt(*frame, 8, y), pixelAt(before, *frame, 8, y));
        EXPECT_EQ(pixelAt(*frame, 14, y), pixelAt(before, *frame, 14, y));
    }
}

TEST_P(DeinterlaceCPUTest, OddHeightKeepsTheLastRowAndOneRowFramesStay) {
    const std::uint32_t format = GetParam();
    auto frame =
        makeFrame(format, 12, 5, [&](std::int64_t x, std::int64_t y) { return combedPixel(format, x, y); });
    const auto before = snapshot(*frame);
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(frame.get()));
    EXPECT_EQ(pixelAt(*frame, 3, 4), pixelAt(before, *frame, 3, 4));
    EXPECT_NE(pixelAt(*frame, 3, 3), pixelAt(before, *frame, 3, 3));

    auto single =
        makeFrame(format, 12, 1, [&](std::int64_t x, std::int64_t y) { return combedPixel(format, x, y); });
    const auto singleBefore = snapshot(*single);
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(single.get()));
    EXPECT_EQ(snapshot(*single), singleBefore);
}

INSTANTIATE_TEST_SUITE_P(Formats, DeinterlaceCPUTest,
                         testing::Values(kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210),
                         [](const testing::TestParamInfo<std::uint32_t>& paramInfo) {
                             return formatName(paramInfo.param);
                         });

TEST(QMDeinterlacerCPUTest, RefusesOtherFormatsAndUnaddressableLayouts) {
    EXPECT_FALSE(QMDeinterlacer::applyOnCPU(nullptr));
    for (const auto& [format, width] :
         std::vector<std::pair<std::uint32_t, std::int32_t>>{{kQMPixelFormatX420, 16},
                                                             {kQMPixelFormatXf20, 16},
                                                             {kQMPixelFormatV216, 16},
                                                             {kQMPixelFormatV210, 7}}) {
        auto frame = QMPixelBuffer::create(width, 4, format);
        ASSERT_TRUE(frame);
        frame->bytes()[width * 2] = std::byte{200};
        const auto before = snapshot(*frame);
        EXPECT_FALSE(QMDeinterlacer::applyOnCPU(frame.get())) << QMPixelFormatName(format);
        EXPECT_EQ(snapshot(*frame), before);
    }
}

TEST(QMDeinterlacerTest, ApplyBeforeConfigureOrWithoutAFrameFails) {
    QMDeinterlacer deinterlacer;
    EXPECT_FALSE(deinterlacer.isEnabled());
    auto frame = makeGreyFrame(kQMPixelFormat2vuy, 16, 4);
    EXPECT_FALSE(deinterlacer.apply(frame.get()));
    EXPECT_FALSE(deinterlacer.apply(nullptr));
}

// GPU tests run on whatever device EGL gives (Mesa's software rasteriser on machines without a GPU)
// and are skipped, saying why, where no device can be made at all.
class DeinterlaceGPUTest : public testing::Test {
protected:
    void SetUp() override {
        QM_GPU_DEVICE_OR_SKIP(device);
        ASSERT_TRUE(deinterlacer.configure());
    }

    QMDeinterlacer deinterlacer;
};

// A noisy interlaced frame with moving and still parts, so both branches of every kernel run.
QMPixelBufferRef makeTestFrame(std::uint32_t format, std::int32_t width, std::int32_t height, unsigned seed) {
    std::mt19937 random(seed);
    const int maximum = maximumCode(format);
    std::uniform_int_distribution<int> noise(0, maximum / 16);
    std::uniform_int_distribution<int> any(0, maximum);
    return makeFrame(format, width, height, [&](std::int64_t x, std::int64_t y) {
        const bool moving = ((x / 8) + (y / 6)) % 2 == 0 && y % 2 == 1;
        const int base = static_cast<int>((x * 3 + y) % (maximum / 2)) + (moving ? maximum / 2 : 0);
        const int value = std::min(base + noise(random), maximum);
        if (format == kQMPixelFormatBGRA) {
            return Pixel{value, maximum - value, any(random), any(random)};
        }
        return Pixel{value, any(random), any(random), 0};
    });
}

struct AgreementCase {
    const char* name;
    std::uint32_t format;
    std::int32_t width;
    std::int32_t height;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AgreementCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class DeinterlaceAgreementTest : public DeinterlaceGPUTest,
                                 public testing::WithParamInterface<AgreementCase> {};

// The kernels compute in integers: the GPU result equals the CPU reference exactly for packed frames;
// BGRA passes through normalised 8-bit images and is held to at most 1 code per sample.
TEST_P(DeinterlaceAgreementTest, GPUMatchesTheCPUReference) {
    const auto& c = GetParam();
    auto gpuFrame = makeTestFrame(c.format, c.width, c.height, 21);
    auto cpuFrame = makeTestFrame(c.format, c.width, c.height, 21);
    const auto before = snapshot(*gpuFrame);
    ASSERT_TRUE(deinterlacer.apply(gpuFrame.get()));
    ASSERT_TRUE(QMDeinterlacer::applyOnCPU(cpuFrame.get()));
    EXPECT_NE(snapshot(*cpuFrame), before);
    if (c.format != kQMPixelFormatBGRA) {
        EXPECT_EQ(snapshot(*gpuFrame), snapshot(*cpuFrame));
        return;
    }
    const auto gpu = snapshot(*gpuFrame);
    const auto cpu = snapshot(*cpuFrame);
    int largest = 0;
    for (std::int64_t y = 0; y < c.height; ++y) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * 4; ++i) {
            const std::size_t at = static_cast<std::size_t>(y) * gpuFrame->bytesPerRow() + i;
            largest = std::max(largest, std::abs(gpu[at] - cpu[at]));
        }
    }
    EXPECT_LE(largest, 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, DeinterlaceAgreementTest,
                         testing::Values(AgreementCase{"BGRA1080i", kQMPixelFormatBGRA, 1920, 1080},
                                         AgreementCase{"BGRAOddSize", kQMPixelFormatBGRA, 37, 23},
                                         AgreementCase{"Uyvy1080i", kQMPixelFormat2vuy, 1920, 1080},
                                         AgreementCase{"UyvyNarrow", kQMPixelFormat2vuy, 22, 17},
                                         AgreementCase{"V2101080i", kQMPixelFormatV210, 1920, 1080},
                                         AgreementCase{"V210PartialGroup", kQMPixelFormatV210, 1280, 31}),
                         [](const testing::TestParamInfo<AgreementCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(DeinterlaceGPUTest, StillSmoothFramesStayBitForBit) {
    for (const std::uint32_t format : {kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210}) {
        auto frame = makeFrame(format, 96, 20,
                               [&](std::int64_t x, std::int64_t y) { return smoothPixel(format, x, y); });
        const auto before = snapshot(*frame);
        ASSERT_TRUE(deinterlacer.apply(frame.get())) << QMPixelFormatName(format);
        EXPECT_EQ(snapshot(*frame), before) << QMPixelFormatName(format);
    }
}

TEST_F(DeinterlaceGPUTest, RowPaddingSurvives) {
    // Two pixels use 4 bytes of each 64-byte row: 60 bytes of padding per row.
    auto frame = makeFrame(kQMPixelFormat2vuy, 2, 6, [](std::int64_t, std::int64_t y) {
        return combedPixel(kQMPixelFormat2vuy, 0, y);
    });
    ASSERT_EQ(frame->bytesPerRow(), 64u);
    for (std::size_t y = 0; y < 6; ++y) {
        for (std::size_t i = 4; i < 64; ++i) {
            pixelBytes(*frame)[y * 64 + i] = static_cast<std::uint8_t>(i * 3 + y);
        }
    }
    const auto before = snapshot(*frame);
    ASSERT_TRUE(deinterlacer.apply(frame.get()));
    const auto after = snapshot(*frame);
    for (std::size_t y = 0; y < 6; ++y) {
        for (std::size_t i = 4; i < 64; ++i) {
            ASSERT_EQ(after[y * 64 + i], before[y * 64 + i]) << y << "," << i;
        }
    }
    EXPECT_NE(after, before);
}

TEST_F(DeinterlaceGPUTest, FramesOfOtherFormatsAreRefusedUntouched) {
    for (const std::uint32_t format : {kQMPixelFormatXf20, kQMPixelFormatX420, kQMPixelFormatV216}) {
        auto frame = QMPixelBuffer::create(16, 8, format);
        frame->bytes()[1] = std::byte{77};
        const auto before = snapshot(*frame);
        EXPECT_FALSE(deinterlacer.apply(frame.get())) << QMPixelFormatName(format);
        EXPECT_EQ(snapshot(*frame), before);
    }
    auto odd = QMPixelBuffer::create(7, 8, kQMPixelFormatV210);
    EXPECT_FALSE(deinterlacer.apply(odd.get()));
    EXPECT_FALSE(deinterlacer.apply(nullptr));
    EXPECT_EQ(deinterlacer.releasedTextureMappings(), 0u);
}

TEST_F(DeinterlaceGPUTest, ConfigureIsIdempotentAndEnables) {
    EXPECT_TRUE(deinterlacer.isEnabled());
    EXPECT_TRUE(deinterlacer.configure());
    EXPECT_TRUE(deinterlacer.isEnabled());
}

TEST_F(DeinterlaceGPUTest, TheScratchTextureFollowsTheBGRAFrameSize) {
    auto first = makeGreyFrame(kQMPixelFormatBGRA, 64, 32);
    auto same = makeGreyFrame(kQMPixelFormatBGRA, 64, 32);
    ASSERT_TRUE(deinterlacer.apply(first.get()));
    ASSERT_TRUE(deinterlacer.apply(same.get()));
    EXPECT_EQ(deinterlacer.scratchTextureBuildCount(), 1u);
    auto other = makeGreyFrame(kQMPixelFormatBGRA, 48, 32);
    ASSERT_TRUE(deinterlacer.apply(other.get()));
    EXPECT_EQ(deinterlacer.scratchTextureBuildCount(), 2u);
    // Every frame mapping made is released and counted.
    EXPECT_EQ(deinterlacer.releasedTextureMappings(), 3u);
}

TEST_F(DeinterlaceGPUTest, PackedBuffersAreReusedAcrossSizes) {
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{64, 16}, {32, 8}, {128, 32}, {64, 16}}) {
        auto gpuFrame = makeTestFrame(kQMPixelFormatV210, width, height, 3);
        auto cpuFrame = makeTestFrame(kQMPixelFormatV210, width, height, 3);
        ASSERT_TRUE(deinterlacer.apply(gpuFrame.get()));
        ASSERT_TRUE(QMDeinterlacer::applyOnCPU(cpuFrame.get()));
        EXPECT_EQ(snapshot(*gpuFrame), snapshot(*cpuFrame)) << width << "x" << height;
    }
}

// A resource folder of test kernels beside the test program, removed again at the end.
class KernelFolder {
public:
    explicit KernelFolder(const std::string& tag) {
        const auto program = std::filesystem::read_symlink("/proc/self/exe");
        name_ = "QMDeinterlacerTestKernels" + tag + std::to_string(::getpid());
        path_ = program.parent_path() / name_;
        std::filesystem::create_directories(path_);
    }
    ~KernelFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    void write(const std::string& kernel, const std::string& source) const {
        std::ofstream(path_ / (kernel + ".comp")) << source;
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::filesystem::path path_;
};

constexpr const char* kTrivialKernel = "#version 450\nlayout(local_size_x = 16, local_size_y = 16) in;\n"
                                       "void main() {}\n";

TEST_F(DeinterlaceGPUTest, APipelineThatDoesNotBuildIsLoggedAndRefused) {
    KernelFolder folder("Broken");
    folder.write("deinterlace_bgra", kTrivialKernel);
    folder.write("deinterlace_uyvy", kTrivialKernel);
    folder.write("deinterlace_v210",
                 "#version 450\nlayout(local_size_x = 16) in;\nvoid main() { nonsense; }\n");
    QMDeinterlacer broken(folder.name());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(broken.configure());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("[QMDeinterlacer] pipeline build failed: ", 0), 0u) << log;
    EXPECT_FALSE(broken.isEnabled());
    auto frame = makeGreyFrame(kQMPixelFormat2vuy, 16, 4);
    EXPECT_FALSE(broken.apply(frame.get()));
}

TEST_F(DeinterlaceGPUTest, AMissingKernelRefusesConfigurationQuietly) {
    KernelFolder folder("Partial");
    folder.write("deinterlace_bgra", kTrivialKernel);
    folder.write("deinterlace_uyvy", kTrivialKernel);
    QMDeinterlacer partial(folder.name());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(partial.configure());
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("[QMDeinterlacer]"), std::string::npos);
    // Once the kernel is there, a new attempt succeeds.
    folder.write("deinterlace_v210", kTrivialKernel);
    EXPECT_TRUE(partial.configure());
}

} // namespace
