#include <QMSettings/Naming/FilenameRenderPolicy.h>
#include <QMSettings/Naming/NamingTokenSequence.h>
#include <gtest/gtest.h>

namespace {

const char* const kShortForm = "A001C003_220101_R1AB";
const char* const kLongForm = "A_0001C001_220101_123456_cAB12";

NamingContext contextWithClip(const char* clipName) {
    NamingContext context;
    context.clipName = clipName;
    context.dateCalendar.secondsFromGMT = 0;
    return context;
}

} // namespace

TEST(ARRICameraClipName, ShortClipIDs) {
    struct Case {
        const char* name;
        std::optional<std::string> shortID;
    };
    const Case cases[] = {
        {kShortForm, "A001C003"},
        {kLongForm, "A_0001C001"},
        {"AB0001C400_220101_123456_p0000", "AB0001C400"},
        {"A001C000_220101_R1AB", std::nullopt},           // clip 000
        {"A000C003_220101_R1AB", std::nullopt},           // reel 000
        {"A_0001C401_220101_123456_cAB12", std::nullopt}, // clip above 400
        {"A001C003_220101_R1A", std::nullopt},            // 19 bytes
        {"a001C003_220101_R1AB", std::nullopt},
        {"", std::nullopt},
        {"Interview", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ARRICameraClipName::shortClipID(c.name), c.shortID) << c.name;
        EXPECT_EQ(ARRICameraClipName::filenameSpelling(c.name, true), c.shortID.value_or(c.name)) << c.name;
        EXPECT_EQ(ARRICameraClipName::filenameSpelling(c.name, false), c.name) << c.name;
    }
}

TEST(FilenameRenderPolicy, RendersWithItsOwnOption) {
    const std::vector<NamingToken> format{NamingToken::clipName(), NamingToken::literal("_x")};
    const FilenameRenderPolicy full{format, false};
    const FilenameRenderPolicy shortened{format, true};
    const NamingContext context = contextWithClip(kShortForm);
    EXPECT_EQ(full.render(context), "A001C003_220101_R1AB_x");
    EXPECT_EQ(shortened.render(context), "A001C003_x");
    EXPECT_EQ(shortened.render(context), NamingTokenSequence::render(format, context, true));
    EXPECT_NE(full, shortened);
    EXPECT_EQ(shortened, (FilenameRenderPolicy{format, true}));
}

TEST(FilenameRenderPolicy, ShortensCameraClipName) {
    const std::vector<NamingToken> format{NamingToken::clipName()};
    EXPECT_TRUE((FilenameRenderPolicy{format, true}).shortensCameraClipName(contextWithClip(kShortForm)));
    EXPECT_FALSE((FilenameRenderPolicy{format, false}).shortensCameraClipName(contextWithClip(kShortForm)));
    EXPECT_FALSE((FilenameRenderPolicy{format, true}).shortensCameraClipName(contextWithClip("Interview")));
    EXPECT_FALSE((FilenameRenderPolicy{{NamingToken::scene()}, true})
                     .shortensCameraClipName(contextWithClip(kShortForm)))
        << "a template without the clip name is never shortened";
}

TEST(FilenameRenderPolicy, KeepsFileNameOnlyThroughClipID) {
    const std::vector<NamingToken> format{NamingToken::clipName()};
    const FilenameRenderPolicy shortened{format, true};
    const NamingContext before = contextWithClip("A001C003_220101_R1AB");
    const NamingContext sameClipNewSuffix = contextWithClip("A001C003_220102_R1CD");
    const NamingContext otherClip = contextWithClip("A001C004_220101_R1AB");
    EXPECT_TRUE(shortened.keepsFileNameOnlyThroughClipID(before, sameClipNewSuffix));
    EXPECT_FALSE(shortened.keepsFileNameOnlyThroughClipID(before, otherClip)) << "the short names differ";
    EXPECT_FALSE(shortened.keepsFileNameOnlyThroughClipID(before, before)) << "the full names are equal";
    EXPECT_FALSE(
        (FilenameRenderPolicy{format, false}).keepsFileNameOnlyThroughClipID(before, sameClipNewSuffix));
}
