#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// A lattice of the given size whose rows are its own coordinates (an identity LUT).
std::string identityRows(int size) {
    std::string rows;
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            for (int r = 0; r < size; ++r) {
                rows += std::to_string(float(r) / float(size - 1)) + " " +
                        std::to_string(float(g) / float(size - 1)) + " " +
                        std::to_string(float(b) / float(size - 1)) + "\n";
            }
        }
    }
    return rows;
}

const std::string kEightRows = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

struct ParseCase {
    const char* name;
    std::string text;
    bool parses;
    int size;
};

class QMLUTBakerCubeParserTests : public testing::TestWithParam<ParseCase> {};

TEST_P(QMLUTBakerCubeParserTests, ParsesOrRefuses) {
    const ParseCase& c = GetParam();
    int size = 99;
    std::vector<float> entries{1.0f};
    EXPECT_EQ(QMLUTBaker::parseCubeText(c.text, size, entries), c.parses);
    EXPECT_EQ(size, c.parses ? c.size : 0);
    EXPECT_EQ(entries.size(), c.parses ? std::size_t(c.size) * c.size * c.size * 3 : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QMLUTBakerCubeParserTests,
    testing::Values(
        ParseCase{"size33", "LUT_3D_SIZE 33\n" + identityRows(33), true, 33},
        ParseCase{"lowerCaseSize2", "lut_3d_size 2\n" + kEightRows, true, 2},
        ParseCase{"lastLineWithoutLineFeed", "LUT_3D_SIZE 2\n" + kEightRows.substr(0, kEightRows.size() - 1),
                  true, 2},
        ParseCase{"secondSizeLine", "LUT_3D_SIZE 2\nLUT_3D_SIZE 2\n" + kEightRows, false, 0},
        ParseCase{"size1", "LUT_3D_SIZE 1\n0 0 0\n", false, 0},
        ParseCase{"size257", "LUT_3D_SIZE 257\n", false, 0},
        ParseCase{"sizeWithFraction", "LUT_3D_SIZE 33.0\n" + identityRows(33), false, 0},
        ParseCase{"sizeWithTrailingToken", "LUT_3D_SIZE 2 2\n" + kEightRows, false, 0},
        ParseCase{"signedSize", "LUT_3D_SIZE +2\n" + kEightRows, true, 2},
        ParseCase{"underflow", "LUT_3D_SIZE 2\n1e-50 0 0\n" + kEightRows.substr(6), false, 0},
        ParseCase{"nan", "LUT_3D_SIZE 2\nnan 0 0\n" + kEightRows.substr(6), false, 0},
        ParseCase{"inf", "LUT_3D_SIZE 2\ninf 0 0\n" + kEightRows.substr(6), false, 0},
        ParseCase{"domainMaxWithinTolerance", "DOMAIN_MAX 1 1 1.0000005\nLUT_3D_SIZE 2\n" + kEightRows, true,
                  2},
        ParseCase{"domainMaxOff", "DOMAIN_MAX 1 1 1.1\nLUT_3D_SIZE 2\n" + kEightRows, false, 0},
        ParseCase{"domainMinTwice", "DOMAIN_MIN 0 0 0\nDOMAIN_MIN 0 0 0\nLUT_3D_SIZE 2\n" + kEightRows, false,
                  0},
        ParseCase{"domainMinShort", "DOMAIN_MIN 0 0\nLUT_3D_SIZE 2\n" + kEightRows, false, 0},
        ParseCase{"titleAnywhere", "LUT_3D_SIZE 2\n0 0 0\nTITLE \"x\" y z\n" + kEightRows.substr(6), true, 2},
        ParseCase{"commentsAndBlankLines", "# look\n\nLUT_3D_SIZE 2 # size\n\t\n" + kEightRows, true, 2},
        ParseCase{"carriageReturnsOnly",
                  "LUT_3D_SIZE 2\r0 0 0\r1 0 0\r0 1 0\r1 1 0\r0 0 1\r1 0 1\r0 1 1\r1 1 1\r", false, 0},
        ParseCase{"carriageReturnLineFeeds",
                  "LUT_3D_SIZE 2\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n0 0 1\r\n1 0 1\r\n0 1 1\r\n1 1 1\r\n",
                  true, 2},
        ParseCase{"verticalTabAndFormFeed", "LUT_3D_SIZE\v2\n0\f0 0\n" + kEightRows.substr(6), true, 2},
        ParseCase{"oneDimensional", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", false, 0},
        ParseCase{"rowBeforeSize", "0 0 0\nLUT_3D_SIZE 2\n" + kEightRows, false, 0},
        ParseCase{"tooFewRows", "LUT_3D_SIZE 2\n" + kEightRows.substr(6), false, 0},
        ParseCase{"tooManyRows", "LUT_3D_SIZE 2\n" + kEightRows + "0 0 0\n", false, 0},
        ParseCase{"rowOfTwo", "LUT_3D_SIZE 2\n0 0\n" + kEightRows.substr(6), false, 0},
        ParseCase{"unknownKeywordIsARow", "LUT_3D_SIZE 2\nLUT_3D_INPUT_RANGE 0 1\n" + kEightRows, false, 0},
        ParseCase{"empty", "", false, 0}),
    [](const testing::TestParamInfo<ParseCase>& test) { return std::string(test.param.name); });

TEST(QMLUTBakerCubeParserValues, ValuesAreClampedAndStoredRedFastest) {
    int size = 0;
    std::vector<float> entries;
    const std::string text = "LUT_3D_SIZE 2\n-0.5 1.7 0.25\n" + kEightRows.substr(6);
    ASSERT_TRUE(QMLUTBaker::parseCubeText(text, size, entries));
    EXPECT_EQ(entries[0], 0.0f);
    EXPECT_EQ(entries[1], 1.0f);
    EXPECT_EQ(entries[2], 0.25f);
    EXPECT_EQ(entries[3], 1.0f); // second row: (1, 0, 0)
    EXPECT_EQ(entries[4], 0.0f);
}

TEST(QMLUTBakerCubeParserValues, NumbersIgnoreTheProcessLocale) {
    // A locale with a decimal comma must not change how "0.5" reads.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    int size = 0;
    std::vector<float> entries;
    const bool parsed =
        QMLUTBaker::parseCubeText("LUT_3D_SIZE 2\n0.5 0 0\n" + kEightRows.substr(6), size, entries);
    setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(entries[0], 0.5f);
}

} // namespace
