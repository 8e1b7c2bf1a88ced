#include "QMCodecTestPictures.h"
#include "Transfer/QMPackedKernels.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(QMPackedKernelsTests, UnpacksOneGroupInSampleOrder) {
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
    QMUnpackV210(bytes, sizeof bytes, 6, 1, QMPlanes16{{luma, cb, cr}, {sizeof luma, sizeof cb, sizeof cr}});
    EXPECT_EQ(std::vector<std::uint16_t>(luma, luma + 6),
              (std::vector<std::uint16_t>{200, 201, 202, 203, 204, 1023}));
    EXPECT_EQ(std::vector<std::uint16_t>(cb, cb + 3), (std::vector<std::uint16_t>{100, 101, 102}));
    EXPECT_EQ(std::vector<std::uint16_t>(cr, cr + 3), (std::vector<std::uint16_t>{300, 301, 302}));
}

TEST(QMPackedKernelsTests, RoundTripsWidthsThatEndInsideAGroup) {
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
                     width, height,
                     QMPlanes16{{outLuma.data(), outCb.data(), outCr.data()},
                                {lumaStride, chromaStride, chromaStride}});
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

namespace {

TEST(QMPackedKernelsTests, R10kIsOneBigEndianWordWithRedOnTop) {
    // R 1023, G 512, B 1: 0xFFE00004 | (512 << 12) = 0xFFE00000 | 0x00200000 | 0x4.
    std::uint16_t g = 512;
    std::uint16_t b = 1;
    std::uint16_t r = 1023;
    std::uint8_t word[4] = {};
    QMPackR10k(QMPlanes16{{&g, &b, &r}, {2, 2, 2}}, 1, 1, word, sizeof word);
    const std::uint32_t expected = (1023U << 22) | (512U << 12) | (1U << 2);
    EXPECT_EQ(word[0], expected >> 24);
    EXPECT_EQ(word[1], (expected >> 16) & 0xFF);
    EXPECT_EQ(word[2], (expected >> 8) & 0xFF);
    EXPECT_EQ(word[3], expected & 0xFF);
    std::uint16_t back[3] = {};
    QMUnpackR10k(word, sizeof word, 1, 1, QMPlanes16{{&back[0], &back[1], &back[2]}, {2, 2, 2}});
    EXPECT_EQ(back[0], 512);
    EXPECT_EQ(back[1], 1);
    EXPECT_EQ(back[2], 1023);
}

TEST(QMPackedKernelsTests, V216PairsAreCbY0CrY1LittleEndian) {
    // Three pixels: the odd width's last pair repeats its Y0.
    std::uint16_t luma[3] = {0x1111, 0x2222, 0x3333};
    std::uint16_t cb[2] = {0xA0A1, 0xB0B1};
    std::uint16_t cr[2] = {0xC0C1, 0xD0D1};
    std::uint8_t bytes[16] = {};
    QMPackV216(QMPlanes16{{luma, cb, cr}, {sizeof luma, sizeof cb, sizeof cr}}, 3, 1, bytes, sizeof bytes);
    const std::uint8_t expected[16] = {0xA1, 0xA0, 0x11, 0x11, 0xC1, 0xC0, 0x22, 0x22,
                                       0xB1, 0xB0, 0x33, 0x33, 0xD1, 0xD0, 0x33, 0x33};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

TEST(QMPackedKernelsTests, TenBitBiplanarSamplesSitInTheTopBits) {
    std::uint16_t luma[3] = {64, 940, 1023};
    std::uint16_t cb[2] = {512, 1};
    std::uint16_t cr[2] = {513, 1022};
    std::uint8_t lumaBytes[6] = {};
    std::uint8_t chromaBytes[8] = {};
    QMJoinBiplanar10(QMPlanes16{{luma, cb, cr}, {sizeof luma, sizeof cb, sizeof cr}}, 3, 1, 2, 1,
                     QMBiplanarRows{{lumaBytes, chromaBytes}, {sizeof lumaBytes, sizeof chromaBytes}});
    EXPECT_EQ(lumaBytes[0] | (lumaBytes[1] << 8), 64 << 6);
    EXPECT_EQ(chromaBytes[4] | (chromaBytes[5] << 8), 1 << 6);    // second Cb
    EXPECT_EQ(chromaBytes[6] | (chromaBytes[7] << 8), 1022 << 6); // second Cr
    std::uint16_t out[7] = {};
    QMSplitBiplanar10(QMBiplanarRows{{lumaBytes, chromaBytes}, {sizeof lumaBytes, sizeof chromaBytes}}, 3, 1,
                      2, 1, QMPlanes16{{out, out + 3, out + 5}, {6, 4, 4}});
    EXPECT_EQ(std::vector<std::uint16_t>(out, out + 7),
              (std::vector<std::uint16_t>{64, 940, 1023, 512, 1, 513, 1022}));
}

} // namespace
