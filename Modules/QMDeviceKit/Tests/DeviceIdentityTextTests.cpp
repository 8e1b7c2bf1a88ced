#include "DeviceIdentityText.h"

#include <gtest/gtest.h>

using namespace DeviceIdentityText;

TEST(DeviceIdentityText, TrimmingRemovesUnicodeWhiteSpaceAndLineBreaksOnly) {
    struct Row {
        std::string_view input;
        std::string_view expected;
    };
    const Row rows[] = {
        {"  abc\t\n", "abc"},
        {"\xC2\xA0"
         "abc"
         "\xE3\x80\x80",
         "abc"}, // no-break space, ideographic space
        {"\xE2\x80\xA8"
         "a b"
         "\xC2\x85",
         "a b"},                                // line separator, next line; inner blank kept
        {"\x0B\x0C\r abc \xE2\x80\x8A", "abc"}, // vertical tab, form feed, hair space
        {"\xE2\x80\x8B"
         "abc",
         "\xE2\x80\x8B"
         "abc"}, // zero-width space is not white space
        {"   ", ""},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {" \xFF ", "\xFF"}, // a stray byte is kept as it is
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(trimmed(row.input), row.expected);
    }
}

TEST(DeviceIdentityText, SplittingKeepsOrDropsEmptyPiecesAsAsked) {
    EXPECT_EQ(splitKeepingEmpty(":a::b:", ':'), (std::vector<std::string_view>{"", "a", "", "b", ""}));
    EXPECT_EQ(splitKeepingEmpty("", ':'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(splitAtWhiteSpace(" \tone  two\xE3\x80\x80three\n"),
              (std::vector<std::string_view>{"one", "two", "three"}));
    EXPECT_TRUE(splitAtWhiteSpace(" \t\n").empty());
}

TEST(DeviceIdentityText, LowercasingUsesFullUnicodeMapping) {
    struct Row {
        std::string_view input;
        std::string_view expected;
    };
    const Row rows[] = {
        {"ABC xyz", "abc xyz"},
        {"\xC3\x84"
         "RGER",
         "\xC3\xA4"
         "rger"},                                                 // Ä
        {"\xCE\xA3\xCE\x95\xCE\xA3", "\xCF\x83\xCE\xB5\xCF\x83"}, // ΣΕΣ, no context rules
        {"\xD0\x9A\xD0\x90\xD0\x9C", "\xD0\xBA\xD0\xB0\xD0\xBC"}, // КАМ
        {"\xC4\xB0", "i\xCC\x87"},                                // İ becomes i and a combining dot
        {"\xE2\x84\xAA", "k"},                                    // Kelvin sign
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(lowercased(row.input), row.expected);
    }
}

TEST(DeviceIdentityText, DecimalParseAcceptsOneSignAndDigitsWithinSixtyFourBits) {
    struct Row {
        std::string_view input;
        std::optional<std::int64_t> expected;
    };
    const Row rows[] = {
        {"0", 0},
        {"+2", 2},
        {"-7", -7},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(parseDecimalInt64(row.input), row.expected);
    }
}

TEST(DeviceIdentityText, CaseInsensitiveSearchFindsTheLastOccurrence) {
    EXPECT_EQ(lastOccurrenceIgnoringCase("a:PORT:b:port:c", ":port:"), std::optional<std::size_t>(8));
    EXPECT_EQ(lastOccurrenceIgnoringCase("a:Port:b", ":port:"), std::optional<std::size_t>(1));
    EXPECT_EQ(lastOccurrenceIgnoringCase("abc", ":port:"), std::nullopt);
    EXPECT_TRUE(isHex("09afAF"));
    EXPECT_FALSE(isHex(""));
    EXPECT_FALSE(isHex("12g"));
}
