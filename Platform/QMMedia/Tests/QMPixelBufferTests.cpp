#include <QMMedia/QMPixelBuffer.h>
#include <gtest/gtest.h>

TEST(QMPixelBuffer, CreatesAlignedZeroedRows) {
    const auto buffer = QMPixelBuffer::create(1921, 2, kQMPixelFormat2vuy);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->width(), 1921);
    EXPECT_EQ(buffer->pixelFormat(), kQMPixelFormat2vuy);
    EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
    EXPECT_GE(buffer->bytesPerRow(), 1921u * 2);
    EXPECT_EQ(buffer->bytes().size(), buffer->bytesPerRow() * 2);
    for (std::byte b : buffer->bytes()) {
        ASSERT_EQ(b, std::byte{0});
    }
}

TEST(QMPixelBuffer, RefusesEmptyOrUnknownFormats) {
    EXPECT_EQ(QMPixelBuffer::create(0, 10, kQMPixelFormatBGRA), nullptr);
    EXPECT_EQ(QMPixelBuffer::create(10, -1, kQMPixelFormatBGRA), nullptr);
    EXPECT_EQ(QMPixelBuffer::create(10, 10, QMFourCC('n', 'o', 'p', 'e')), nullptr);
}
