#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/Packed/V210PackedSamples.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/PackedMatte/QMPackedMatte.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QMProcessingColorContract kRec709 = QMProcessingColorContract::rec709Narrow();

QMPixelBufferRef make(std::int32_t width, std::int32_t height, std::uint32_t format) {
    QMPixelBufferRef buffer = QMPixelBuffer::create(width, height, format);
    EXPECT_NE(buffer, nullptr);
    return buffer;
}

// Packed memory at a chosen row stride, owned by the test.
struct WrappedFrame {
    std::vector<std::byte> memory;
    QMPixelBufferRef buffer;
};
WrappedFrame wrap(std::int32_t width, std::int32_t height, std::uint32_t format, std::size_t bytesPerRow) {
    WrappedFrame frame;
    frame.memory.resize(bytesPerRow * static_cast<std::size_t>(height));
    frame.buffer =
        QMPixelBuffer::createWrapping(width, height, format, bytesPerRow, frame.memory.data(), [] {});
    return frame;
}

void fillV210(QMPixelBuffer& frame, const QMYCbCrPair& pair) {
    const std::size_t groups = (static_cast<std::size_t>(frame.width()) + 5) / 6;
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        std::span<std::byte> bytes =
            frame.bytes().subspan(static_cast<std::size_t>(row) * frame.bytesPerRow());
        for (std::size_t group = 0; group < groups; ++group) {
            V210PackGroup({pair, pair, pair}, bytes.subspan(group * 16).first<16>());
        }
    }
}

void setTag(QMPixelBuffer& buffer, std::string_view key, QMAttachmentValue value) {
    buffer.setAttachment(key, std::move(value), QMAttachmentMode::shouldPropagate);
}

bool admitted(const QMPixelBuffer& packed, const QMPixelBuffer& bgra) {
    QMMetalPackedBufferLayout layout;
    bool isV210 = false;
    return QMPackedMatte::packedMatteLayout(&packed, &bgra, kRec709, layout, isV210);
}

TEST(QMPackedMatte, LayoutOfTheAdmittedPair) {
    const QMPixelBufferRef v210 = make(1920, 4, kQMPixelFormatV210);
    const QMPixelBufferRef bgra = make(1920, 4, kQMPixelFormatBGRA);
    QMMetalPackedBufferLayout layout;
    bool isV210 = false;
    ASSERT_TRUE(QMPackedMatte::packedMatteLayout(v210.get(), bgra.get(), kRec709, layout, isV210));
    EXPECT_TRUE(isV210);
    EXPECT_EQ(layout.groupsPerRow, 320u);
    EXPECT_EQ(layout.rowStride, v210->bytesPerRow() / 4);
    EXPECT_EQ(layout.totalBytes, v210->bytesPerRow() * 4);

    const QMPixelBufferRef narrow = make(1918, 4, kQMPixelFormatV210);
    const QMPixelBufferRef narrowBGRA = make(1918, 4, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::packedMatteLayout(narrow.get(), narrowBGRA.get(), kRec709, layout, isV210));
    EXPECT_EQ(layout.groupsPerRow, 320u);

    const QMPixelBufferRef uyvy = make(64, 4, kQMPixelFormat2vuy);
    const QMPixelBufferRef uyvyBGRA = make(64, 4, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::packedMatteLayout(uyvy.get(), uyvyBGRA.get(), kRec709, layout, isV210));
    EXPECT_FALSE(isV210);
    EXPECT_EQ(layout.groupsPerRow, 32u);
    EXPECT_EQ(layout.rowStride, uyvy->bytesPerRow());
}

TEST(QMPackedMatte, RefusedPairs) {
    const QMPixelBufferRef v210 = make(96, 4, kQMPixelFormatV210);
    const QMPixelBufferRef bgra = make(96, 4, kQMPixelFormatBGRA);
    QMMetalPackedBufferLayout layout;
    bool isV210 = false;
    EXPECT_FALSE(QMPackedMatte::packedMatteLayout(nullptr, bgra.get(), kRec709, layout, isV210));
    EXPECT_FALSE(QMPackedMatte::packedMatteLayout(bgra.get(), bgra.get(), kRec709, layout, isV210));
    QMProcessingColorContract other = kRec709;
    other.lumaRed = 0.299f;
    EXPECT_FALSE(QMPackedMatte::packedMatteLayout(v210.get(), bgra.get(), other, layout, isV210));
    EXPECT_EQ(layout, QMMetalPackedBufferLayout{});
    EXPECT_FALSE(admitted(*make(96, 4, kQMPixelFormatV216), *bgra)); // not packed 4:2:2
    EXPECT_FALSE(admitted(*v210, *make(96, 4, kQMPixelFormat2vuy))); // not BGRA
    EXPECT_FALSE(admitted(*v210, *make(96, 6, kQMPixelFormatBGRA))); // another size
    EXPECT_FALSE(admitted(*make(96, 4, kQMPixelFormat420v), *bgra)); // planar

    // Odd width, a v210 stride that is not whole words, a stride below 16 bytes per six pixels.
    const WrappedFrame odd = wrap(95, 4, kQMPixelFormat2vuy, 192);
    ASSERT_NE(odd.buffer, nullptr);
    EXPECT_FALSE(admitted(*odd.buffer, *make(95, 4, kQMPixelFormatBGRA)));
    const WrappedFrame unaligned = wrap(96, 4, kQMPixelFormatV210, 258);
    if (unaligned.buffer) {
        EXPECT_FALSE(admitted(*unaligned.buffer, *bgra));
    }
    const WrappedFrame aligned = wrap(96, 4, kQMPixelFormatV210, 260);
    ASSERT_NE(aligned.buffer, nullptr);
    EXPECT_TRUE(admitted(*aligned.buffer, *bgra));
}

TEST(QMPackedMatte, ColourEvidenceDecidesAdmission) {
    struct Case {
        const char* name;
        void (*tagPacked)(QMPixelBuffer&);
        void (*tagBGRA)(QMPixelBuffer&);
        bool admitted;
    };
    const auto none = [](QMPixelBuffer&) {};
    const Case cases[] = {
        {"untagged", none, none, true},
        {"709 tags",
         [](QMPixelBuffer& b) {
             setTag(b, kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2));
             setTag(b, kQMImageBufferColorPrimariesKey,
                    std::string(kQMImageBufferColorPrimaries_ITU_R_709_2));
             setTag(b, kQMImageBufferTransferFunctionKey,
                    std::string(kQMImageBufferTransferFunction_ITU_R_709_2));
             setTag(b, kQMImageBufferColorSpaceKey, *QMColorSpace::withName(kQMColorSpaceITUR_709));
         },
         none, true},
        {"2020 primaries",
         [](QMPixelBuffer& b) {
             setTag(b, kQMImageBufferColorPrimariesKey, std::string(kQMImageBufferColorPrimaries_ITU_R_2020));
         },
         none, false},
        {"ICC profile with 709 tags",
         [](QMPixelBuffer& b) {
             setTag(b, kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2));
             setTag(b, kQMImageBufferICCProfileKey, QMAttachmentData{{1, 2, 3}});
         },
         none, false},
        {"mastering display on BGRA", none,
         [](QMPixelBuffer& b) {
             setTag(b, kQMImageBufferMasteringDisplayColorVolumeKey, QMAttachmentData{{1}});
         },
         false},
        {"sRGB colour space", none,
         [](QMPixelBuffer& b) {
             setTag(b, kQMImageBufferColorSpaceKey, *QMColorSpace::withName(kQMColorSpaceSRGB));
         },
         false},
        {"full-range receipt on packed",
         [](QMPixelBuffer& b) { setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("v1:1:1:2:1")); },
         none, false},
        {"narrow receipt on packed",
         [](QMPixelBuffer& b) { setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("v1:1:1:1:1")); },
         none, true},
        {"full-range receipt on BGRA", none,
         [](QMPixelBuffer& b) { setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("v1:1:1:2:2")); },
         true},
        {"PQ receipt on BGRA", none,
         [](QMPixelBuffer& b) { setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("v1:3:2:1:1")); },
         false},
        {"invalid receipt on packed",
         [](QMPixelBuffer& b) {
             setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("invalid-v1:2"));
         },
         none, false},
        {"invalid receipt on BGRA", none,
         [](QMPixelBuffer& b) {
             setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("invalid-v1:2"));
         },
         false},
        {"unreadable receipt", none,
         [](QMPixelBuffer& b) { setTag(b, QMFrameSignalReceiptAttachmentKey(), std::string("v9")); }, false},
    };
    for (const Case& c : cases) {
        const QMPixelBufferRef packed = make(12, 2, kQMPixelFormatV210);
        const QMPixelBufferRef bgra = make(12, 2, kQMPixelFormatBGRA);
        c.tagPacked(*packed);
        c.tagBGRA(*bgra);
        EXPECT_EQ(admitted(*packed, *bgra), c.admitted) << c.name;
    }
}

TEST(QMPackedMatte, UnpackConvertsEveryPixelWithItsPairsChroma) {
    const QMPixelBufferRef packed = make(6, 1, kQMPixelFormatV210);
    const std::array<QMYCbCrPair, 3> pairs{QMYCbCrPair{64, 940, 512, 512}, QMYCbCrPair{502, 502, 400, 600},
                                           QMYCbCrPair{300, 700, 800, 200}};
    V210PackGroup(pairs, packed->bytes().first<16>());
    const QMPixelBufferRef bgra = make(6, 1, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::unpackPackedToBGRA(*packed, *bgra, kRec709));
    for (std::size_t pixel = 0; pixel < 6; ++pixel) {
        const QMYCbCrPair& pair = pairs[pixel / 2];
        const QMLUTBaker::RGB rgb =
            QMLUTBaker::yuv10ToRGB(pixel % 2 == 0 ? pair.y0 : pair.y1, pair.cb, pair.cr, kRec709);
        const std::byte* out = bgra->bytes().data() + pixel * 4;
        EXPECT_EQ(std::to_integer<int>(out[0]), std::lround(rgb[2] * 255)) << pixel;
        EXPECT_EQ(std::to_integer<int>(out[1]), std::lround(rgb[1] * 255)) << pixel;
        EXPECT_EQ(std::to_integer<int>(out[2]), std::lround(rgb[0] * 255)) << pixel;
        EXPECT_EQ(std::to_integer<int>(out[3]), 255) << pixel;
    }
    EXPECT_EQ(std::to_integer<int>(bgra->bytes()[0]), 0);   // Y 64: black
    EXPECT_EQ(std::to_integer<int>(bgra->bytes()[4]), 255); // Y 940: white
}

TEST(QMPackedMatte, RepackMeansEachPairsChromaRoundingDown) {
    // A red pixel beside each of several others; some pairs' chroma sums are odd.
    const std::array<std::array<std::uint8_t, 3>, 5> others{
        {{0, 0, 255}, {0, 128, 0}, {50, 100, 200}, {7, 7, 7}, {255, 255, 0}}};
    int oddSums = 0;
    for (const auto& other : others) {
        const QMPixelBufferRef bgra = make(2, 1, kQMPixelFormatBGRA);
        const std::array<std::uint8_t, 8> pixels{0, 0, 255, 255, other[2], other[1], other[0], 255};
        std::memcpy(bgra->bytes().data(), pixels.data(), pixels.size());
        const QMPixelBufferRef packed = make(2, 1, kQMPixelFormat2vuy);
        ASSERT_TRUE(QMPackedMatte::repackBGRAToPacked(*bgra, *packed, kRec709));
        const QMLUTBaker::YCbCr red = QMLUTBaker::rgbToYUV8({1, 0, 0}, kRec709);
        const QMLUTBaker::YCbCr second =
            QMLUTBaker::rgbToYUV8({other[0] / 255.0f, other[1] / 255.0f, other[2] / 255.0f}, kRec709);
        const QMYCbCrPair pair = V210UnpackUYVYPair(packed->bytes().first<4>());
        EXPECT_EQ(pair.y0, red.y);
        EXPECT_EQ(pair.y1, second.y);
        EXPECT_EQ(pair.cb, (red.cb + second.cb) >> 1);
        EXPECT_EQ(pair.cr, (red.cr + second.cr) >> 1);
        oddSums += (red.cb + second.cb) % 2 + (red.cr + second.cr) % 2;
    }
    EXPECT_GT(oddSums, 0);
}

TEST(QMPackedMatte, NeutralTwoVuyRoundTripsExactly) {
    const QMPixelBufferRef packed = make(220, 1, kQMPixelFormat2vuy);
    for (int pixel = 0; pixel < 220; pixel += 2) {
        V210PackUYVYPair(QMYCbCrPair{static_cast<std::uint16_t>(16 + pixel),
                                     static_cast<std::uint16_t>(17 + pixel), 128, 128},
                         packed->bytes().subspan(static_cast<std::size_t>(pixel) * 2).first<4>());
    }
    const std::vector<std::byte> original(packed->bytes().begin(), packed->bytes().end());
    const QMPixelBufferRef bgra = make(220, 1, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::unpackPackedToBGRA(*packed, *bgra, kRec709));
    std::fill(packed->bytes().begin(), packed->bytes().end(), std::byte{0});
    ASSERT_TRUE(QMPackedMatte::repackBGRAToPacked(*bgra, *packed, kRec709));
    EXPECT_TRUE(std::equal(original.begin(), original.end(), packed->bytes().begin()));
}

TEST(QMPackedMatte, V210RepackFillsGroupsPastTheWidthWithBlack) {
    const QMPixelBufferRef packed = make(1918, 1, kQMPixelFormatV210);
    fillV210(*packed, QMYCbCrPair{502, 502, 512, 512});
    const QMPixelBufferRef bgra = make(1918, 1, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::unpackPackedToBGRA(*packed, *bgra, kRec709));
    ASSERT_TRUE(QMPackedMatte::repackBGRAToPacked(*bgra, *packed, kRec709));
    const auto last = V210UnpackGroup(packed->bytes().subspan(319 * 16).first<16>());
    EXPECT_NEAR(last[0].y0, 502, 2);
    EXPECT_NEAR(last[1].y1, 502, 2);
    EXPECT_EQ(last[2], (QMYCbCrPair{64, 64, 512, 512})); // pixels 1918 and 1919 do not exist
}

TEST(QMPackedMatte, RepackRefusesTranslucentPixelsWithoutWriting) {
    const QMPixelBufferRef bgra = make(6, 2, kQMPixelFormatBGRA);
    std::fill(bgra->bytes().begin(), bgra->bytes().end(), std::byte{255});
    bgra->bytes()[bgra->bytesPerRow() + 4 * 5 + 3] = std::byte{254};
    const QMPixelBufferRef packed = make(6, 2, kQMPixelFormatV210);
    fillV210(*packed, QMYCbCrPair{100, 200, 300, 400});
    const std::vector<std::byte> before(packed->bytes().begin(), packed->bytes().end());
    EXPECT_FALSE(QMPackedMatte::repackBGRAToPacked(*bgra, *packed, kRec709));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), packed->bytes().begin()));
}

TEST(QMPackedMatte, TallFramesConvertEveryRowInBands) {
    // 4100 rows: bands of 65 rows, all running on the global queue but the first.
    const QMPixelBufferRef packed = make(6, 4100, kQMPixelFormatV210);
    for (std::int32_t row = 0; row < packed->height(); ++row) {
        const auto y = static_cast<std::uint16_t>(64 + row % 876);
        V210PackGroup(
            {QMYCbCrPair{y, y, 512, 512}, QMYCbCrPair{y, y, 512, 512}, QMYCbCrPair{y, y, 512, 512}},
            packed->bytes().subspan(static_cast<std::size_t>(row) * packed->bytesPerRow()).first<16>());
    }
    const QMPixelBufferRef bgra = make(6, 4100, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMPackedMatte::unpackPackedToBGRA(*packed, *bgra, kRec709));
    for (std::int32_t row = 0; row < bgra->height(); ++row) {
        const auto y = static_cast<std::uint16_t>(64 + row % 876);
        const long expected = std::lround(QMLUTBaker::yuv10ToRGB(y, 512, 512, kRec709)[1] * 255);
        ASSERT_EQ(std::to_integer<long>(
                      bgra->bytes()[static_cast<std::size_t>(row) * bgra->bytesPerRow() + 5 * 4 + 1]),
                  expected)
            << row;
    }
}

} // namespace
