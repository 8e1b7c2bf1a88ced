#include <QMCodec/QuickTime/QMQuickTimeBoxWriter.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(QMQuickTimeBoxWriterTests, NestedBoxesGetTheirSizesWhenTheyEnd) {
    QMQuickTimeBoxWriter out;
    out.beginBox(QMBoxType("moov"));
    out.beginFullBox(QMBoxType("mvhd"), 1, 0x000203);
    out.u16(0xABCD);
    out.endBox();
    out.beginBox(QMBoxType("udta"));
    out.endBox();
    out.endBox();
    EXPECT_EQ(out.take(),
              (Bytes{0, 0, 0, 30, 'm', 'o', 'o', 'v',                         // 8 + 14 + 8
                     0, 0, 0, 14, 'm', 'v', 'h', 'd', 1, 0, 2, 3, 0xAB, 0xCD, // version, flags, field
                     0, 0, 0, 8,  'u', 'd', 't', 'a'}));
}

TEST(QMQuickTimeBoxWriterTests, WritesBigEndianFieldsAndPascalStrings) {
    QMQuickTimeBoxWriter out;
    out.u24(0x010203);
    out.u32(0x04050607);
    out.u64(0x08090A0B0C0D0E0FULL);
    out.i16(-2);
    out.pascalString("ab");
    out.fixedPascalString("xyz", 6);
    out.fixedPascalString("toolong", 4);
    EXPECT_EQ(out.take(), (Bytes{1,    2,    3, 4,   5,   6, 7,   8,   9,   10, 11, 12, 13,  14,  15,
                                 0xFF, 0xFE, 2, 'a', 'b', 3, 'x', 'y', 'z', 0,  0,  3,  't', 'o', 'o'}));
}

TEST(QMQuickTimeBoxWriterTests, TheLargeHeaderCarriesTheSizeInSixtyFourBits) {
    const auto header = QMQuickTimeBoxWriter::largeBoxHeader(QMBoxType("mdat"), 0x123456789ULL);
    EXPECT_EQ(Bytes(header.begin(), header.end()),
              (Bytes{0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 1, 0x23, 0x45, 0x67, 0x89}));
}

} // namespace
