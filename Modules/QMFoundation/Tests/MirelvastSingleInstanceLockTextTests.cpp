#include "MirelvastSingleInstanceLockText.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace LockText = MirelvastSingleInstanceLockText;

struct PIDCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

class LockFileOwnerText : public testing::TestWithParam<PIDCase> {};

TEST_P(LockFileOwnerText, GivesThePIDOfTheFirstPidLine) {
    EXPECT_EQ(LockText::parsePID(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFileOwnerText,
    testing::Values(PIDCase{"pid=123\nbundle_id=studio.mirelvast.recorder\n", 123},
                    PIDCase{"bundle_id=x\npid=77", 77}, PIDCase{"\r\n\r\npid=9\r\n", 9},
                    PIDCase{"pid=abc\npid=5", std::nullopt}, PIDCase{"pid=12abc", std::nullopt},
                    PIDCase{"pid=", std::nullopt}, PIDCase{"pid=\npid=4", std::nullopt},
                    PIDCase{"pid= 5", std::nullopt}, PIDCase{"pid=1 2", std::nullopt},
                    PIDCase{"pid=-12", -12}, PIDCase{"pid=+7", 7}, PIDCase{"pid=-", std::nullopt},
                    PIDCase{"pid=2147483647", 2147483647}, PIDCase{"pid=2147483648", std::nullopt},
                    PIDCase{"pid=-2147483648", -2147483647 - 1}, PIDCase{"pid=-2147483649", std::nullopt},
                    PIDCase{"pid=99999999999999999999", std::nullopt}, PIDCase{"xpid=5\n", std::nullopt},
                    PIDCase{"PID=5", std::nullopt}, PIDCase{"pid=\xD9\xA3", std::nullopt},
                    PIDCase{"pid=5\xE2\x80\xA8pid=6", 5}, PIDCase{"pid=8\x0Bx", 8},
                    PIDCase{"pid=8\xC2\x85x", 8}, PIDCase{"", std::nullopt},
                    PIDCase{"bundle_id=only", std::nullopt}));

struct IdentifierCase {
    const char* name;
    std::string identifier;
    bool safe;
};

void PrintTo(const IdentifierCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

class BundleIdentifierSafety : public testing::TestWithParam<IdentifierCase> {};

TEST_P(BundleIdentifierSafety, AllowsOnlyLettersMarksNumbersAndDotDashUnderscore) {
    EXPECT_EQ(LockText::isSafeBundleIdentifier(GetParam().identifier), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleIdentifierSafety,
    testing::Values(IdentifierCase{"Default", "studio.mirelvast.recorder", true},
                    IdentifierCase{"DashAndUnderscore", "a-b_c.D9", true},
                    IdentifierCase{"Exactly255", std::string(255, 'a'), true},
                    IdentifierCase{"Length256", std::string(256, 'a'), false},
                    IdentifierCase{"Empty", "", false}, IdentifierCase{"Slash", "a/b", false},
                    IdentifierCase{"Space", "a b", false}, IdentifierCase{"Colon", "a:b", false},
                    IdentifierCase{"NulByte", std::string("a\0b", 3), false},
                    IdentifierCase{"Dot", ".", false}, IdentifierCase{"DotDot", "..", false},
                    IdentifierCase{"ThreeDots", "...", true},
                    IdentifierCase{"NonLatinLetters", "\xE4\xBE\x8B\xE3\x81\x88.\xC3\xBC", true},
                    IdentifierCase{"OtherNumbers", "\xC2\xBD\xE2\x85\xAB", true},
                    IdentifierCase{"Emoji", "app\xF0\x9F\x98\x80", false},
                    IdentifierCase{"IllFormedUTF8", "app\xFF", false},
                    IdentifierCase{"EncodedSurrogate", "app\xED\xA0\x80", false},
                    // A combining acute accent belongs to the letter before it.
                    IdentifierCase{"255CharactersWithMarks", repeated("e\xCC\x81", 255), true},
                    IdentifierCase{"256CharactersWithMarks", repeated("e\xCC\x81", 256), false},
                    IdentifierCase{"LeadingMark",
                                   "\xCC\x81"
                                   "abc",
                                   true}),
    [](const testing::TestParamInfo<IdentifierCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LockFileText, IsTrimmedAndDecodedWithReplacement) {
    EXPECT_EQ(LockText::cleanedDiagnostic("  pid=1\nbundle_id=x\n\n"), "pid=1\nbundle_id=x");
    EXPECT_EQ(LockText::cleanedDiagnostic("\xE3\x80\x80pid=1\xC2\xA0\t"), "pid=1");
    EXPECT_EQ(LockText::cleanedDiagnostic("a\xFF"
                                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A sequence cut short becomes one replacement character, and the next byte is read again.
    EXPECT_EQ(LockText::cleanedDiagnostic("a\xE4\xBE"
                                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(LockText::cleanedDiagnostic(" \n\r "), "");
}

TEST(LockFileText, DecodingRoundTripsWellFormedText) {
    const std::string text = "a\xC3\xBC\xE4\xBE\x8B\xF0\x9F\x98\x80z";
    bool illFormed = true;
    EXPECT_EQ(LockText::encodeUTF8(LockText::decodeUTF8(text, &illFormed)), text);
    EXPECT_FALSE(illFormed);
    EXPECT_EQ(LockText::decodeUTF8(text).size(), 5u);
}

TEST(LockFileText, ErrorDescriptionsNameTheMessageAndTheNumber) {
    EXPECT_EQ(LockText::errorDescription(ELOOP), "Too many levels of symbolic links (errno 40)");
    EXPECT_EQ(LockText::errorDescription(EAGAIN), "Resource temporarily unavailable (errno 11)");
    EXPECT_EQ(LockText::errorMessage(ENOTDIR), "Not a directory");
}

} // namespace
