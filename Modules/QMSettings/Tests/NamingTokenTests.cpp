#include <QMSettings/Naming/NamingToken.h>
#include <gtest/gtest.h>
#include <unordered_set>
#include <vector>

namespace {

std::vector<NamingToken> everyKindOnce() {
    return {NamingToken::year(),
            NamingToken::month(),
            NamingToken::day(),
            NamingToken::week(),
            NamingToken::hour(),
            NamingToken::minute(),
            NamingToken::second(),
            NamingToken::timecode(TimecodeFormat::hhmmss),
            NamingToken::sourceName(),
            NamingToken::destinationName(),
            NamingToken::recordingName(),
            NamingToken::folderName(),
            NamingToken::avPresetName(),
            NamingToken::reel(),
            NamingToken::round(),
            NamingToken::scene(),
            NamingToken::shot(),
            NamingToken::takeNumber(CounterFormat::auto_),
            NamingToken::cameraLabel(),
            NamingToken::destinationLetter(),
            NamingToken::counter(CounterFormat::auto_),
            NamingToken::episode(),
            NamingToken::clipName(),
            NamingToken::lensFocalMM(),
            NamingToken::literal("x")};
}

} // namespace

TEST(NamingToken, TwentyFiveKindsNamedByTheirCaseNames) {
    const char* names[] = {"year",          "month",      "day",          "week",        "hour",
                           "minute",        "second",     "timecode",     "sourceName",  "destinationName",
                           "recordingName", "folderName", "avPresetName", "reel",        "round",
                           "scene",         "shot",       "takeNumber",   "cameraLabel", "destinationLetter",
                           "counter",       "episode",    "clipName",     "lensFocalMM", "literal"};
    const auto kinds = NamingToken::allKinds();
    const auto tokens = everyKindOnce();
    ASSERT_EQ(kinds.size(), std::size(names));
    ASSERT_EQ(tokens.size(), std::size(names));
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        EXPECT_EQ(NamingToken::name(kinds[index]), names[index]);
        EXPECT_EQ(NamingToken::kindNamed(names[index]), kinds[index]);
        EXPECT_EQ(tokens[index].kind(), kinds[index]);
    }
    for (const char* text : {"Year", "take", "tc", "", "literal "}) {
        EXPECT_EQ(NamingToken::kindNamed(text), std::nullopt) << text;
    }
}

TEST(NamingToken, PayloadsBelongOnlyToTheirKinds) {
    const NamingToken timecode = NamingToken::timecode(TimecodeFormat::hhmmssffColon);
    EXPECT_EQ(timecode.timecodeFormat(), TimecodeFormat::hhmmssffColon);
    EXPECT_EQ(timecode.counterFormat(), std::nullopt);
    EXPECT_EQ(timecode.literalText(), std::nullopt);

    EXPECT_EQ(NamingToken::takeNumber(CounterFormat::d3).counterFormat(), CounterFormat::d3);
    EXPECT_EQ(NamingToken::counter(CounterFormat::alpha).counterFormat(), CounterFormat::alpha);
    EXPECT_EQ(NamingToken::literal("S_").literalText(), "S_");
    EXPECT_EQ(NamingToken::literal("").literalText(), "");

    const NamingToken scene = NamingToken::scene();
    EXPECT_EQ(scene.timecodeFormat(), std::nullopt);
    EXPECT_EQ(scene.counterFormat(), std::nullopt);
    EXPECT_EQ(scene.literalText(), std::nullopt);
}

TEST(NamingToken, EqualityAndHashingCoverKindAndPayload) {
    std::unordered_set<NamingToken> distinct;
    for (const NamingToken& token : everyKindOnce()) {
        distinct.insert(token);
    }
    EXPECT_EQ(distinct.size(), 25u);

    EXPECT_EQ(NamingToken::takeNumber(CounterFormat::d2), NamingToken::takeNumber(CounterFormat::d2));
    EXPECT_NE(NamingToken::takeNumber(CounterFormat::d2), NamingToken::takeNumber(CounterFormat::d3));
    EXPECT_NE(NamingToken::takeNumber(CounterFormat::d2), NamingToken::counter(CounterFormat::d2));
    EXPECT_NE(NamingToken::timecode(TimecodeFormat::hhmmss), NamingToken::timecode(TimecodeFormat::hhmmssff));
    // Literal text compares exactly.
    EXPECT_NE(NamingToken::literal("a"), NamingToken::literal("A"));
    EXPECT_NE(NamingToken::literal("a"), NamingToken::literal("a "));
    EXPECT_EQ(NamingToken::literal("a"), NamingToken::literal("a"));
    EXPECT_EQ(std::hash<NamingToken>{}(NamingToken::literal("a")),
              std::hash<NamingToken>{}(NamingToken::literal("a")));
}
