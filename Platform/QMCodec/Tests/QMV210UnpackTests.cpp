#include "Conversion/QMV210Unpack.h"
#include "QMCodecTestPictures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(QMV210UnpackTests, UnpacksOneGroupInSampleOrder) {
    // Words of one group: Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5, ten bits each from bit 0.
    const std::uint32_t words[4] = {
        100U | (200U << 10) | (300U << 20),
        201U | (101U << 10) | (202U << 20),
        301U | (203U << 10) | (102U << 20),
        204U | (302U << 10) | (1023U << 20),
    };
    std::uint8_t bytes[16];
    for (int word = 0; word < 4; ++word) {
        for (int i = 0; i < 4; ++i) {
            bytes[4 * word + i] = static_cast<std::uint8_t>(words[word] >> (8 * i));
        }
    }
    std::uint16_t luma[6] = {};
    std::uint16_t cb[3] = {};
    std::uint16_t cr[3] = {};
    QMUnpackV210(bytes, sizeof bytes, 6, 1, {luma, cb, cr, sizeof luma, sizeof cb});
    EXPECT_EQ(std::vector<std::uint16_t>(luma, luma + 6),
              (std::vector<std::uint16_t>{200, 201, 202, 203, 204, 1023}));
    EXPECT_EQ(std::vector<std::uint16_t>(cb, cb + 3), (std::vector<std::uint16_t>{100, 101, 102}));
    EXPECT_EQ(std::vector<std::uint16_t>(cr, cr + 3), (std::vector<std::uint16_t>{300, 301, 302}));
}

TEST(QMV210UnpackTests, RoundTripsWidthsThatEndInsideAGroup) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 1023);
    for (const std::int32_t width : {1, 2, 5, 6, 7, 47, 48, 50, 64}) {
        const std::int32_t height = 3;
        const std::int32_t chromaWidth = (width + 1) / 2;
        std::vector<std::uint16_t> luma(static_cast<std::size_t>(width * height));
        std::vector<std::uint16_t> cb(static_cast<std::size_t>(chromaWidth * height));
        std::vector<std::uint16_t> cr(cb.size());
        for (auto* plane : {&luma, &cb, &cr}) {
            for (std::uint16_t& value : *plane) {
                value = static_cast<std::uint16_t>(sample(random));
            }
        }
        const QMPixelBufferRef picture = qm_codec_test::packV210(width, height, luma, cb, cr);
        // Destination rows wider than the picture, with a guard value that must survive.
        const std::size_t lumaStride = static_cast<std::size_t>(width + 4) * 2;
        const std::size_t chromaStride = static_cast<std::size_t>(chromaWidth + 4) * 2;
        std::vector<std::uint16_t> outLuma(lumaStride / 2 * height, 0xFFFF);
        std::vector<std::uint16_t> outCb(chromaStride / 2 * height, 0xFFFF);
        std::vector<std::uint16_t> outCr(outCb.size(), 0xFFFF);
        QMUnpackV210(reinterpret_cast<const std::uint8_t*>(picture->bytes().data()), picture->bytesPerRow(),
                     width, height, {outLuma.data(), outCb.data(), outCr.data(), lumaStride, chromaStride});
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width + 4; ++x) {
                const std::uint16_t expected =
                    x < width ? luma[static_cast<std::size_t>(y * width + x)] : 0xFFFF;
                ASSERT_EQ(
                    outLuma[static_cast<std::size_t>(y) * (lumaStride / 2) + static_cast<std::size_t>(x)],
                    expected)
                    << width << " " << x << "," << y;
            }
            for (std::int32_t x = 0; x < chromaWidth + 4; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * (chromaStride / 2) + static_cast<std::size_t>(x);
                const std::size_t source = static_cast<std::size_t>(y * chromaWidth + x);
                ASSERT_EQ(outCb[at], x < chromaWidth ? cb[source] : 0xFFFF) << width << " " << x << "," << y;
                ASSERT_EQ(outCr[at], x < chromaWidth ? cr[source] : 0xFFFF) << width << " " << x << "," << y;
            }
        }
    }
}

} // namespace
