#include <QMMedia/QMBitmapImageDrawing.h>
#include <QMMedia/QMImageDecoding.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

namespace {

std::vector<std::uint8_t> encodePNG(std::int32_t width, std::int32_t height, std::uint32_t format,
                                    const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> data(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, data.data(), &size, 0, pixels.data(), 0, nullptr));
    data.resize(size);
    return data;
}

// A baseline JPEG of one flat colour, at the highest quality so decoded values stay close.
std::vector<std::uint8_t> encodeJPEG(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> data(output, output + outputSize);
    jpeg_destroy_compress(&info);
    std::free(output);
    return data;
}

} // namespace

TEST(QMImageDecoding, DecodesPNGWithAlphaExactly) {
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    const auto decoded = QMDecodeImageData(encodePNG(2, 2, PNG_FORMAT_RGBA, pixels));
    ASSERT_TRUE(decoded.hasValue());
    const QMBitmapImageRef& image = decoded.value();
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(std::vector<std::uint8_t>(image->rgba().begin(), image->rgba().end()), pixels);
}

TEST(QMImageDecoding, OpaquePNGHasNoAlphaAndGreyIsExpanded) {
    const std::vector<std::uint8_t> grey = {0, 100, 200};
    const auto decoded = QMDecodeImageData(encodePNG(3, 1, PNG_FORMAT_GRAY, grey));
    ASSERT_TRUE(decoded.hasValue());
    const QMBitmapImageRef& image = decoded.value();
    EXPECT_FALSE(image->hasAlpha());
    EXPECT_EQ(std::vector<std::uint8_t>(image->rgba().begin(), image->rgba().end()),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255}));
}

TEST(QMImageDecoding, DecodesJPEGAsOpaqueRGBA) {
    const auto decoded = QMDecodeImageData(encodeJPEG(16, 8, 200, 100, 50));
    ASSERT_TRUE(decoded.hasValue());
    const QMBitmapImageRef& image = decoded.value();
    EXPECT_EQ(image->width(), 16);
    EXPECT_EQ(image->height(), 8);
    EXPECT_FALSE(image->hasAlpha());
    const auto rgba = image->rgba();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        ASSERT_NEAR(rgba[i], 200, 3);
        ASSERT_NEAR(rgba[i + 1], 100, 3);
        ASSERT_NEAR(rgba[i + 2], 50, 3);
        ASSERT_EQ(rgba[i + 3], 255);
    }
}

TEST(QMImageDecoding, RefusesUnknownDamagedAndOversizedData) {
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(QMDecodeImageData(text).error(), QMImageDecodingError::unsupportedFormat);
    EXPECT_EQ(QMDecodeImageData({}).error(), QMImageDecodingError::unsupportedFormat);

    std::vector<std::uint8_t> png = encodePNG(8, 8, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(8 * 8 * 4, 7));
    png.resize(png.size() / 2);
    EXPECT_EQ(QMDecodeImageData(png).error(), QMImageDecodingError::corruptData);

    std::vector<std::uint8_t> jpeg = encodeJPEG(8, 8, 1, 2, 3);
    jpeg.resize(8); // signature kept, header cut
    EXPECT_EQ(QMDecodeImageData(jpeg).error(), QMImageDecodingError::corruptData);

    const std::int32_t wide = QMImageDecodingMaximumDimension + 1;
    const auto oversized =
        QMDecodeImageData(encodePNG(wide, 1, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(wide, 0)));
    EXPECT_EQ(oversized.error(), QMImageDecodingError::tooLarge);
}

TEST(QMImageDecoding, ReadsFilesAndReportsMissingOnes) {
    const auto directory = std::filesystem::temp_directory_path();
    const auto path = directory / ("qm-image-decoding-" + std::to_string(::getpid()) + ".png");
    const std::vector<std::uint8_t> png = encodePNG(1, 1, PNG_FORMAT_RGBA, {1, 2, 3, 4});
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const auto decoded = QMDecodeImageFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value()->width(), 1);
    EXPECT_EQ(QMDecodeImageFile(directory / "qm-no-such-image.png").error(),
              QMImageDecodingError::unreadableFile);
}

TEST(QMBitmapImage, RefusesSizesThatDoNotMatchThePixels) {
    EXPECT_EQ(QMBitmapImage::create(0, 1, {}, false), nullptr);
    EXPECT_EQ(QMBitmapImage::create(2, 1, std::vector<std::uint8_t>(4), false), nullptr);
    EXPECT_NE(QMBitmapImage::create(2, 1, std::vector<std::uint8_t>(8), false), nullptr);
}

TEST(QMBitmapImageDrawing, DrawsBGRAWithPremultipliedAlpha) {
    // RGBA in: opaque, half transparent, fully transparent, odd values.
    const std::vector<std::uint8_t> rgba = {10,  20,  30,  255, 200, 100, 50, 128,
                                            255, 255, 255, 0,   255, 1,   77, 51};
    const auto image = QMBitmapImage::create(2, 2, rgba, true);
    ASSERT_NE(image, nullptr);
    const QMPixelBufferRef buffer = QMCreateBGRAPixelBuffer(*image);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->pixelFormat(), kQMPixelFormatBGRA);
    EXPECT_EQ(buffer->width(), 2);
    EXPECT_EQ(buffer->height(), 2);
    auto pixel = [&](std::size_t x, std::size_t y) {
        const auto* p =
            reinterpret_cast<const std::uint8_t*>(buffer->bytes().data() + y * buffer->bytesPerRow() + x * 4);
        return std::vector<std::uint8_t>(p, p + 4);
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<std::uint8_t>{30, 20, 10, 255}));
    EXPECT_EQ(pixel(1, 0), (std::vector<std::uint8_t>{25, 50, 100, 128}));
    EXPECT_EQ(pixel(0, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(1, 1), (std::vector<std::uint8_t>{15, 0, 51, 51}));
    EXPECT_TRUE(buffer->attachments(QMAttachmentMode::shouldPropagate).empty());
}
