#include "NamingTestSupport.h"

#include <limits>

using naming_test::runText;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct NumberCase {
    std::string input;
    std::int64_t a;
    std::int64_t b;
    std::optional<std::string> output;
};

void expectCases(std::uint32_t operation, const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        EXPECT_EQ(runText(operation, c.input, c.a, c.b), c.output)
            << "op " << operation << " input '" << c.input << "' a " << c.a << " b " << c.b;
    }
}

} // namespace

TEST(NamingSlate, PaddedNumbers) {
    expectCases(QM_CORE_NAMING_OP_PADDED_NUMBER, {
                                                     {"", 7, 3, "007"},
                                                     {"", -5, 3, "-05"},
                                                     {"", -5, 1, "-5"},
                                                     {"", 12345, 2, "12345"},
                                                     {"", 0, 0, "0"},
                                                     {"", 4, -9, "4"},
                                                     {"", 2147483647, 1, "2147483647"},
                                                     {"", -2147483648ll, 12, "-02147483648"},
                                                     {"", 0x100000007ll, 2, "07"}, // low 32 bits
                                                     {"", 0xFFFFFFFFll, 1, "-1"},
                                                     {"ignored", 3, 2, "03"},
                                                 });
    const auto wide = runText(QM_CORE_NAMING_OP_PADDED_NUMBER, "", 5, 200000);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 100000u) << "a width of 200000 is treated as 100000";
    EXPECT_EQ(wide->back(), '5');
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_PADDED_NUMBER, "", -5, kMax)->size(), 100000u);
}

TEST(NamingSlate, Letters) {
    expectCases(QM_CORE_NAMING_OP_LETTERS, {
                                               {"", 0, 0, "A"},
                                               {"", 1, 0, "A"},
                                               {"", 26, 0, "Z"},
                                               {"", 27, 0, "AA"},
                                               {"", 28, 0, "AB"},
                                               {"", 702, 0, "ZZ"},
                                               {"", 703, 0, "AAA"},
                                               {"", 475254, 0, "ZZZZ"},
                                               {"", -9, 0, "A"},
                                               {"", kMin, 0, "A"},
                                               {"", kMax, 0, "CRPXNLSKVLJFHG"},
                                           });
}

TEST(NamingSlate, LetterValues) {
    expectCases(QM_CORE_NAMING_OP_LETTER_VALUE, {
                                                    {"A", 0, 0, "1"},
                                                    {"Z", 0, 0, "26"},
                                                    {"AA", 0, 0, "27"},
                                                    {"ZZ", 0, 0, "702"},
                                                    {"ZZZZ", 0, 0, "475254"},
                                                    {"CRPXNLSKVLJFHG", 0, 0, "9223372036854775807"},
                                                    {"CRPXNLSKVLJFHH", 0, 0, std::nullopt}, // past int64
                                                    {"aa", 0, 0, std::nullopt},
                                                    {"Aa", 0, 0, std::nullopt},
                                                    {"", 0, 0, std::nullopt},
                                                    {"A1", 0, 0, std::nullopt},
                                                    {"ZZZZZZZZZZZZZZZZZZZZ", 0, 0, std::nullopt},
                                                });
}

TEST(NamingSlate, CounterRendering) {
    const std::string none;
    const std::string letters(1, '\x06');
    const std::string three(1, '\x03');
    const std::string bad(1, '\xFF');
    expectCases(QM_CORE_NAMING_OP_COUNTER, {
                                               {none, 7, 0, "07"},
                                               {none, 7, 6, "G"},
                                               {none, 0, 6, "A"},
                                               {none, 7, 1, "7"},
                                               {none, 7, 3, "007"},
                                               {none, 7, 5, "00007"},
                                               {none, 7, 9, "00007"},
                                               {none, 7, -4, "7"},
                                               {none, 123, 2, "123"},
                                               {none, -7, 3, "-07"},
                                               {letters, 27, 0, "AA"},
                                               {three, 7, 0, "007"},
                                               {three, 7, 2, "07"},
                                               {bad, 7, 0, "07"},
                                               {std::string(1, '\0'), 7, 0, "07"},
                                           });
}

TEST(NamingSlate, ShotBump) {
    expectCases(QM_CORE_NAMING_OP_SHOT_BUMP,
                {
                    {"12", 1, 3, "013"},
                    {"12", 1, 1, "13"},
                    {"12B", 1, 3, "12C"},
                    {"12Z", 1, 3, "12AA"},
                    {"12b", 1, 3, "12C"},
                    {"ZZZZ", 1, 3, "ZZZZ"},
                    {"ZZZY", 5, 3, "ZZZZ"},
                    {"B", -5, 3, "A"},
                    {"AB", kMax, 1, "ZZZZ"},
                    {"A1", 1, 3, "A1"},
                    {"12B-", 1, 3, "12B-"},
                    {"ABCDE", 1, 3, "ABCDE"},
                    {"1ABCD", 1, 3, "1ABCE"},
                    {"", 5, 2, "05"},
                    {"", 1, 2, "01"},
                    {"", -3, 2, "01"},
                    {"", 2, 0, "2"},
                    {"5", -10, 2, "01"},
                    {"5", 0, 2, "05"},
                    {"99999999999999999999", 1, 2, "99999999999999999999"},
                    {"9223372036854775807", 1, 1, "9223372036854775807"}, // saturated, kept whole
                    {"3000000000", 1, 1, "3000000001"},
                    {"0009", 1, 2, "10"},
                    {"é", 1, 2, "é"},
                });
    const auto wide = runText(QM_CORE_NAMING_OP_SHOT_BUMP, "1", 1, kMax);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 100000u);
}

TEST(NamingSlate, ShotReset) {
    expectCases(QM_CORE_NAMING_OP_SHOT_RESET, {
                                                  {"12C", 3, 0, "12A"},
                                                  {"12", 2, 0, "01"},
                                                  {"12", 3, 0, "001"},
                                                  {"C", 2, 0, "A"},
                                                  {"12cd", 2, 0, "12A"},
                                                  {"12C-", 2, 0, "01"},
                                                  {"", 2, 0, "01"},
                                                  {"", -1, 0, "1"},
                                                  {"-", 3, 0, "001"},
                                              });
}

TEST(NamingSlate, ReelBump) {
    expectCases(QM_CORE_NAMING_OP_REEL_BUMP, {
                                                 {"001", 1, 1, "002"},
                                                 {"001", 9, 1, "010"},
                                                 {"01", 99, 1, "100"},
                                                 {"abc", 5, -10, "001"},
                                                 {"", 5, 2, "7"},
                                                 {"0001", kMax, 1, "9223372036854775807"}, // saturated, kept whole
                                                 {"0001", kMin, -1, "0001"},
                                             });
    const auto wide = runText(QM_CORE_NAMING_OP_REEL_BUMP, std::string(150000, '0'), 1, 1);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 100000u) << "the width is capped";
}
