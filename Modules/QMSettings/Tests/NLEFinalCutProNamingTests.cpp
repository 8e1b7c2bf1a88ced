#include <QMSettings/Delivery/NLEFinalCutProNaming.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Naming = NLEFinalCutProNaming;
using RuleError = NLEFinalCutProNaming::RuleError;

TEST(NLEFinalCutProNaming, RuleErrorDescriptions) {
    const std::pair<RuleError, const char*> cases[] = {
        {RuleError::unknownToken("foo"), "Unknown Final Cut Pro naming token: {foo}."},
        {RuleError::missingEventValue("scene"),
         "The clip has no captured value for the Final Cut Pro event token {scene}."},
        {RuleError::templateTooLong(), "The Final Cut Pro naming rule is too long."},
        {RuleError::invalidTemplate(),
         "The Final Cut Pro naming rule has an unmatched brace or control character."},
        {RuleError::invalidEventName(),
         "The resolved Final Cut Pro event name is empty, too long, or contains a control character."},
        {RuleError::invalidKeyword(), "A Final Cut Pro keyword is too long or contains a control character."},
    };
    for (const auto& [error, description] : cases) {
        EXPECT_EQ(error.errorDescription(), description);
    }
    EXPECT_EQ(RuleError::unknownToken("foo").placeholder(), std::optional<std::string>("foo"));
    EXPECT_EQ(RuleError::templateTooLong().placeholder(), std::nullopt);
    EXPECT_NE(RuleError::unknownToken("a"), RuleError::unknownToken("b"));
    EXPECT_NE(RuleError::unknownToken("a"), RuleError::missingEventValue("a"));
}

TEST(NLEFinalCutProNaming, Roles) {
    const std::pair<std::string, bool> cases[] = {
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {"Video", true},
        {"Dialogue.Boom", true},
        {"Camera A.Wide Shot", true},
        {"Two  spaces", true},
        {"Cam\xC3\xA9ra", true},
        {"Dialogue ", false},
        {" Dialogue", false},
        {"a.b.c", false},
        {".Video", false},
        {"Video.", false},
        {"Video .Wide", false},
        {"Video. Wide", false},
        {"A/B", false},
        {"A&B", false},
        {"A\"B", false},
        {"A'B", false},
        {"A<B", false},
        {"A>B", false},
        {"A\\B", false},
        {"Tab\tRole", false},
        {"C1\xC2\x85", false},
        {"Line\xE2\x80\xA8Sep", false},
        {"Non\xEF\xBF\xBF"
         "char",
         false},
        {"Overlong\xC0\xAF", false},
    };
    for (const auto& [role, expected] : cases) {
        EXPECT_EQ(Naming::isValidRole(role), expected) << role;
    }
}

TEST(NLEFinalCutProNaming, NoControlCharacters) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"Day 1 {scene}", true},
        {"next line \xC2\x85 passes", true},
        {"tab\t", false},
        {"line\n", false},
        {"delete\x7F", false},
        {"line separator \xE2\x80\xA8", false},
        {"paragraph separator \xE2\x80\xA9", false},
        {"bad \xFF", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Naming::noControlCharacters(text), expected) << text;
    }
}

struct TokensCase {
    const char* name;
    std::string templateText;
    std::vector<NamingToken> tokens;
};

class NLEFinalCutProNamingTokens : public testing::TestWithParam<TokensCase> {};

TEST_P(NLEFinalCutProNamingTokens, ParsesTemplate) {
    const auto result = Naming::tokens(GetParam().templateText);
    ASSERT_TRUE(result) << result.error().errorDescription();
    EXPECT_EQ(*result, GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Valid, NLEFinalCutProNamingTokens,
    testing::Values(
        TokensCase{"empty", "", {}}, TokensCase{"plainText", "Day 1", {NamingToken::literal("Day 1")}},
        TokensCase{"slate",
                   "S{scene}_C{shot}_T{take}-{cam}",
                   {NamingToken::literal("S"), NamingToken::scene(), NamingToken::literal("_C"),
                    NamingToken::shot(), NamingToken::literal("_T"),
                    NamingToken::takeNumber(CounterFormat::auto_), NamingToken::literal("-"),
                    NamingToken::cameraLabel()}},
        TokensCase{"trimmedAndCaseFolded", "{ Scene }{SCENE}", {NamingToken::scene(), NamingToken::scene()}},
        TokensCase{"koreanAlias", "{\xEC\x94\xAC}", {NamingToken::scene()}},
        // The same alias with its syllable written as decomposed jamo.
        TokensCase{"decomposedKoreanAlias", "{\xE1\x84\x8A\xE1\x85\xB5\xE1\x86\xAB}", {NamingToken::scene()}},
        TokensCase{"dateAndTime",
                   "{date}_{time}",
                   {NamingToken::year(), NamingToken::month(), NamingToken::day(), NamingToken::literal("_"),
                    NamingToken::hour(), NamingToken::minute(), NamingToken::second()}},
        TokensCase{"timecodeFormat", "{tc:hh:mm:ss}", {NamingToken::timecode(TimecodeFormat::hhmmssColon)}},
        TokensCase{"takeWidth", "{take:03}", {NamingToken::takeNumber(CounterFormat::d3)}},
        TokensCase{"doubledBraces", "a{{b}}c", {NamingToken::literal("a{b}c")}},
        TokensCase{"braceWithCombiningMarkIsText", "a{\xCC\x81", {NamingToken::literal("a{\xCC\x81")}},
        TokensCase{"nextLineIsAllowed",
                   "A\xC2\x85"
                   "B",
                   {NamingToken::literal("A\xC2\x85"
                                         "B")}},
        TokensCase{
            "exactlyAtTheLimit", std::string(4096, 'a'), {NamingToken::literal(std::string(4096, 'a'))}}),
    [](const testing::TestParamInfo<TokensCase>& testInfo) { return testInfo.param.name; });

struct RefusalCase {
    const char* name;
    std::string templateText;
    RuleError error;
};

class NLEFinalCutProNamingRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(NLEFinalCutProNamingRefusals, RefusesWithTheFirstBrokenRule) {
    const auto result = Naming::tokens(GetParam().templateText);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), GetParam().error);
    EXPECT_EQ(result.error().errorDescription(), GetParam().error.errorDescription());
}

INSTANTIATE_TEST_SUITE_P(
    Invalid, NLEFinalCutProNamingRefusals,
    testing::Values(RefusalCase{"tooLong", std::string(4097, 'a'), RuleError::templateTooLong()},
                    // Length is checked before anything else.
                    RefusalCase{"tooLongBeforeControl", std::string(4096, 'a') + "\t",
                                RuleError::templateTooLong()},
                    RefusalCase{"tab", "a\tb", RuleError::invalidTemplate()},
                    RefusalCase{"lineFeed", "{scene}\n", RuleError::invalidTemplate()},
                    RefusalCase{"lineSeparator", "a\xE2\x80\xA8", RuleError::invalidTemplate()},
                    RefusalCase{"unknownName", "{foo}bar", RuleError::unknownToken("foo")},
                    RefusalCase{"unknownTrimmed", "{ foo }", RuleError::unknownToken("foo")},
                    RefusalCase{"emptyPlaceholder", "{}", RuleError::unknownToken("")},
                    RefusalCase{"firstUnknownWins", "{one}{two}", RuleError::unknownToken("one")},
                    RefusalCase{"badTakeWidth", "{take:6}", RuleError::unknownToken("take:6")},
                    RefusalCase{"badTimecodeFormat", "{tc:xx}", RuleError::unknownToken("tc:xx")},
                    RefusalCase{"unknownBeforeUnbalanced", "{foo}{", RuleError::unknownToken("foo")},
                    RefusalCase{"unclosedBrace", "ab{scene", RuleError::invalidTemplate()},
                    RefusalCase{"strayClosingBrace", "ab}c", RuleError::invalidTemplate()}),
    [](const testing::TestParamInfo<RefusalCase>& testInfo) { return testInfo.param.name; });

struct ValidationCase {
    const char* name;
    std::optional<std::string> eventNameTemplate;
    std::optional<std::string> keywordTemplate;
    std::optional<RuleError> error;
};

class NLEFinalCutProNamingValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(NLEFinalCutProNamingValidation, ChecksTheGivenTemplates) {
    const ValidationCase& testCase = GetParam();
    const auto result = Naming::validateTemplates(testCase.eventNameTemplate, testCase.keywordTemplate);
    if (testCase.error) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), *testCase.error);
    } else {
        EXPECT_TRUE(result) << result.error().errorDescription();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NLEFinalCutProNamingValidation,
    testing::Values(
        ValidationCase{"nothingGiven", std::nullopt, std::nullopt, std::nullopt},
        ValidationCase{"eventTemplate", "{date} {scene}", std::nullopt, std::nullopt},
        ValidationCase{"eventOnlySpaces", "   ", std::nullopt, RuleError::invalidTemplate()},
        ValidationCase{"eventEmpty", "", std::nullopt, RuleError::invalidTemplate()},
        ValidationCase{"eventOnlyIdeographicSpace", "\xE3\x80\x80", std::nullopt,
                       RuleError::invalidTemplate()},
        ValidationCase{"eventUntrimmedUnknown", " {bad} ", std::nullopt, RuleError::unknownToken("bad")},
        ValidationCase{"eventTooLong", std::string(4097, 'e'), std::nullopt, RuleError::templateTooLong()},
        ValidationCase{"keywordsTwoCommas", std::nullopt, ",,", std::nullopt},
        ValidationCase{"keywordsEmpty", std::nullopt, "", std::nullopt},
        ValidationCase{"keywordParts", std::nullopt, "{scene}, Take {take},Circled", std::nullopt},
        ValidationCase{"keywordUnknownPart", std::nullopt, "{scene},{foo}", RuleError::unknownToken("foo")},
        ValidationCase{"keywordUnclosedPart", std::nullopt, "a,{b", RuleError::invalidTemplate()},
        ValidationCase{"keywordTooLong", std::nullopt, std::string(4097, ','), RuleError::templateTooLong()},
        ValidationCase{"keywordExactlyAtLimit", std::nullopt, std::string(4096, ','), std::nullopt},
        ValidationCase{"eventCheckedFirst", "{x}", "{y}", RuleError::unknownToken("x")},
        ValidationCase{"keywordAfterValidEvent", "{scene}", "{y}", RuleError::unknownToken("y")}),
    [](const testing::TestParamInfo<ValidationCase>& testInfo) { return testInfo.param.name; });

} // namespace
