#include "Slate/SlateJSON.h"

#include <QMSettings/Slate/SlateApplyMode.h>
#include <QMSettings/Slate/SlateMode.h>
#include <QMSettings/Slate/SlateState.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

// Stands in for the localisation service: shows which key was looked up.
std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(SlateState, DefaultsMatchTheNextTakeOfAFreshSlate) {
    const SlateState slate;
    EXPECT_EQ(slate.mode, SlateMode::standard);
    EXPECT_EQ(slate.scene, "01");
    EXPECT_EQ(slate.shot, "01");
    EXPECT_EQ(slate.take, 1);
    EXPECT_EQ(slate.reel, "A001");
    EXPECT_EQ(slate.episode, "");
    EXPECT_EQ(slate.cameraLabel, "");
    EXPECT_EQ(slate.cameraMake, "");
    EXPECT_EQ(slate.cameraModel, "");
    EXPECT_TRUE(slate.autoIncrementTake);
    EXPECT_FALSE(slate.applyCutChangesToCurrentRecording);
    EXPECT_FALSE(slate.applyDetectedClipNameToCurrentRecordingFilename);
    EXPECT_EQ(slate.applyMode, SlateApplyMode::all);
    EXPECT_EQ(slate.testClipCounter, 1);
    EXPECT_EQ(slate.counterWidth, CounterFormat::d2);

    EXPECT_EQ(slate.formattedTake(), "01");
    EXPECT_EQ(slate.slateCode(), "0101_01");
    EXPECT_EQ(slate.episodeCode(), "");
}

TEST(SlateState, FormattedTakeUsesTheCounterWidth) {
    struct Case {
        std::int64_t take;
        CounterFormat width;
        const char* expected;
    };
    const Case cases[] = {
        {7, CounterFormat::d3, "007"},
        {7, CounterFormat::d1, "7"},
        {7, CounterFormat::alpha, "7"},
        {7, CounterFormat::d5, "00007"},
        {7, CounterFormat::auto_, "07"},
        {7, CounterFormat::d4, "0007"},
        {123, CounterFormat::d2, "123"},
        {0, CounterFormat::d3, "000"},
        // A negative take keeps its sign inside the width, as a zero-padded printf conversion does.
        {-7, CounterFormat::d3, "-07"},
        {-7, CounterFormat::d1, "-7"},
        {-123, CounterFormat::d2, "-123"},
        {std::numeric_limits<std::int64_t>::max(), CounterFormat::d5, "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), CounterFormat::d5, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SlateState slate;
        slate.take = c.take;
        slate.counterWidth = c.width;
        EXPECT_EQ(slate.formattedTake(), c.expected) << c.take << " " << c.width.rawValue();
    }
}

TEST(SlateState, SlateCodeJoinsSceneAndShotThenTheFormattedTake) {
    const SlateState slate{.scene = "12A", .shot = "3", .take = 5, .counterWidth = CounterFormat::d3};
    EXPECT_EQ(slate.slateCode(), "12A3_005");
    const SlateState empty{.scene = "", .shot = "", .take = 2};
    EXPECT_EQ(empty.slateCode(), "_02");
}

TEST(SlateState, EpisodeCodeAddsTheEpPrefixUnlessPresent) {
    struct Case {
        const char* episode;
        const char* expected;
    };
    const Case cases[] = {
        {" 12 ", "Ep12"},
        {"\t12\t ", "Ep12"},
        {"ep3", "ep3"},
        {"EP03", "EP03"},
        {"Episode 4", "Episode 4"},
        {"Pilot", "EpPilot"},
        {"   ", ""},
        {"", ""},
        {"e", "Epe"},
        {"E", "EpE"},
        {"eP7", "eP7"},
        // Only spaces and tabs are trimmed.
        {"\n5", "Ep\n5"},
        {"1 2", "Ep1 2"},
    };
    for (const Case& c : cases) {
        SlateState slate;
        slate.episode = c.episode;
        EXPECT_EQ(slate.episodeCode(), c.expected) << "episode '" << c.episode << "'";
    }
}

TEST(SlateState, EqualityAndHashingCoverEveryField) {
    const SlateState base;
    const SlateState changed[] = {
        {.mode = SlateMode::drama},
        {.scene = "02"},
        {.shot = "02"},
        {.take = 2},
        {.reel = "B001"},
        {.episode = "1"},
        {.cameraLabel = "A"},
        {.cameraMake = "Make"},
        {.cameraModel = "Model"},
        {.autoIncrementTake = false},
        {.applyCutChangesToCurrentRecording = true},
        {.applyDetectedClipNameToCurrentRecordingFilename = true},
        {.applyMode = SlateApplyMode::current},
        {.testClipCounter = 2},
        {.counterWidth = CounterFormat::d3},
    };
    std::unordered_set<SlateState> distinct{base};
    for (const SlateState& slate : changed) {
        EXPECT_NE(slate, base);
        distinct.insert(slate);
    }
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(std::hash<SlateState>{}(SlateState{}), std::hash<SlateState>{}(base));
    EXPECT_EQ(SlateState{}, base);
}

TEST(SlateMode, RawValuesLabelsAndOrder) {
    struct Case {
        SlateMode mode;
        const char* raw;
        const char* labelKey;
    };
    const Case cases[] = {
        {SlateMode::standard, "standard", "slate.mode.standard"},
        {SlateMode::drama, "drama", "slate.mode.drama"},
        {SlateMode::arri, "arri", "slate.mode.arri"},
        {SlateMode::test, "test", "slate.mode.test"},
        {SlateMode::custom, "custom", "slate.mode.custom"},
    };
    ASSERT_EQ(SlateMode::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(SlateMode::allCases()[index], c.mode);
        EXPECT_EQ(c.mode.rawValue(), c.raw);
        EXPECT_EQ(c.mode.id(), c.raw);
        EXPECT_EQ(c.mode.labelKey(), c.labelKey);
        EXPECT_EQ(c.mode.displayLabel(bracketed), "[" + std::string(c.labelKey) + "]");
        EXPECT_EQ(SlateMode::fromRawValue(c.raw), c.mode);
        EXPECT_EQ(fromJSON<SlateMode>(toJSON(c.mode)).value(), c.mode);
    }
    EXPECT_EQ(SlateMode::hintKey, "slate.mode.hint");
}

TEST(SlateMode, CreationFromRawValueIsExactAndReadingOtherTextIsAnError) {
    for (const char* text : {"Standard", "STANDARD", " standard", "film", "", "Film"}) {
        EXPECT_EQ(SlateMode::fromRawValue(text), std::nullopt) << text;
        EXPECT_EQ(fromJSON<SlateMode>(QMJSON(text)).error(), SlateMode::DecodeError::unknownRawValue) << text;
    }
    for (const QMJSON& value : {QMJSON(nullptr), QMJSON(1), QMJSON(true), QMJSON::array({"standard"}),
                                QMJSON::object({{"mode", "standard"}})}) {
        EXPECT_EQ(fromJSON<SlateMode>(value).error(), SlateMode::DecodeError::notAText) << value.dump();
    }
}

TEST(SlateApplyMode, RawValuesLabelsAndOrder) {
    struct Case {
        SlateApplyMode mode;
        const char* raw;
        const char* labelKey;
    };
    const Case cases[] = {
        {SlateApplyMode::all, "all", "source.slate.apply.all"},
        {SlateApplyMode::selected, "selected", "source.slate.apply.selected"},
        {SlateApplyMode::current, "current", "source.slate.apply.current"},
    };
    ASSERT_EQ(SlateApplyMode::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(SlateApplyMode::allCases()[index], c.mode);
        EXPECT_EQ(c.mode.rawValue(), c.raw);
        EXPECT_EQ(c.mode.id(), c.raw);
        EXPECT_EQ(c.mode.labelKey(), c.labelKey);
        EXPECT_EQ(c.mode.displayLabel(bracketed), "[" + std::string(c.labelKey) + "]");
        EXPECT_EQ(SlateApplyMode::fromRawValue(c.raw), c.mode);
    }
    EXPECT_EQ(SlateApplyMode::fromRawValue("All"), std::nullopt);
    EXPECT_EQ(SlateApplyMode::fromRawValue(""), std::nullopt);
}

TEST(SlateMode, DisplayLabelAsksTheLookupOnEveryCall) {
    int calls = 0;
    std::string language = "en";
    const SlateMode::LocalizationLookup lookup = [&](std::string_view key) {
        ++calls;
        return language + ":" + std::string(key);
    };
    EXPECT_EQ(SlateMode(SlateMode::drama).displayLabel(lookup), "en:slate.mode.drama");
    language = "ko";
    EXPECT_EQ(SlateMode(SlateMode::drama).displayLabel(lookup), "ko:slate.mode.drama");
    EXPECT_EQ(calls, 2);
}
