#include <QMFoundationKit/QMBase64.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>

#include <gtest/gtest.h>

#include <set>

TEST(QMUUID, TextFormRoundTripsInUpperCaseAndRefusesMalformedText) {
    const auto parsed = QMUUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(QMUUID::fromString(parsed->uuidString()), parsed);
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                            "E621E1F-8C36C-495A-93FC-0C247A3E6E5F"}) {
        EXPECT_FALSE(QMUUID::fromString(bad).has_value()) << bad;
    }
    EXPECT_TRUE(QMUUID().isNil());
}

TEST(QMUUID, RandomIdentifiersAreVersionFourAndDistinct) {
    std::set<QMUUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const QMUUID uuid = QMUUID::random();
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(QMDate, ConvertsBetweenReferenceAndUnixSeconds) {
    EXPECT_EQ(QMDate::fromUnixSeconds(978307200.0).secondsSinceReferenceDate(), 0.0);
    EXPECT_EQ(QMDate::fromSecondsSinceReferenceDate(10.5).unixSeconds(), 978307210.5);
    EXPECT_GT(QMDate::now().secondsSinceReferenceDate(), 8e8) << "after 2026";
}

TEST(QMBase64, EncodesAndDecodesEveryPaddingCase) {
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, "Zm9vYmFy"},
        {{0xFF, 0xFE, 0x00}, "//4A"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(QMBase64Encode(bytes), text);
        EXPECT_EQ(QMBase64Decode(text), bytes) << text;
    }
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9"}) {
        EXPECT_FALSE(QMBase64Decode(bad).has_value()) << bad;
    }
}
