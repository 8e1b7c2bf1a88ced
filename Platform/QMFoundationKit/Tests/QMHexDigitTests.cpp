#include <QMFoundationKit/QMHexDigit.h>
#include <gtest/gtest.h>
#include <string_view>

namespace {

TEST(QMHexDigitTests, DigitsOfBothCasesHaveTheirValues) {
    constexpr std::string_view lower = "0123456789abcdef";
    constexpr std::string_view upper = "0123456789ABCDEF";
    for (std::size_t value = 0; value < 16; ++value) {
        EXPECT_EQ(QMHexDigitValue(lower[value]), static_cast<int>(value)) << lower[value];
        EXPECT_EQ(QMHexDigitValue(upper[value]), static_cast<int>(value)) << upper[value];
    }
}

TEST(QMHexDigitTests, EveryOtherCharacterIsRefused) {
    constexpr char others[] = "gGzZ/:@`%- \0\x7f\xff";
    for (const char c : std::string_view(others, sizeof others - 1)) {
        EXPECT_EQ(QMHexDigitValue(c), -1) << static_cast<int>(c);
    }
}

} // namespace
