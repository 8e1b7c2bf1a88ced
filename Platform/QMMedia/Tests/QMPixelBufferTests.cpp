#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <gtest/gtest.h>

TEST(QMPixelBuffer, CreatesAlignedZeroedRows) {
    const auto buffer = QMPixelBuffer::create(1921, 2, kQMPixelFormat2vuy);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->width(), 1921);
    EXPECT_EQ(buffer->pixelFormat(), kQMPixelFormat2vuy);
    EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
    EXPECT_GE(buffer->bytesPerRow(), 1921u * 2);
    EXPECT_EQ(buffer->bytes().size(), buffer->bytesPerRow() * 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer->bytes().data()) % 64, 0u);
    for (std::byte b : buffer->bytes()) {
        ASSERT_EQ(b, std::byte{0});
    }
}

TEST(QMPixelBuffer, RefusesEmptyOversizedOrUnknownFormats) {
    EXPECT_EQ(QMPixelBuffer::create(0, 10, kQMPixelFormatBGRA), nullptr);
    EXPECT_EQ(QMPixelBuffer::create(10, -1, kQMPixelFormatBGRA), nullptr);
    EXPECT_EQ(QMPixelBuffer::create(QMPixelBuffer::maximumDimension + 1, 1, kQMPixelFormatBGRA), nullptr);
    EXPECT_EQ(QMPixelBuffer::create(10, 10, QMFourCC('n', 'o', 'p', 'e')), nullptr);
    EXPECT_NE(QMPixelBuffer::create(QMPixelBuffer::maximumDimension, 1, kQMPixelFormatBGRA), nullptr);
}

struct PlaneLayoutCase {
    std::uint32_t format;
    std::int32_t width;
    std::int32_t height;
    std::size_t planeCount;
    // Packed: row bytes of the image. Planar: row bytes of planes 0 and 1.
    std::size_t rowBytes0;
    std::int32_t width1;
    std::int32_t height1;
    std::size_t rowBytes1;
};

class QMPixelBufferLayout : public ::testing::TestWithParam<PlaneLayoutCase> {};

TEST_P(QMPixelBufferLayout, PlanesAndRowBytesFollowTheFormat) {
    const PlaneLayoutCase& c = GetParam();
    const auto buffer = QMPixelBuffer::create(c.width, c.height, c.format);
    ASSERT_NE(buffer, nullptr) << QMPixelFormatName(c.format);
    EXPECT_EQ(buffer->planeCount(), c.planeCount);
    EXPECT_EQ(buffer->isPlanar(), c.planeCount > 0);
    EXPECT_EQ(buffer->bytesPerRow(), c.rowBytes0);
    if (c.planeCount == 0) {
        EXPECT_EQ(buffer->bytes().size(), c.rowBytes0 * static_cast<std::size_t>(c.height));
        EXPECT_EQ(buffer->widthOfPlane(0), 0);
        EXPECT_EQ(buffer->bytesPerRowOfPlane(0), 0u);
        EXPECT_TRUE(buffer->planeBytes(0).empty());
        return;
    }
    EXPECT_EQ(buffer->widthOfPlane(0), c.width);
    EXPECT_EQ(buffer->heightOfPlane(0), c.height);
    EXPECT_EQ(buffer->bytesPerRowOfPlane(0), c.rowBytes0);
    EXPECT_EQ(buffer->widthOfPlane(1), c.width1);
    EXPECT_EQ(buffer->heightOfPlane(1), c.height1);
    EXPECT_EQ(buffer->bytesPerRowOfPlane(1), c.rowBytes1);
    EXPECT_EQ(buffer->widthOfPlane(2), 0);
    EXPECT_TRUE(buffer->planeBytes(2).empty());

    // Planes lie back to back inside bytes(), each starting on a 64-byte boundary.
    const auto plane0 = buffer->planeBytes(0);
    const auto plane1 = buffer->planeBytes(1);
    EXPECT_EQ(plane0.data(), buffer->bytes().data());
    EXPECT_EQ(plane0.size(), c.rowBytes0 * static_cast<std::size_t>(c.height));
    EXPECT_EQ(plane1.data(), plane0.data() + plane0.size());
    EXPECT_EQ(plane1.size(), c.rowBytes1 * static_cast<std::size_t>(c.height1));
    EXPECT_EQ(buffer->bytes().size(), plane0.size() + plane1.size());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plane1.data()) % 64, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QMPixelBufferLayout,
    ::testing::Values(PlaneLayoutCase{kQMPixelFormat2vuy, 1920, 1080, 0, 3840, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormat2vuy, 1921, 3, 0, 3904, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatV210, 1920, 1080, 0, 5120, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatV210, 1921, 2, 0, 5248, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatV210, 1280, 720, 0, 3456, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatV216, 1920, 1080, 0, 7680, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatBGRA, 17, 1, 0, 128, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormatR10k, 1920, 1080, 0, 7680, 0, 0, 0},
                      PlaneLayoutCase{kQMPixelFormat420v, 1920, 1080, 2, 1920, 960, 540, 1920},
                      PlaneLayoutCase{kQMPixelFormat420f, 1921, 3, 2, 1984, 961, 2, 1984},
                      PlaneLayoutCase{kQMPixelFormatX420, 1920, 1080, 2, 3840, 960, 540, 3840},
                      PlaneLayoutCase{kQMPixelFormatXf20, 7, 5, 2, 64, 4, 3, 64},
                      PlaneLayoutCase{kQMPixelFormatX422, 1920, 1080, 2, 3840, 960, 1080, 3840}),
    [](const ::testing::TestParamInfo<PlaneLayoutCase>& param) {
        return "f" + QMPixelFormatName(param.param.format) + "_" + std::to_string(param.param.width) + "x" +
               std::to_string(param.param.height);
    });

TEST(QMPixelFormat, NamesCodesAndDescribesOnlyKnownFormats) {
    EXPECT_EQ(QMPixelFormatName(kQMPixelFormat2vuy), "2vuy");
    EXPECT_EQ(QMPixelFormatName(kQMPixelFormatXf20), "xf20");
    EXPECT_EQ(QMPixelFormatName(32), "0x00000020");
    EXPECT_EQ(kQMPixelFormatBGRA, 0x42475241u);
    const auto v210 = QMPixelFormatDescribe(kQMPixelFormatV210);
    ASSERT_TRUE(v210.has_value());
    EXPECT_FALSE(v210->planar);
    EXPECT_EQ(v210->bitsPerComponent, 10);
    const auto x420 = QMPixelFormatDescribe(kQMPixelFormatX420);
    ASSERT_TRUE(x420.has_value());
    EXPECT_TRUE(x420->planar);
    EXPECT_EQ(x420->memoryPlaneCount, 2u);
    EXPECT_FALSE(QMPixelFormatDescribe(QMFourCC('r', '2', '1', '0')).has_value());
}
