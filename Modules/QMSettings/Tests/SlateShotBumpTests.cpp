#include <QMSettings/Slate/SlateShotBump.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(SlateShotBump, Bumped) {
    struct Case {
        std::string shot;
        std::int64_t delta;
        std::int64_t width;
        std::string bumped;
    };
    const Case cases[] = {
        {"", 1, 2, "01"},
        {"", 5, 2, "05"},
        {"", -3, 2, "01"},
        {"12", 1, 3, "013"},
        {"12", -20, 2, "01"},
        {"007", 1, 2, "08"},
        {"5", 0, 3, "005"},
        {"b", 0, 2, "B"},
        {"  12 ", 1, 2, "13"},
        {"\t12\t", 1, 2, "13"},
        {"ab", 1, 2, "AC"},
        {"ABCDE", 1, 2, "ABCDE"},
        {"3Z", 1, 2, "3AA"},
        {"3b", 1, 2, "3C"},
        {"ZZZZ", 1, 2, "ZZZZ"},
        {"A", -1, 2, "A"},
        {"12A", 1, 2, "12B"},
        {"A12", 1, 2, "A12"},
        {"12A-1", 1, 2, "12A-1"},
        {"1.5", 1, 2, "1.5"},
        {"99999999999999999999", 1, 2, "99999999999999999999"},
        {"7", 1, 0, "8"},
        {"7", 1, -5, "8"},
        {"\xEC\x94\xAC", 1, 2, "\xEC\x94\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlateShotBump::bumped(c.shot, c.delta, c.width), c.bumped)
            << "'" << c.shot << "' " << c.delta << " " << c.width;
    }
    const std::string wide = SlateShotBump::bumped("7", 1, 200000);
    EXPECT_EQ(wide.size(), 100000u) << "a width of 200,000 pads to 100,000 digits";
    EXPECT_EQ(wide.back(), '8');
}

// Shot numbers are 64-bit values: a step never wraps them, and one past the largest value stays there.
TEST(SlateShotBump, NumbersBeyond32BitsKeepTheirValue) {
    const std::string maximum = std::to_string(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SlateShotBump::bumped(maximum, 1, 1), maximum);
    EXPECT_EQ(SlateShotBump::bumped("2147483647", 1, 2), "2147483648");
    EXPECT_EQ(SlateShotBump::bumped("3000000000", 1, 2), "3000000001");
    EXPECT_EQ(SlateShotBump::bumped("3000000000", -1, 12), "002999999999");
}

TEST(SlateShotBump, ResetShotString) {
    struct Case {
        std::string shot;
        std::int64_t width;
        std::string reset;
    };
    const Case cases[] = {
        {"12C", 2, "12A"}, {"BC", 2, "A"},    {"", 2, "01"},     {"12", 0, "1"},
        {"7", 3, "001"},   {"A12", 3, "001"}, {" 4b ", 2, "4A"}, {"\n", 2, "01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlateShotBump::resetShotString(c.shot, c.width), c.reset)
            << "'" << c.shot << "' " << c.width;
    }
}

TEST(SlateShotBump, LettersAndValues) {
    for (const auto& [value, letters] : std::vector<std::pair<std::int64_t, const char*>>{
             {0, "A"}, {-5, "A"}, {1, "A"}, {26, "Z"}, {27, "AA"}, {702, "ZZ"}, {475254, "ZZZZ"}}) {
        EXPECT_EQ(SlateShotBump::letterString(value), letters) << value;
    }
    struct Case {
        const char* letters;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"A", 1},
        {"zz", 702},
        {"Aa", 27},
        {"ZZZZ", 475254},
        {"A1", std::nullopt},
        {"", std::nullopt},
        {" A", std::nullopt},
        {"CRPXNLSKVLJFHH", std::nullopt},
        {"\xC5\xBF", 19}, // a long s upper-cases to S
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlateShotBump::letterValue(c.letters), c.value) << c.letters;
    }
    EXPECT_EQ(SlateShotBump::maximumLetterColumns, 4);
    EXPECT_EQ(SlateShotBump::maximumLetterValue(), 475254);
}
