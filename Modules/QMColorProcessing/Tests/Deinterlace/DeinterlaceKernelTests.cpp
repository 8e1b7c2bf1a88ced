// The packed kernels against their processor reference on rows that the frame buffers of this
// platform never produce (rows that start at any byte), run directly through the shader library.

#include "Deinterlace/DeinterlaceKernels.h"

#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <vector>

namespace {

struct StrideCase {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t rowStride;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StrideCase& testCase, std::ostream* stream) {
    *stream << testCase.width << "x" << testCase.height << " rows of " << testCase.rowStride << " bytes";
}

class DeinterlaceUyvyKernelTest : public testing::TestWithParam<StrideCase> {};

TEST_P(DeinterlaceUyvyKernelTest, UnalignedRowsMatchTheReferenceAndKeepTheirPadding) {
    QM_GPU_DEVICE_OR_SKIP(device);
    const auto library = QMShaderLibrary::defaultLibraryForDevice(device);
    ASSERT_TRUE(library);
    auto pipeline = library->makeComputePipeline("deinterlace_uyvy");
    ASSERT_TRUE(pipeline) << pipeline.error().message;

    const auto& c = GetParam();
    const std::size_t total = static_cast<std::size_t>(c.rowStride) * c.height;
    std::vector<std::uint8_t> frame((total + 3) / 4 * 4);
    std::mt19937 random(c.rowStride);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& value : frame) {
        value = static_cast<std::uint8_t>(byte(random));
    }
    std::vector<std::uint8_t> expected = frame;
    const std::size_t pairs = (c.width + 1) / 2;
    for (std::size_t y = 1; y < c.height; y += 2) {
        std::uint8_t* row = expected.data() + y * c.rowStride;
        const std::uint8_t* above = row - c.rowStride;
        const std::uint8_t* below = y + 1 < c.height ? row + c.rowStride : above;
        deinterlace_kernels::uyvyRow(row, above, below, pairs);
    }

    auto input = QMGPUBuffer::make(*device, std::as_bytes(std::span(frame)));
    auto output = QMGPUBuffer::make(*device, std::as_bytes(std::span(frame)));
    ASSERT_TRUE(input && output);
    const QMDeinterlaceParams params{c.width, c.height, c.rowStride, 0};
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *input).storageBuffer(1, *output).uniformRecord(2, params);
    ASSERT_TRUE(
        pipeline.value()->dispatchThreads(bindings, {static_cast<std::uint32_t>(pairs), c.height, 1}));
    ASSERT_TRUE(device->finish());
    std::vector<std::uint8_t> result(frame.size());
    ASSERT_TRUE(output->readback(0, std::as_writable_bytes(std::span(result))));
    EXPECT_EQ(result, expected);
}

INSTANTIATE_TEST_SUITE_P(Strides, DeinterlaceUyvyKernelTest,
                         testing::Values(StrideCase{8, 7, 38}, StrideCase{10, 9, 21}, StrideCase{6, 6, 12},
                                         StrideCase{64, 33, 131}));

TEST(DeinterlaceKernelTest, CombingNeedsTheSampleOutsideItsNeighboursByMoreThanTheThreshold) {
    using deinterlace_kernels::combs;
    EXPECT_FALSE(combs(100, 100, 100, 6));
    EXPECT_FALSE(combs(106, 100, 90, 6));
    EXPECT_TRUE(combs(107, 100, 90, 6));
    EXPECT_FALSE(combs(84, 100, 90, 6));
    EXPECT_TRUE(combs(83, 100, 90, 6));
    EXPECT_FALSE(combs(95, 100, 90, 6));
    EXPECT_EQ(deinterlace_kernels::mean(3, 4), 4u);
    EXPECT_EQ(deinterlace_kernels::mean(1023, 1021), 1022u);
}

} // namespace
