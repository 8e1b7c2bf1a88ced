#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Kind = QMPixelTransferError::Kind;

// A planar picture the test owns: three planes of 16-bit samples (8-bit formats use bytes).
struct Planar {
    QMPlanarPixelFormat format;
    std::int32_t width;
    std::int32_t height;
    std::array<std::vector<std::uint8_t>, 3> planes;
    std::array<std::size_t, 3> strides{};
    std::array<std::int32_t, 3> planeWidth{};
    std::array<std::int32_t, 3> planeHeight{};
    QMVideoColorExtensions color;

    Planar(QMPlanarPixelFormat f, std::int32_t w, std::int32_t h) : format(f), width(w), height(h) {
        const bool wide = f != QMPlanarPixelFormat::yuv420p && f != QMPlanarPixelFormat::yuv422p;
        const bool fullChroma = f == QMPlanarPixelFormat::yuv444p10;
        const bool halfHeight = f == QMPlanarPixelFormat::yuv420p || f == QMPlanarPixelFormat::yuv420p10;
        for (std::size_t p = 0; p < 3; ++p) {
            planeWidth[p] = p == 0 || fullChroma ? w : (w + 1) / 2;
            planeHeight[p] = p == 0 || !halfHeight ? h : (h + 1) / 2;
            // Rows a little longer than needed, so strides are honoured rather than assumed.
            strides[p] = static_cast<std::size_t>(planeWidth[p] + 3) * (wide ? 2 : 1);
            planes[p].assign(strides[p] * static_cast<std::size_t>(planeHeight[p]), 0);
        }
    }
    bool wide() const {
        return format != QMPlanarPixelFormat::yuv420p && format != QMPlanarPixelFormat::yuv422p;
    }
    std::uint16_t get(std::size_t p, std::int32_t x, std::int32_t y) const {
        const std::uint8_t* row = planes[p].data() + static_cast<std::size_t>(y) * strides[p];
        return wide() ? static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)) : row[x];
    }
    void set(std::size_t p, std::int32_t x, std::int32_t y, std::uint16_t value) {
        std::uint8_t* row = planes[p].data() + static_cast<std::size_t>(y) * strides[p];
        if (wide()) {
            row[2 * x] = static_cast<std::uint8_t>(value & 0xFF);
            row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        } else {
            row[x] = static_cast<std::uint8_t>(value);
        }
    }
    QMPlanarImage image() {
        QMPlanarImage image;
        image.format = format;
        image.width = width;
        image.height = height;
        for (std::size_t p = 0; p < 3; ++p) {
            image.planes[p] = reinterpret_cast<std::byte*>(planes[p].data());
            image.bytesPerRow[p] = strides[p];
        }
        image.color = color;
        return image;
    }
};

// A smooth 10-bit Y'CbCr 4:4:4 pattern that stays inside the RGB cube, so RGB round trips hold.
Planar smoothPicture(std::int32_t width, std::int32_t height) {
    Planar picture(QMPlanarPixelFormat::yuv444p10, width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.set(
                0, x, y,
                static_cast<std::uint16_t>(525 + 200 * std::sin(x * 0.05 + y * 0.02) * std::cos(y * 0.07)));
            picture.set(1, x, y, static_cast<std::uint16_t>(512 + 70 * std::sin(x * 0.03 - y * 0.05)));
            picture.set(2, x, y, static_cast<std::uint16_t>(512 + 70 * std::cos(x * 0.04 + y * 0.03)));
        }
    }
    return picture;
}

// Every sample of every plane drawn from low...high.
void fillRandomly(Planar& picture, std::uint32_t seed, int low, int high) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(low, high);
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::int32_t y = 0; y < picture.planeHeight[p]; ++y) {
            for (std::int32_t x = 0; x < picture.planeWidth[p]; ++x) {
                picture.set(p, x, y, static_cast<std::uint16_t>(sample(random)));
            }
        }
    }
}

// Where two pictures of one format first differ ("plane 1 at 3,0: 572 against 0"), or nothing.
std::string firstDifference(const Planar& a, const Planar& b) {
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::int32_t y = 0; y < a.planeHeight[p]; ++y) {
            for (std::int32_t x = 0; x < a.planeWidth[p]; ++x) {
                if (a.get(p, x, y) != b.get(p, x, y)) {
                    return "plane " + std::to_string(p) + " at " + std::to_string(x) + "," +
                           std::to_string(y) + ": " + std::to_string(a.get(p, x, y)) + " against " +
                           std::to_string(b.get(p, x, y));
                }
            }
        }
    }
    return {};
}

// The largest difference per component (Y, then Cb and Cr together) between two 4:4:4 pictures.
std::pair<int, int> largestDifference(const Planar& a, const Planar& b) {
    int luma = 0;
    int chroma = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        for (std::int32_t x = 0; x < a.width; ++x) {
            luma = std::max(luma, std::abs(a.get(0, x, y) - b.get(0, x, y)));
            chroma = std::max(chroma, std::abs(a.get(1, x, y) - b.get(1, x, y)));
            chroma = std::max(chroma, std::abs(a.get(2, x, y) - b.get(2, x, y)));
        }
    }
    return {luma, chroma};
}

// Reads any pixel buffer back as 10-bit 4:4:4 through the reference path.
Planar readBack(const QMPixelBuffer& buffer, QMPixelTransferPath path = QMPixelTransferPath::reference) {
    Planar planar(QMPlanarPixelFormat::yuv444p10, buffer.width(), buffer.height());
    QMPixelTransferSession session(path);
    const QMPixelTransferResult result = session.transfer(buffer, planar.image());
    EXPECT_TRUE(result) << (result ? "" : result.error().message);
    return planar;
}

struct FormatCase {
    const char* name;
    std::uint32_t pixelFormat;
    int lumaTolerance;   // in 10-bit codes
    int chromaTolerance; // in 10-bit codes
    int step;            // one code of the format, in 10-bit codes
};

class QMPixelTransferRoundTripTests : public ::testing::TestWithParam<FormatCase> {};

TEST_P(QMPixelTransferRoundTripTests, RoundTripsWithinTheFormatsPrecisionOnBothPaths) {
    const FormatCase& c = GetParam();
    // Odd sizes on purpose: half a v210 group, an odd 4:2:0 row and column.
    constexpr std::int32_t kWidth = 61;
    constexpr std::int32_t kHeight = 19;
    Planar original = smoothPicture(kWidth, kHeight);
    const QMPixelBufferRef fast = QMPixelBuffer::create(kWidth, kHeight, c.pixelFormat);
    const QMPixelBufferRef reference = QMPixelBuffer::create(kWidth, kHeight, c.pixelFormat);
    QMPixelTransferSession fastSession;
    QMPixelTransferSession referenceSession(QMPixelTransferPath::reference);
    ASSERT_TRUE(fastSession.transfer(original.image(), *fast));
    ASSERT_TRUE(referenceSession.transfer(original.image(), *reference));

    const Planar back = readBack(*fast, QMPixelTransferPath::fast);
    const auto [luma, chroma] = largestDifference(original, back);
    EXPECT_LE(luma, c.lumaTolerance);
    EXPECT_LE(chroma, c.chromaTolerance);
    const Planar referenceBack = readBack(*reference);
    const auto [referenceLuma, referenceChroma] = largestDifference(original, referenceBack);
    EXPECT_LE(referenceLuma, c.lumaTolerance);
    EXPECT_LE(referenceChroma, c.chromaTolerance);
    // The fast path lands within one code of the format of the reference, plus one 10-bit code of
    // the scaler's fixed-point matrices (chroma filters differ as well).
    const auto [pathLuma, pathChroma] = largestDifference(readBack(*fast), referenceBack);
    EXPECT_LE(pathLuma, c.step + 1);
    EXPECT_LE(pathChroma, c.chromaTolerance + c.step + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QMPixelTransferRoundTripTests,
    ::testing::Values(
        FormatCase{"v210", kQMPixelFormatV210, 0, 3, 1}, FormatCase{"v216", kQMPixelFormatV216, 0, 3, 1},
        FormatCase{"x422", kQMPixelFormatX422, 0, 3, 1}, FormatCase{"2vuy", kQMPixelFormat2vuy, 3, 4, 4},
        FormatCase{"BGRA", kQMPixelFormatBGRA, 4, 6, 4}, FormatCase{"R10k", kQMPixelFormatR10k, 1, 2, 1},
        FormatCase{"420v", kQMPixelFormat420v, 3, 5, 4}, FormatCase{"420f", kQMPixelFormat420f, 3, 5, 4},
        FormatCase{"x420", kQMPixelFormatX420, 0, 4, 1}, FormatCase{"xf20", kQMPixelFormatXf20, 1, 4, 1}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

struct PlanarCase {
    const char* name;
    QMPlanarPixelFormat format;
    int lumaTolerance;
    int chromaTolerance;
};

class QMPixelTransferPlanarTests : public ::testing::TestWithParam<PlanarCase> {};

TEST_P(QMPixelTransferPlanarTests, EncoderFormatsRoundTripThroughV216) {
    const PlanarCase& c = GetParam();
    constexpr std::int32_t kWidth = 45;
    constexpr std::int32_t kHeight = 17;
    Planar original = smoothPicture(kWidth, kHeight);
    for (const QMPixelTransferPath path : {QMPixelTransferPath::fast, QMPixelTransferPath::reference}) {
        QMPixelTransferSession session(path);
        Planar planar(c.format, kWidth, kHeight);
        const QMPixelBufferRef source = QMPixelBuffer::create(kWidth, kHeight, kQMPixelFormatV216);
        ASSERT_TRUE(session.transfer(original.image(), *source));
        ASSERT_TRUE(session.transfer(*source, planar.image()));
        const QMPixelBufferRef back = QMPixelBuffer::create(kWidth, kHeight, kQMPixelFormatV216);
        ASSERT_TRUE(session.transfer(planar.image(), *back));
        const auto [luma, chroma] = largestDifference(original, readBack(*back));
        EXPECT_LE(luma, c.lumaTolerance) << static_cast<int>(path);
        EXPECT_LE(chroma, c.chromaTolerance) << static_cast<int>(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, QMPixelTransferPlanarTests,
                         ::testing::Values(PlanarCase{"yuv420p", QMPlanarPixelFormat::yuv420p, 3, 6},
                                           PlanarCase{"yuv422p", QMPlanarPixelFormat::yuv422p, 3, 4},
                                           PlanarCase{"yuv420p10", QMPlanarPixelFormat::yuv420p10, 0, 5},
                                           PlanarCase{"yuv422p10", QMPlanarPixelFormat::yuv422p10, 0, 3},
                                           PlanarCase{"yuv444p10", QMPlanarPixelFormat::yuv444p10, 0, 3}),
                         [](const ::testing::TestParamInfo<PlanarCase>& param) {
                             return std::string(param.param.name);
                         });

// 100% colour bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr std::array<std::array<int, 3>, 8> kBarsRGB{{{255, 255, 255},
                                                      {255, 255, 0},
                                                      {0, 255, 255},
                                                      {0, 255, 0},
                                                      {255, 0, 255},
                                                      {255, 0, 0},
                                                      {0, 0, 255},
                                                      {0, 0, 0}}};
// Wide bars: the scaler's bicubic chroma filter rings for a few pixels at each edge.
constexpr int kBarWidth = 16;

QMPixelBufferRef barsBGRA() {
    QMPixelBufferRef bars = QMPixelBuffer::create(kBarWidth * 8, 4, kQMPixelFormatBGRA);
    for (std::int32_t y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(bars->bytes().data()) +
                    static_cast<std::size_t>(y) * bars->bytesPerRow();
        for (std::int32_t x = 0; x < bars->width(); ++x) {
            const auto& rgb = kBarsRGB[static_cast<std::size_t>(x / kBarWidth)];
            row[4 * x] = static_cast<std::uint8_t>(rgb[2]);
            row[4 * x + 1] = static_cast<std::uint8_t>(rgb[1]);
            row[4 * x + 2] = static_cast<std::uint8_t>(rgb[0]);
            row[4 * x + 3] = 255;
        }
    }
    return bars;
}

struct BarsCase {
    const char* name;
    std::string_view matrix;
    // 8-bit video-range Y', Cb, Cr of each bar from the matrix's defining coefficients.
    std::array<std::array<int, 3>, 8> expected;
};

class QMPixelTransferBarsTests : public ::testing::TestWithParam<BarsCase> {};

TEST_P(QMPixelTransferBarsTests, AppliesTheMatrixCoefficientsExactly) {
    const BarsCase& c = GetParam();
    const QMPixelBufferRef bars = barsBGRA();
    for (const QMPixelTransferPath path : {QMPixelTransferPath::reference, QMPixelTransferPath::fast}) {
        QMPixelTransferSession session(path);
        session.setDestinationColor({"", "", std::string(c.matrix), "", std::nullopt});
        const QMPixelBufferRef yuv = QMPixelBuffer::create(bars->width(), bars->height(), kQMPixelFormat2vuy);
        const QMPixelTransferResult result = session.transfer(*bars, *yuv);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->yCbCrMatrix, c.matrix);
        const auto* row = reinterpret_cast<const std::uint8_t*>(yuv->bytes().data()) + yuv->bytesPerRow();
        for (std::size_t bar = 0; bar < 8; ++bar) {
            const std::size_t pair = bar * kBarWidth / 2 + kBarWidth / 4; // the middle of the bar
            const int cb = row[4 * pair];
            const int luma = row[4 * pair + 1];
            const int cr = row[4 * pair + 2];
            EXPECT_EQ(luma, c.expected[bar][0]) << "bar " << bar << " path " << static_cast<int>(path);
            EXPECT_EQ(cb, c.expected[bar][1]) << "bar " << bar << " path " << static_cast<int>(path);
            EXPECT_EQ(cr, c.expected[bar][2]) << "bar " << bar << " path " << static_cast<int>(path);
        }
        // And back: the bars return to full-scale RGB.
        const QMPixelBufferRef rgb = QMPixelBuffer::create(bars->width(), bars->height(), kQMPixelFormatBGRA);
        ASSERT_TRUE(session.transfer(*yuv, *rgb));
        const auto* out = reinterpret_cast<const std::uint8_t*>(rgb->bytes().data()) + rgb->bytesPerRow();
        for (std::size_t bar = 0; bar < 8; ++bar) {
            const std::size_t x = bar * kBarWidth + kBarWidth / 2;
            for (std::size_t component = 0; component < 3; ++component) {
                EXPECT_NEAR(out[4 * x + 2 - component], kBarsRGB[bar][component], 2)
                    << "bar " << bar << " path " << static_cast<int>(path);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Matrices, QMPixelTransferBarsTests,
                         ::testing::Values(BarsCase{"Rec709",
                                                    kQMImageBufferYCbCrMatrix_ITU_R_709_2,
                                                    {{{235, 128, 128},
                                                      {219, 16, 138},
                                                      {188, 154, 16},
                                                      {173, 42, 26},
                                                      {78, 214, 230},
                                                      {63, 102, 240},
                                                      {32, 240, 118},
                                                      {16, 128, 128}}}},
                                           BarsCase{"Rec601",
                                                    kQMImageBufferYCbCrMatrix_ITU_R_601_4,
                                                    {{{235, 128, 128},
                                                      {210, 16, 146},
                                                      {170, 166, 16},
                                                      {145, 54, 34},
                                                      {106, 202, 222},
                                                      {81, 90, 240},
                                                      {41, 240, 110},
                                                      {16, 128, 128}}}},
                                           BarsCase{"Rec2020",
                                                    kQMImageBufferYCbCrMatrix_ITU_R_2020,
                                                    {{{235, 128, 128},
                                                      {222, 16, 137},
                                                      {177, 159, 16},
                                                      {164, 47, 25},
                                                      {87, 209, 231},
                                                      {74, 97, 240},
                                                      {29, 240, 119},
                                                      {16, 128, 128}}}}),
                         [](const ::testing::TestParamInfo<BarsCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(QMPixelTransferSessionTests, ConvertsBetweenMatricesOfTwoYCbCrFormats) {
    // Rec. 601 bars in 8-bit 4:2:2 become Rec. 709 bars in 'v210' (10-bit: four times the 8-bit codes).
    const QMPixelBufferRef bars = barsBGRA();
    for (const QMPixelTransferPath path : {QMPixelTransferPath::reference, QMPixelTransferPath::fast}) {
        QMPixelTransferSession session(path);
        session.setDestinationColor(
            {"", "", std::string(kQMImageBufferYCbCrMatrix_ITU_R_601_4), "", std::nullopt});
        const QMPixelBufferRef bars601 =
            QMPixelBuffer::create(bars->width(), bars->height(), kQMPixelFormat2vuy);
        ASSERT_TRUE(session.transfer(*bars, *bars601));
        EXPECT_EQ(QMAttachmentString(bars601->attachment(kQMImageBufferYCbCrMatrixKey)->value)->c_str(),
                  kQMImageBufferYCbCrMatrix_ITU_R_601_4);
        session.setDestinationColor(
            {"", "", std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt});
        const QMPixelBufferRef bars709 =
            QMPixelBuffer::create(bars->width(), bars->height(), kQMPixelFormatV210);
        ASSERT_TRUE(session.transfer(*bars601, *bars709));
        const Planar read = readBack(*bars709);
        const std::array<int, 3> yellow709{219, 16, 138};
        const std::array<int, 3> red709{63, 102, 240};
        for (std::size_t component = 0; component < 3; ++component) {
            // 8-bit 601 codes carry half a code of rounding into the 709 values.
            EXPECT_NEAR(read.get(component, kBarWidth + kBarWidth / 2, 1), 4 * yellow709[component], 6)
                << component << " path " << static_cast<int>(path);
            EXPECT_NEAR(read.get(component, 5 * kBarWidth + kBarWidth / 2, 1), 4 * red709[component], 6)
                << component << " path " << static_cast<int>(path);
        }
    }
}

TEST(QMPixelTransferSessionTests, ConvertsVideoRangeToFullRange) {
    Planar levels(QMPlanarPixelFormat::yuv420p10, 8, 2);
    for (std::int32_t x = 0; x < 8; ++x) {
        for (std::int32_t y = 0; y < 2; ++y) {
            levels.set(0, x, y, x < 4 ? 64 : 940); // video black and white
        }
    }
    for (std::int32_t x = 0; x < 4; ++x) {
        levels.set(1, x, 0, 512);
        levels.set(2, x, 0, 512);
    }
    for (const QMPixelTransferPath path : {QMPixelTransferPath::reference, QMPixelTransferPath::fast}) {
        QMPixelTransferSession session(path);
        const QMPixelBufferRef full = QMPixelBuffer::create(8, 2, kQMPixelFormat420f);
        const QMPixelTransferResult result = session.transfer(levels.image(), *full);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->fullRange, true);
        const auto* luma = reinterpret_cast<const std::uint8_t*>(full->planeBytes(0).data());
        EXPECT_EQ(luma[1], 0) << static_cast<int>(path);
        EXPECT_EQ(luma[6], 255) << static_cast<int>(path);
        const auto* chroma = reinterpret_cast<const std::uint8_t*>(full->planeBytes(1).data());
        EXPECT_EQ(chroma[0], 128);
        EXPECT_EQ(chroma[1], 128);
    }
}

TEST(QMPixelTransferSessionTests, V210RoundTripsExactlyAtEveryWidthOfAGroup) {
    for (const std::int32_t width : {1, 2, 5, 6, 7, 11, 47, 48, 49, 50}) {
        Planar original(QMPlanarPixelFormat::yuv422p10, width, 3);
        fillRandomly(original, 11, 0, 1023);
        for (const QMPixelTransferPath path : {QMPixelTransferPath::fast, QMPixelTransferPath::reference}) {
            QMPixelTransferSession session(path);
            const QMPixelBufferRef packed = QMPixelBuffer::create(width, 3, kQMPixelFormatV210);
            ASSERT_TRUE(session.transfer(original.image(), *packed));
            Planar back(QMPlanarPixelFormat::yuv422p10, width, 3);
            ASSERT_TRUE(session.transfer(*packed, back.image()));
            EXPECT_EQ(firstDifference(back, original), "")
                << "width " << width << " path " << static_cast<int>(path);
        }
    }
}

TEST(QMPixelTransferSessionTests, WidensV210ToV216Exactly) {
    // Every 10-bit sample lands in the top bits of its 16-bit word, on both paths, at even widths
    // (the media layer's widening) and odd ones (the scaler's route).
    for (const std::int32_t width : {48, 1920, 7}) {
        Planar original(QMPlanarPixelFormat::yuv422p10, width, 2);
        fillRandomly(original, 3, 0, 1023);
        QMPixelTransferSession fast;
        const QMPixelBufferRef packed = QMPixelBuffer::create(width, 2, kQMPixelFormatV210);
        ASSERT_TRUE(fast.transfer(original.image(), *packed));
        for (const QMPixelTransferPath path : {QMPixelTransferPath::fast, QMPixelTransferPath::reference}) {
            QMPixelTransferSession session(path);
            const QMPixelBufferRef wide = QMPixelBuffer::create(width, 2, kQMPixelFormatV216);
            ASSERT_TRUE(session.transfer(*packed, *wide));
            for (std::int32_t y = 0; y < 2; ++y) {
                const auto* row = reinterpret_cast<const std::uint8_t*>(wide->bytes().data()) +
                                  static_cast<std::size_t>(y) * wide->bytesPerRow();
                for (std::int32_t pair = 0; pair < (width + 1) / 2; ++pair) {
                    auto word = [&](int index) {
                        return row[8 * pair + 2 * index] | (row[8 * pair + 2 * index + 1] << 8);
                    };
                    ASSERT_EQ(word(0), original.get(1, pair, y) << 6)
                        << width << " path " << static_cast<int>(path);
                    ASSERT_EQ(word(1), original.get(0, 2 * pair, y) << 6) << width;
                    ASSERT_EQ(word(2), original.get(2, pair, y) << 6) << width;
                    if (2 * pair + 1 < width) {
                        ASSERT_EQ(word(3), original.get(0, 2 * pair + 1, y) << 6) << width;
                    }
                }
            }
        }
    }
}

TEST(QMPixelTransferSessionTests, FourTwoZeroOddSizesRoundTripExactly) {
    for (const auto& [width, height] :
         {std::pair{7, 5}, std::pair{1, 1}, std::pair{3, 9}, std::pair{33, 17}}) {
        Planar original(QMPlanarPixelFormat::yuv420p10, width, height);
        fillRandomly(original, 5, 64, 940);
        for (const QMPixelTransferPath path : {QMPixelTransferPath::fast, QMPixelTransferPath::reference}) {
            QMPixelTransferSession session(path);
            const QMPixelBufferRef biplanar = QMPixelBuffer::create(width, height, kQMPixelFormatX420);
            ASSERT_TRUE(session.transfer(original.image(), *biplanar));
            Planar back(QMPlanarPixelFormat::yuv420p10, width, height);
            ASSERT_TRUE(session.transfer(*biplanar, back.image()));
            EXPECT_EQ(firstDifference(back, original), "")
                << width << "x" << height << " path " << static_cast<int>(path);
        }
    }
}

struct ScaleCase {
    std::int32_t fromWidth;
    std::int32_t fromHeight;
    std::int32_t toWidth;
    std::int32_t toHeight;
};

TEST(QMPixelTransferSessionTests, ScalesToTheDestinationRaster) {
    for (const ScaleCase& c : {ScaleCase{1920, 1080, 1280, 720}, ScaleCase{64, 36, 33, 17},
                               ScaleCase{32, 18, 64, 36}, ScaleCase{1280, 720, 1920, 1080}}) {
        // A flat colour stays exactly that colour at any raster.
        Planar flat(QMPlanarPixelFormat::yuv422p10, c.fromWidth, c.fromHeight);
        for (std::size_t p = 0; p < 3; ++p) {
            std::fill(flat.planes[p].begin(), flat.planes[p].end(), 0);
            for (std::int32_t y = 0; y < flat.planeHeight[p]; ++y) {
                for (std::int32_t x = 0; x < flat.planeWidth[p]; ++x) {
                    flat.set(p, x, y, p == 0 ? 700 : (p == 1 ? 400 : 600));
                }
            }
        }
        QMPixelTransferSession session;
        const QMPixelBufferRef source = QMPixelBuffer::create(c.fromWidth, c.fromHeight, kQMPixelFormatV210);
        ASSERT_TRUE(session.transfer(flat.image(), *source));
        const QMPixelBufferRef scaled = QMPixelBuffer::create(c.toWidth, c.toHeight, kQMPixelFormatV216);
        ASSERT_TRUE(session.transfer(*source, *scaled));
        const Planar read = readBack(*scaled);
        for (std::int32_t y = 0; y < c.toHeight; ++y) {
            for (std::int32_t x = 0; x < c.toWidth; ++x) {
                ASSERT_EQ(read.get(0, x, y), 700)
                    << c.toWidth << "x" << c.toHeight << " at " << x << "," << y;
                ASSERT_EQ(read.get(1, x, y), 400);
                ASSERT_EQ(read.get(2, x, y), 600);
            }
        }
    }
}

TEST(QMPixelTransferSessionTests, ScaledSmoothPicturesAgreeBetweenThePaths) {
    Planar original = smoothPicture(96, 54);
    const QMPixelBufferRef source = QMPixelBuffer::create(96, 54, kQMPixelFormatV210);
    QMPixelTransferSession fast;
    ASSERT_TRUE(fast.transfer(original.image(), *source));
    for (const ScaleCase& c : {ScaleCase{96, 54, 64, 36}, ScaleCase{96, 54, 130, 74}}) {
        QMPixelTransferSession reference(QMPixelTransferPath::reference);
        const QMPixelBufferRef fastOut = QMPixelBuffer::create(c.toWidth, c.toHeight, kQMPixelFormatX422);
        const QMPixelBufferRef referenceOut =
            QMPixelBuffer::create(c.toWidth, c.toHeight, kQMPixelFormatX422);
        ASSERT_TRUE(fast.transfer(*source, *fastOut));
        ASSERT_TRUE(reference.transfer(*source, *referenceOut));
        const auto [luma, chroma] = largestDifference(readBack(*fastOut), readBack(*referenceOut));
        // Bicubic against bilinear on a smooth picture.
        EXPECT_LE(luma, 6) << c.toWidth;
        EXPECT_LE(chroma, 6) << c.toWidth;
    }
}

TEST(QMPixelTransferSessionTests, CarriesPrimariesAndTransferAndSetsTheMatrix) {
    const QMPixelBufferRef source = QMPixelBuffer::create(16, 4, kQMPixelFormat2vuy);
    source->setAttachment(kQMImageBufferColorPrimariesKey,
                          std::string(kQMImageBufferColorPrimaries_ITU_R_2020),
                          QMAttachmentMode::shouldPropagate);
    source->setAttachment(kQMImageBufferTransferFunctionKey,
                          std::string(kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ),
                          QMAttachmentMode::shouldPropagate);
    source->setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_2020),
                          QMAttachmentMode::shouldPropagate);
    QMPixelTransferSession session;
    // The destination asks for Rec. 709 throughout: the matrix is applied, but PQ pictures are not
    // turned into Rec. 709 ones by a label.
    session.setDestinationColor({std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                                 std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                                 std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt});
    const QMPixelBufferRef destination = QMPixelBuffer::create(16, 4, kQMPixelFormatV210);
    const QMPixelTransferResult result = session.transfer(*source, *destination);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->colorPrimaries, kQMImageBufferColorPrimaries_ITU_R_2020);
    EXPECT_EQ(result->transferFunction, kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ);
    EXPECT_EQ(result->yCbCrMatrix, kQMImageBufferYCbCrMatrix_ITU_R_709_2);
    EXPECT_EQ(result->fullRange, false);
    const std::optional<QMAttachment> transfer = destination->attachment(kQMImageBufferTransferFunctionKey);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->mode, QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(*QMAttachmentString(transfer->value), kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ);

    // An untagged source takes the destination's tags; an RGB destination has no matrix.
    const QMPixelBufferRef untagged = QMPixelBuffer::create(16, 4, kQMPixelFormat2vuy);
    const QMPixelBufferRef rgb = QMPixelBuffer::create(16, 4, kQMPixelFormatR10k);
    rgb->setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_601_4),
                       QMAttachmentMode::shouldPropagate);
    const QMPixelTransferResult rgbResult = session.transfer(*untagged, *rgb);
    ASSERT_TRUE(rgbResult);
    EXPECT_EQ(rgbResult->colorPrimaries, kQMImageBufferColorPrimaries_ITU_R_709_2);
    EXPECT_EQ(rgbResult->transferFunction, kQMImageBufferTransferFunction_ITU_R_709_2);
    EXPECT_TRUE(rgbResult->yCbCrMatrix.empty());
    EXPECT_EQ(rgbResult->fullRange, true);
    EXPECT_FALSE(rgb->attachment(kQMImageBufferYCbCrMatrixKey));
}

TEST(QMPixelTransferSessionTests, RefusesWhatItCannotConvertWithAClearError) {
    QMPixelTransferSession session;
    const QMPixelBufferRef source = QMPixelBuffer::create(16, 4, kQMPixelFormatV210);
    const QMPixelBufferRef rgb = QMPixelBuffer::create(16, 4, kQMPixelFormatBGRA);

    // A matrix the transfer does not apply, where it would have to.
    source->setAttachment(kQMImageBufferYCbCrMatrixKey, std::string("SMPTE_240M_1995"),
                          QMAttachmentMode::shouldPropagate);
    const QMPixelTransferResult toRGB = session.transfer(*source, *rgb);
    ASSERT_FALSE(toRGB);
    EXPECT_EQ(toRGB.error().kind, Kind::unsupportedColor);
    EXPECT_NE(toRGB.error().message.find("SMPTE_240M_1995"), std::string::npos);
    EXPECT_FALSE(rgb->attachment(kQMImageBufferTransferFunctionKey)); // nothing written
    // Between two Y'CbCr pictures of that same matrix nothing is applied, so it passes and is carried.
    const QMPixelBufferRef same = QMPixelBuffer::create(16, 4, kQMPixelFormat2vuy);
    const QMPixelTransferResult carried = session.transfer(*source, *same);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->yCbCrMatrix, "SMPTE_240M_1995");
    session.setDestinationColor({"", "", "SMPTE_240M_1995", "", std::nullopt});
    const QMPixelTransferResult fromRGB = session.transfer(*rgb, *same);
    ASSERT_FALSE(fromRGB);
    EXPECT_EQ(fromRGB.error().kind, Kind::unsupportedColor);
    EXPECT_NE(fromRGB.error().message.find("destination"), std::string::npos);
    session.setDestinationColor({});

    // The source as its own destination.
    const QMPixelTransferResult itself = session.transfer(*source, *source);
    ASSERT_FALSE(itself);
    EXPECT_EQ(itself.error().kind, Kind::invalidImage);

    // Planar images without their planes, with rows too short, or of no size.
    Planar planar(QMPlanarPixelFormat::yuv422p10, 16, 4);
    QMPlanarImage missing = planar.image();
    missing.planes[2] = nullptr;
    const QMPixelTransferResult noPlane = session.transfer(*same, missing);
    ASSERT_FALSE(noPlane);
    EXPECT_EQ(noPlane.error().kind, Kind::invalidImage);
    EXPECT_NE(noPlane.error().message.find("yuv422p10"), std::string::npos);
    QMPlanarImage shortRows = planar.image();
    shortRows.bytesPerRow[0] = 16;
    EXPECT_EQ(session.transfer(*same, shortRows).error().kind, Kind::invalidImage);
    QMPlanarImage empty = planar.image();
    empty.width = 0;
    EXPECT_EQ(session.transfer(empty, *same).error().kind, Kind::invalidImage);
}

TEST(QMPixelTransferSessionTests, KeepsWorkingAcrossGeometryAndFormatChanges) {
    // One session serving changing pairs (as a writer's does when the input format changes)
    // gives the same pixels as fresh sessions.
    Planar original = smoothPicture(40, 20);
    QMPixelTransferSession shared;
    for (const std::uint32_t format :
         {kQMPixelFormatV210, kQMPixelFormatBGRA, kQMPixelFormatV210, kQMPixelFormat420v}) {
        for (const std::int32_t width : {40, 24}) {
            const QMPixelBufferRef a = QMPixelBuffer::create(width, 12, format);
            const QMPixelBufferRef b = QMPixelBuffer::create(width, 12, format);
            QMPixelTransferSession fresh;
            ASSERT_TRUE(shared.transfer(original.image(), *a));
            ASSERT_TRUE(fresh.transfer(original.image(), *b));
            ASSERT_EQ(a->bytes().size(), b->bytes().size());
            EXPECT_EQ(std::memcmp(a->bytes().data(), b->bytes().data(), a->bytes().size()), 0)
                << QMPixelFormatName(format) << " " << width;
        }
    }
}

} // namespace
