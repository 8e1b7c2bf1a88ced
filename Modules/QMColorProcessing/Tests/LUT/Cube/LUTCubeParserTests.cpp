#include "LUT/Cube/LUTCubeTestTexts.h"

#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using Kind = LUTCubeParseError::Kind;

const std::vector<float> identityFloats{0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1,
                                        0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};

struct RefusalCase {
    const char* name;
    std::string text;
    LUTCubeParseError expected;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const RefusalCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class LUTCubeParserRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(LUTCubeParserRefusalTest, RefusesWithItsCase) {
    const auto result = LUTCubeParser::parse(GetParam().text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), GetParam().expected);
}

const std::string header = "LUT_3D_SIZE 2\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, LUTCubeParserRefusalTest,
    testing::Values(
        RefusalCase{"Empty", "", LUTCubeParseError::of(Kind::noHeader)},
        RefusalCase{"CommentsOnly", "# a\n\n   \n#LUT_3D_SIZE 2\n", LUTCubeParseError::of(Kind::noHeader)},
        RefusalCase{"TitleOnly", "TITLE \"x\"\n", LUTCubeParseError::of(Kind::noHeader)},
        RefusalCase{"SizeRepeatedSameValue", header + header + eightRows(),
                    LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeOne", "LUT_3D_SIZE 1\n0 0 0\n", LUTCubeParseError::sizeOutOfRange(1)},
        RefusalCase{"Size257", "LUT_3D_SIZE 257\n", LUTCubeParseError::sizeOutOfRange(257)},
        RefusalCase{"SizeNegative", "LUT_3D_SIZE -4\n", LUTCubeParseError::sizeOutOfRange(-4)},
        RefusalCase{"SizeHuge", "LUT_3D_SIZE 9223372036854775807\n",
                    LUTCubeParseError::sizeOutOfRange(9223372036854775807)},
        RefusalCase{"SizeOverflow", "LUT_3D_SIZE 9223372036854775808\n",
                    LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeDecimal", "LUT_3D_SIZE 33.0\n", LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeMissing", "LUT_3D_SIZE\n", LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeTwoValues", "LUT_3D_SIZE 2 2\n", LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeSignOnly", "LUT_3D_SIZE +\n", LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"SizeHex", "LUT_3D_SIZE 0x10\n", LUTCubeParseError::of(Kind::sizeParse)},
        RefusalCase{"RowBeforeSize", "0 0 0\n" + header, LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"InputRange", header + "LUT_3D_INPUT_RANGE 0 1\n" + eightRows(),
                    LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"UnknownKeyword", header + "LUT_FOO 1\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"TwoNumbers", header + "0 0\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"FourNumbers", header + "0 0 0 0\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"NaN", header + "0 nan 0\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"Infinity", header + "inf 0 0\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"Overflow", header + "0 0 1e40\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"NotANumber", header + "0 0 x\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"TrailingGarbage", header + "0 0 0.5f\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"DecimalComma", header + "0 0 0,5\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"VerticalTabInToken", header + "0 0 \v1\n", LUTCubeParseError::of(Kind::rgb)},
        RefusalCase{"OneDimensional", "LUT_1D_SIZE 16\n", LUTCubeParseError::of(Kind::unsupported1D)},
        RefusalCase{"DomainOutOfTolerance", "DOMAIN_MAX 1 1 2\n", LUTCubeParseError::domain("DOMAIN_MAX")},
        RefusalCase{"DomainKeptAsWritten", "domain_max 1 1 2\n", LUTCubeParseError::domain("domain_max")},
        RefusalCase{"DomainRepeated", "DOMAIN_MIN 0 0 0\nDOMAIN_MIN 0 0 0\n",
                    LUTCubeParseError::domain("DOMAIN_MIN")},
        RefusalCase{"DomainTwoValues", "DOMAIN_MIN 0 0\n", LUTCubeParseError::domain("DOMAIN_MIN")},
        RefusalCase{"DomainNotNumber", "DOMAIN_MIN 0 0 zero\n", LUTCubeParseError::domain("DOMAIN_MIN")},
        RefusalCase{"DomainNaN", "DOMAIN_MAX 1 nan 1\n", LUTCubeParseError::domain("DOMAIN_MAX")},
        RefusalCase{"DomainMinNotZero", "DOMAIN_MIN 0 0 0.01\n", LUTCubeParseError::domain("DOMAIN_MIN")},
        RefusalCase{"TooFewRows", identityCubeText(2, 7), LUTCubeParseError::entryCountMismatch(7, 8, 2)},
        RefusalCase{"TooManyRows", identityCubeText(2, 9), LUTCubeParseError::entryCountMismatch(9, 8, 2)},
        RefusalCase{"NoRows", header, LUTCubeParseError::entryCountMismatch(0, 8, 2)},
        RefusalCase{"Size33ShortByOne", identityCubeText(33, 35'936),
                    LUTCubeParseError::entryCountMismatch(35'936, 35'937, 33)}),
    [](const testing::TestParamInfo<RefusalCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LUTCubeParserTest, ReadsTheIdentityLatticeExactly) {
    const auto result = LUTCubeParser::parse(header + eightRows());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size, 2);
    EXPECT_FALSE(result->title.has_value());
    EXPECT_EQ(result->rgbaFloat32, identityFloats);
}

TEST(LUTCubeParserTest, AcceptedVariantsReadTheSameLattice) {
    const std::vector<std::string> texts{
        "lut_3d_size 2\n" + eightRows(),
        "# leading comment\n" + header + "0 0 0 # black\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n",
        "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1.000001\n" + header + eightRows(),
        header + "0.0 0 0\n1.0e0 0 0\n0 +1 0\n1 1 -0\n0 0 0x1p0\n1 0 1\n0 1 1\n1 1 1\n",
        "  \t" + header + "\t0\t 0  0  \n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\xc2\xa0\n",
        "LUT_3D_SIZE +2\r\n0 0 0\r1 0 0\r\n0 1 0\n\n\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1",
    };
    for (const auto& text : texts) {
        const auto result = LUTCubeParser::parse(text);
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->rgbaFloat32, identityFloats) << text;
    }
}

TEST(LUTCubeParserTest, LineEndingsReadTheSame) {
    const auto lineFeed = LUTCubeParser::parse("TITLE \"t\"\n" + identityCubeText(3, 27, "\n"));
    const auto carriageReturn = LUTCubeParser::parse("TITLE \"t\"\r" + identityCubeText(3, 27, "\r"));
    const auto both = LUTCubeParser::parse("TITLE \"t\"\r\n" + identityCubeText(3, 27, "\r\n"));
    ASSERT_TRUE(lineFeed);
    ASSERT_TRUE(carriageReturn);
    ASSERT_TRUE(both);
    EXPECT_EQ(lineFeed.value(), carriageReturn.value());
    EXPECT_EQ(lineFeed.value(), both.value());
    EXPECT_EQ(lineFeed->size, 3);
    EXPECT_EQ(lineFeed->rgbaFloat32[4 * 1], 0.5f);
}

TEST(LUTCubeParserTest, ClampsValuesIntoTheUnitRange) {
    const auto result = LUTCubeParser::parse(header + "-0.5 1.5 0.25\n1e-50 -1e30 1e30\n" +
                                             "0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n");
    ASSERT_TRUE(result);
    const std::vector<float> firstTwo(result->rgbaFloat32.begin(), result->rgbaFloat32.begin() + 8);
    EXPECT_EQ(firstTwo, (std::vector<float>{0, 1, 0.25f, 1, 0, 0, 1, 1}));
}

TEST(LUTCubeParserTest, TitleRules) {
    struct Case {
        std::string line;
        std::optional<std::string> title;
    };
    const std::vector<Case> cases{
        {"TITLE \"My Look\"", "My Look"},         {"TITLE \"Look #3\"", "Look"},
        {"title   plain words  ", "plain words"}, {"TITLE", ""},
        {"TITLE \"\"\"quoted\"\"", "quoted"},
    };
    for (const auto& testCase : cases) {
        const auto result = LUTCubeParser::parse(testCase.line + "\n" + header + eightRows());
        ASSERT_TRUE(result) << testCase.line;
        EXPECT_EQ(result->title, testCase.title) << testCase.line;
    }
    const auto later = LUTCubeParser::parse("TITLE \"a\"\n" + header + eightRows() + "TITLE \"b\"\n");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->title, "b");
}

TEST(LUTCubeParserTest, AcceptsTheFullThirtyThreePointLattice) {
    const auto result = LUTCubeParser::parse(identityCubeText(33, 35'937));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size, 33);
    ASSERT_EQ(result->rgbaFloat32.size(), 35'937u * 4);
    // The last point is white, in file order.
    EXPECT_EQ(std::vector<float>(result->rgbaFloat32.end() - 4, result->rgbaFloat32.end()),
              (std::vector<float>{1, 1, 1, 1}));
    // Point (r=1, g=0, b=0) starts at float 4.
    EXPECT_FLOAT_EQ(result->rgbaFloat32[4], 1.0f / 32.0f);
}

} // namespace
