// The rules in which the preview's and the baker's `.cube` dialects differ, side by side, and the
// refusals both share.

#include "LUT/Cube/LUTCubeReader.h"
#include "LUT/Cube/LUTCubeTestTexts.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A 2-point lattice whose first row is `firstRow` and whose lines end in `lineEnd`.
std::string latticeWithFirstRow(const std::string& firstRow, const std::string& lineEnd = "\n") {
    std::string text = "LUT_3D_SIZE 2" + lineEnd + firstRow + lineEnd;
    for (const char* row : {"1 0 0", "0 1 0", "1 1 0", "0 0 1", "1 0 1", "0 1 1", "1 1 1"}) {
        text += std::string(row) + lineEnd;
    }
    return text;
}

struct DialectCase {
    const char* name;
    std::string text;
    bool previewReads;
    bool bakerReads;
};

TEST(LUTCubeReaderDialects, DifferOnlyInTheirOwnRules) {
    const DialectCase cases[] = {
        {"LF line ends", latticeWithFirstRow("0 0 0"), true, true},
        {"CR LF line ends", latticeWithFirstRow("0 0 0", "\r\n"), true, true},
        {"CR alone ends a preview line only", latticeWithFirstRow("0 0 0", "\r"), true, false},
        {"no-break space at a line end is trimmed by the preview only", latticeWithFirstRow("0 0 0\xC2\xA0"),
         true, false},
        {"vertical tab separates baker tokens only", latticeWithFirstRow("0\v0 0"), false, true},
        {"form feed separates baker tokens only", latticeWithFirstRow("0 0\f0"), false, true},
        {"a number below float range is refused by the baker only", latticeWithFirstRow("1e-50 0 0"), true,
         false},
        {"a number above float range is refused by both", latticeWithFirstRow("1e50 0 0"), false, false},
        {"a comment after a row", latticeWithFirstRow("0 0 0 # black"), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LUTCubeReader::read(c.text, LUTCubeDialect::preview).hasValue(), c.previewReads) << c.name;
        EXPECT_EQ(LUTCubeReader::read(c.text, LUTCubeDialect::baker).hasValue(), c.bakerReads) << c.name;
    }
}

TEST(LUTCubeReaderDialects, ShareLimitsAndRefusals) {
    using Kind = LUTCubeParseError::Kind;
    const std::pair<std::string, Kind> cases[] = {
        {"LUT_3D_SIZE 1\n0 0 0\n", Kind::sizeOutOfRange},
        {"LUT_3D_SIZE 257\n", Kind::sizeOutOfRange},
        {"LUT_3D_SIZE two\n", Kind::sizeParse},
        {"LUT_1D_SIZE 2\n", Kind::unsupported1D},
        {"DOMAIN_MIN 0 0 0.5\n" + identityCubeText(2, 8), Kind::domain},
        {"0 0 0\n", Kind::rgb},
        {identityCubeText(2, 9), Kind::entryCountMismatch},
        {"# only a comment\n", Kind::noHeader},
    };
    for (const auto& [text, kind] : cases) {
        for (const auto dialect : {LUTCubeDialect::preview, LUTCubeDialect::baker}) {
            const auto read = LUTCubeReader::read(text, dialect);
            ASSERT_FALSE(read) << text;
            EXPECT_EQ(read.error().kind, kind) << text;
        }
    }
}

TEST(LUTCubeReaderDialects, BothKeepTheLatticeInFileOrderClamped) {
    const auto text = "TITLE \"Look\"\n" + latticeWithFirstRow("-0.5 0.25 2");
    for (const auto dialect : {LUTCubeDialect::preview, LUTCubeDialect::baker}) {
        const auto read = LUTCubeReader::read(text, dialect);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size, 2);
        EXPECT_EQ(read->title, "Look");
        ASSERT_EQ(read->rgb.size(), 24u);
        EXPECT_EQ(read->rgb[0], 0.0f);
        EXPECT_EQ(read->rgb[1], 0.25f);
        EXPECT_EQ(read->rgb[2], 1.0f);
        EXPECT_EQ(read->rgb[3], 1.0f);
    }
}

} // namespace
