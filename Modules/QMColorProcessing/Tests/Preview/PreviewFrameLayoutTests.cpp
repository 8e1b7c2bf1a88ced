#include <QMColorProcessing/Preview/PreviewMetalPackedBufferLayout.h>
#include <QMColorProcessing/Preview/PreviewPlanarBufferLayout.h>
#include <QMColorProcessing/Preview/PreviewStaticPlateLayout.h>
#include <QMMedia/QMPixelFormat.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Packed = PreviewMetalPackedBufferLayout;
using Planar = PreviewPlanarBufferLayout;
using Plate = PreviewStaticPlateLayout;
constexpr std::int64_t int64Maximum = std::numeric_limits<std::int64_t>::max();

TEST(PreviewMetalPackedBufferLayout, V210RowsNeedWholeGroupsInWords) {
    const auto layout = Packed::resolve(1920, 1080, 5120, 5120 * 1080, true);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 1920u);
    EXPECT_EQ(layout->height, 1080u);
    EXPECT_EQ(layout->groupCount, 320);
    EXPECT_EQ(layout->byteRowStride, 5120u);
    EXPECT_EQ(layout->unpackRowStride, 1280u);
    EXPECT_EQ(layout->totalBytes, 5120 * 1080);
    EXPECT_FALSE(Packed::resolve(1920, 1080, 5116, 5116 * 1080, true)) << "short row";
    EXPECT_FALSE(Packed::resolve(1920, 1080, 5122, 5122 * 1080, true)) << "not a multiple of 4";
    // A partial last group still needs its 16 bytes.
    const auto partial = Packed::resolve(1282, 2, 3424, 3424 * 2, true);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->groupCount, 214);
    EXPECT_FALSE(Packed::resolve(1282, 2, 3420, 3420 * 2, true));
}

TEST(PreviewMetalPackedBufferLayout, EightBitRowsAreAddressedInBytes) {
    const auto layout = Packed::resolve(1920, 1080, 3840, 3840 * 1080, false);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->groupCount, 960);
    EXPECT_EQ(layout->unpackRowStride, 3840u);
    EXPECT_FALSE(Packed::resolve(1920, 1080, 3836, 3836 * 1080, false));
    // Any row length that holds the groups, even one that is not a multiple of 4.
    const auto padded = Packed::resolve(1920, 2, 3842, 3842 * 2, false);
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->unpackRowStride, 3842u);
}

TEST(PreviewMetalPackedBufferLayout, RefusesUnusableFrames) {
    struct Case {
        const char* name;
        std::int64_t width, height, bytesPerRow, dataSize;
        bool v210;
    };
    const Case refused[] = {
        {"odd width", 1919, 1080, 5120, 5120 * 1080, true},
        {"width 16386", 16386, 2, 43696, 43696 * 2, true},
        {"zero width", 0, 2, 64, 128, false},
        {"negative width", -2, 2, 64, 128, false},
        {"zero height", 2, 0, 64, 128, false},
        {"height 16385", 2, 16385, 64, 64 * 16385, false},
        {"zero bytes per row", 2, 2, 0, 128, false},
        {"zero data size", 2, 2, 64, 0, false},
        {"bytes per row above 32 bits", 2, 1, 4294967296LL, 4294967296LL, false},
        {"data one byte short", 1920, 1080, 5120, 5120 * 1080 - 1, true},
        {"total above 32 bits", 16384, 16384, 262144, int64Maximum, false},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(Packed::resolve(c.width, c.height, c.bytesPerRow, c.dataSize, c.v210)) << c.name;
    }
    const auto widest = Packed::resolve(16384, 2, 43696, 43696 * 2, true);
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->groupCount, 2731);
    EXPECT_TRUE(Packed::resolve(1920, 1080, 5120, int64Maximum, true)) << "a larger data size is fine";
}

TEST(PreviewPlanarBufferLayout, BitDepthOfEachFormat) {
    EXPECT_EQ(Planar::bitDepthFor(kQMPixelFormat420v), 8u);
    EXPECT_EQ(Planar::bitDepthFor(kQMPixelFormat420f), 8u);
    EXPECT_EQ(Planar::bitDepthFor(kQMPixelFormatX420), 10u);
    EXPECT_EQ(Planar::bitDepthFor(kQMPixelFormatXf20), 10u);
    for (const std::uint32_t other :
         {kQMPixelFormatV210, kQMPixelFormat2vuy, kQMPixelFormatBGRA, kQMPixelFormatX422, 0u}) {
        EXPECT_FALSE(Planar::bitDepthFor(other)) << QMPixelFormatName(other);
    }
}

TEST(PreviewPlanarBufferLayout, ResolvesRealBuffers) {
    const auto odd = QMPixelBuffer::create(1919, 1079, kQMPixelFormatX420);
    ASSERT_TRUE(odd);
    const auto layout = Planar::resolve(*odd);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 1919);
    EXPECT_EQ(layout->height, 1079);
    EXPECT_EQ(layout->chromaWidth, 960);
    EXPECT_EQ(layout->chromaHeight, 540);
    EXPECT_GE(layout->chromaPitch, 3840);
    EXPECT_GE(layout->lumaPitch, 3838);
    EXPECT_EQ(layout->bitDepth, 10u);

    const auto eightBit = QMPixelBuffer::create(64, 32, kQMPixelFormat420f);
    ASSERT_TRUE(eightBit);
    const auto eight = Planar::resolve(*eightBit);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->bitDepth, 8u);
    EXPECT_EQ(eight->chromaWidth, 32);

    for (const std::uint32_t packed : {kQMPixelFormatV210, kQMPixelFormat2vuy, kQMPixelFormatBGRA}) {
        const auto buffer = QMPixelBuffer::create(64, 32, packed);
        ASSERT_TRUE(buffer);
        EXPECT_FALSE(Planar::resolve(*buffer)) << QMPixelFormatName(packed);
    }
}

TEST(PreviewPlanarBufferLayout, RefusesInconsistentGeometry) {
    // A 10-bit 1919 x 1079 frame: chroma 960 x 540, pitch at least 3840 bytes.
    Planar::BufferGeometry good;
    good.width = 1919;
    good.height = 1079;
    good.pixelFormat = kQMPixelFormatX420;
    good.planeCount = 2;
    good.lumaWidth = 1919;
    good.lumaHeight = 1079;
    good.lumaBytesPerRow = 3840;
    good.chromaPlaneWidth = 960;
    good.chromaPlaneHeight = 540;
    good.chromaBytesPerRow = 3840;
    good.dataSize = 3840 * 1079 + 3840 * 540;
    ASSERT_TRUE(Planar::resolve(good));

    struct Case {
        const char* name;
        void (*change)(Planar::BufferGeometry&);
    };
    const Case refused[] = {
        {"three planes", [](Planar::BufferGeometry& g) { g.planeCount = 3; }},
        {"one plane", [](Planar::BufferGeometry& g) { g.planeCount = 1; }},
        {"v210", [](Planar::BufferGeometry& g) { g.pixelFormat = kQMPixelFormatV210; }},
        {"chroma pitch 3838", [](Planar::BufferGeometry& g) { g.chromaBytesPerRow = 3838; }},
        {"luma pitch 3837", [](Planar::BufferGeometry& g) { g.lumaBytesPerRow = 3837; }},
        {"chroma width 959", [](Planar::BufferGeometry& g) { g.chromaPlaneWidth = 959; }},
        {"chroma width 961", [](Planar::BufferGeometry& g) { g.chromaPlaneWidth = 961; }},
        {"chroma height 539", [](Planar::BufferGeometry& g) { g.chromaPlaneHeight = 539; }},
        {"luma plane narrower", [](Planar::BufferGeometry& g) { g.lumaWidth = 1918; }},
        {"luma plane shorter", [](Planar::BufferGeometry& g) { g.lumaHeight = 1078; }},
        {"data one byte short", [](Planar::BufferGeometry& g) { g.dataSize -= 1; }},
        {"width 16385", [](Planar::BufferGeometry& g) { g.width = 16385; }},
        {"height 0", [](Planar::BufferGeometry& g) { g.height = 0; }},
        {"pitch overflow",
         [](Planar::BufferGeometry& g) {
             g.lumaBytesPerRow = int64Maximum;
             g.dataSize = int64Maximum;
         }},
    };
    for (const Case& c : refused) {
        Planar::BufferGeometry geometry = good;
        c.change(geometry);
        EXPECT_FALSE(Planar::resolve(geometry)) << c.name;
    }
    // Eight bits need half the pitch.
    Planar::BufferGeometry eight = good;
    eight.pixelFormat = kQMPixelFormat420v;
    eight.lumaBytesPerRow = 1919;
    eight.chromaBytesPerRow = 1920;
    eight.dataSize = 1919 * 1079 + 1920 * 540;
    const auto layout = Planar::resolve(eight);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitDepth, 8u);
    eight.chromaBytesPerRow = 1919;
    EXPECT_FALSE(Planar::resolve(eight));
}

TEST(PreviewStaticPlateLayout, ResolvesUpToTheTextureLimit) {
    const auto largest = Plate::resolve(16384, 16384);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->rowBytes, 65536);
    EXPECT_EQ(largest->totalBytes, 1073741824);
    EXPECT_FALSE(Plate::resolve(16384, 16384, 16384, 1073741823ull));
    EXPECT_TRUE(Plate::resolve(16384, 16384, 16384, 1073741824ull));
    EXPECT_FALSE(Plate::resolve(16385, 1));
    EXPECT_FALSE(Plate::resolve(1, 16385));
    EXPECT_FALSE(Plate::resolve(0, 10));
    EXPECT_FALSE(Plate::resolve(10, -1));
    EXPECT_FALSE(Plate::resolve(10, 10, 0));
    EXPECT_FALSE(Plate::resolve(int64Maximum / 2, 1, int64Maximum)) << "row bytes overflow";
    EXPECT_FALSE(Plate::resolve(int64Maximum / 8, 16, int64Maximum)) << "total overflow";
    const auto small = Plate::resolve(3, 2, 4);
    ASSERT_TRUE(small);
    EXPECT_EQ(*small, (Plate{12, 24}));
}

} // namespace
