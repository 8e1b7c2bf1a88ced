#include <QMSettings/Delivery/NLEDeliveryIdentity.h>
#include <gtest/gtest.h>

namespace {

struct DigestCase {
    const char* name;
    std::vector<std::string> parts;
    std::string encoded;
    std::string digest;
};

class NLEDeliveryIdentityDigest : public testing::TestWithParam<DigestCase> {};

TEST_P(NLEDeliveryIdentityDigest, HashesTheCompactJSONArrayOfTheParts) {
    const DigestCase& testCase = GetParam();
    EXPECT_EQ(NLEDeliveryIdentity::encodedParts(testCase.parts), testCase.encoded);
    EXPECT_EQ(NLEDeliveryIdentity::digest(testCase.parts), testCase.digest);
}

// Expected digests were computed independently (SHA-256 of the encoded bytes).
INSTANTIATE_TEST_SUITE_P(
    Goldens, NLEDeliveryIdentityDigest,
    testing::Values(
        DigestCase{"emptyList", {}, "[]", "4f53cda18c2baa0c0354bb5f9a3ecbe5ed12ab4d8e11ba873c2f11161202b945"},
        DigestCase{"oneEmptyText",
                   {""},
                   R"([""])",
                   "055539df4a0b804c58caf46c0cd2941af10d64c1395ddd8e50b5f55d945841e6"},
        DigestCase{"solidiAreEscaped",
                   {"finalCutPro", "/Users/me/Show.fcpbundle", "", "Day 1"},
                   R"(["finalCutPro","\/Users\/me\/Show.fcpbundle","","Day 1"])",
                   "b2500d3422dcc37f10b40492b75fcb935554e34ade672f158d9e0375fb7dc8bc"},
        DigestCase{"quotesBackslashesAndUTF8",
                   {"caf\xC3\xA9", "a\"b\\c"},
                   "[\"caf\xC3\xA9\",\"a\\\"b\\\\c\"]",
                   "f568d499573de226d2a9376fcbb74c10ef04cef52eef42d7711ac71b27888ce5"},
        DigestCase{"controlCharacters",
                   {std::string("a\nb\x01")},
                   R"(["a\nb\u0001"])",
                   "3dc616a0d7bbc6fb901680f5c673c53bd9744d4eac1060e3c5352aadae2c5226"}),
    [](const testing::TestParamInfo<DigestCase>& testInfo) { return testInfo.param.name; });

TEST(NLEDeliveryIdentity, DigestIsSixtyFourLowerCaseHexDigits) {
    const std::string digest = NLEDeliveryIdentity::digest({"premierePro", "GUID", "", "Dailies/Camera A"});
    ASSERT_EQ(digest.size(), 64u);
    for (const char c : digest) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    }
}

TEST(NLEDeliveryIdentity, OrderAndBoundariesOfPartsMatter) {
    EXPECT_NE(NLEDeliveryIdentity::digest({"a", "b"}), NLEDeliveryIdentity::digest({"b", "a"}));
    EXPECT_NE(NLEDeliveryIdentity::digest({"ab", ""}), NLEDeliveryIdentity::digest({"a", "b"}));
    EXPECT_NE(NLEDeliveryIdentity::digest({}), NLEDeliveryIdentity::digest({""}));
}

TEST(NLEDeliveryIdentity, TextsAreNotNormalised) {
    // "é" as one scalar and as "e" with a combining acute accent are different identity parts.
    EXPECT_NE(NLEDeliveryIdentity::digest({"caf\xC3\xA9"}), NLEDeliveryIdentity::digest({"cafe\xCC\x81"}));
}

} // namespace
