#include <QMText/QMTextASCIICase.h>
#include <gtest/gtest.h>

TEST(QMTextASCIICase, OnlyASCIILettersFold) {
    EXPECT_EQ(QMTextASCIILowercased('A'), 'a');
    EXPECT_EQ(QMTextASCIILowercased('Z'), 'z');
    EXPECT_EQ(QMTextASCIILowercased('@'), '@');
    EXPECT_EQ(QMTextASCIILowercased('['), '[');
    EXPECT_EQ(QMTextASCIILowercased('\xC3'), '\xC3');

    EXPECT_TRUE(QMTextEqualsIgnoringASCIICase("YES", "yes"));
    EXPECT_TRUE(QMTextEqualsIgnoringASCIICase("", ""));
    EXPECT_FALSE(QMTextEqualsIgnoringASCIICase("yes ", "yes"));
    EXPECT_FALSE(QMTextEqualsIgnoringASCIICase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"))
        << "no Unicode folding";

    EXPECT_TRUE(QMTextStartsWithIgnoringASCIICase("CARD2", "card"));
    EXPECT_FALSE(QMTextStartsWithIgnoringASCIICase("car", "card"));
    EXPECT_TRUE(QMTextStartsWithIgnoringASCIICase("x", ""));

    EXPECT_TRUE(QMTextContainsIgnoringASCIICase("Blackmagic SDI METADATA v2", "SDI Metadata"));
    EXPECT_FALSE(QMTextContainsIgnoringASCIICase("SDI Meta", "SDI Metadata"));
    EXPECT_TRUE(QMTextContainsIgnoringASCIICase("abc", ""));
    EXPECT_FALSE(QMTextContainsIgnoringASCIICase("", ""));
}
