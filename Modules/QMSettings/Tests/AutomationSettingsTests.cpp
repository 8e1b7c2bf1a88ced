#include "Recording/RecordingJSON.h"

#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Destination/GrowingFileAutomationPolicy.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

// How many different hashes-and-values a case list holds in a hashed set.
template <class T, std::size_t N> std::size_t distinctCount(const std::array<T, N>& cases) {
    return std::unordered_set<T>(cases.begin(), cases.end()).size();
}

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

using Automation = GrowingFileAutomationPolicy::NormalizedAutomation;

} // namespace

TEST(EditWhileIngest, CasesKeysAndRecordingModes) {
    struct Row {
        EditWhileIngest mode;
        const char* rawValue;
        const char* labelKey;
        const char* descriptionKey;
        EditWhileIngest recorded;
        bool stable;
    };
    const Row rows[] = {
        {EditWhileIngest::none, "None", "dest.ewi.mode.none", "dest.ewi.desc.none", EditWhileIngest::none,
         false},
        {EditWhileIngest::growingProxy, "GrowingProxyV1", "dest.ewi.mode.none", "dest.ewi.desc.none",
         EditWhileIngest::none, false},
        {EditWhileIngest::segmented, "SegmentedMasterV1", "dest.ewi.mode.segmented",
         "dest.ewi.desc.segmented", EditWhileIngest::segmented, true},
        {EditWhileIngest::growingMXF, "GrowingMXFOP1aV1", "dest.ewi.mode.mxf", "dest.ewi.desc.mxf",
         EditWhileIngest::growingMXF, true},
        {EditWhileIngest::legacySegmented, "Segmented", "dest.ewi.mode.none", "dest.ewi.desc.none",
         EditWhileIngest::none, false},
        {EditWhileIngest::classic, "ClassicMasterV1", "dest.ewi.mode.classic", "dest.ewi.desc.classic",
         EditWhileIngest::none, false},
        {EditWhileIngest::legacyClassic, "Classic", "dest.ewi.mode.none", "dest.ewi.desc.none",
         EditWhileIngest::none, false},
    };
    ASSERT_EQ(EditWhileIngest::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(EditWhileIngest::allCases()[index], row.mode);
        EXPECT_EQ(row.mode.rawValue(), row.rawValue);
        EXPECT_EQ(row.mode.id(), row.rawValue);
        EXPECT_EQ(row.mode.displayLabel(), row.rawValue);
        EXPECT_EQ(EditWhileIngest::fromRawValue(row.rawValue), row.mode);
        EXPECT_EQ(row.mode.localizedLabel(bracketed), bracketed(row.labelKey));
        EXPECT_EQ(row.mode.description(bracketed), bracketed(row.descriptionKey));
        EXPECT_EQ(row.mode.normalizedForRecording(), row.recorded);
        EXPECT_EQ(row.mode.requiresStablePublicFile(), row.stable);
    }
    for (const char* text : {"none", "segmented", "GrowingMXF", "", "ClassicMasterV2"}) {
        EXPECT_EQ(EditWhileIngest::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(EditWhileIngest, EditorOffersNoClassicWhileTheWriterIsUnavailable) {
    EXPECT_FALSE(ClassicRecordingCapability::isWriterAvailable);
    EXPECT_EQ(EditWhileIngest::selectableCases(),
              (std::vector<EditWhileIngest>{EditWhileIngest::none, EditWhileIngest::segmented,
                                            EditWhileIngest::growingMXF}));
    EXPECT_EQ(distinctCount(EditWhileIngest::allCases()), 7u);
}

TEST(ClassicDurationPolicy, ConstantsAndClamp) {
    EXPECT_EQ(ClassicDurationPolicy::defaultSeconds, 3600);
    EXPECT_EQ(ClassicDurationPolicy::minimumSeconds, 60);
    EXPECT_EQ(ClassicDurationPolicy::maximumSeconds, 43'200);
    EXPECT_EQ(ClassicDurationPolicy::maximumWholeHours, 12);
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {59, 60},         {60, 60}, {3600, 3600}, {43'200, 43'200},
        {43'201, 43'200}, {-1, 60}, {0, 60},      {std::numeric_limits<std::int64_t>::max(), 43'200},
    };
    for (const auto& [input, expected] : rows) {
        EXPECT_EQ(ClassicDurationPolicy::clamped(input), expected) << input;
    }
}

TEST(ClassicDurationBoundaryAction, RawValuesAndJSON) {
    const std::pair<ClassicDurationBoundaryAction, const char*> rows[] = {
        {ClassicDurationBoundaryAction::continueCurrentFile, "continueCurrentFile"},
        {ClassicDurationBoundaryAction::createNextFile, "createNextFile"},
        {ClassicDurationBoundaryAction::wrapCurrentFileToBeginning, "wrapCurrentFileToBeginning"},
    };
    for (const auto& [action, raw] : rows) {
        EXPECT_EQ(action.rawValue(), raw);
        EXPECT_EQ(ClassicDurationBoundaryAction::fromRawValue(raw), action);
        EXPECT_EQ(toJSON(action), QMJSON(raw));
        EXPECT_EQ(fromJSON<ClassicDurationBoundaryAction>(toJSON(action)), action);
    }
    EXPECT_EQ(fromJSON<ClassicDurationBoundaryAction>(QMJSON("loop")),
              QMUnexpected(ClassicDurationBoundaryAction::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<ClassicDurationBoundaryAction>(QMJSON(0)),
              QMUnexpected(ClassicDurationBoundaryAction::DecodeError::notAText));
}

TEST(ClassicRecordingTimelineCursor, OnlyValidCursorsExist) {
    EXPECT_EQ(ClassicRecordingTimelineCursor::make(0, 0), std::nullopt);
    EXPECT_EQ(ClassicRecordingTimelineCursor::make(0, -600), std::nullopt);
    EXPECT_EQ(ClassicRecordingTimelineCursor::make(-1, 600), std::nullopt);
    const auto cursor = ClassicRecordingTimelineCursor::make(0, 1);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->currentFileTimelineTicks(), 0);
    EXPECT_EQ(cursor->timescale(), 1);
    EXPECT_EQ(ClassicRecordingTimelineCursor::make(5, 600), ClassicRecordingTimelineCursor::make(5, 600));
    EXPECT_NE(ClassicRecordingTimelineCursor::make(5, 600), ClassicRecordingTimelineCursor::make(5, 601));
    EXPECT_EQ(std::hash<ClassicRecordingTimelineCursor>{}(*ClassicRecordingTimelineCursor::make(5, 600)),
              std::hash<ClassicRecordingTimelineCursor>{}(*ClassicRecordingTimelineCursor::make(5, 600)));
}

TEST(ClassicRecordingBoundaryPolicy, ActionFromTheFlagsLoopWins) {
    struct Case {
        bool createNewFile;
        bool loop;
        ClassicDurationBoundaryAction action;
    };
    const Case cases[] = {
        {false, false, ClassicDurationBoundaryAction::continueCurrentFile},
        {true, false, ClassicDurationBoundaryAction::createNextFile},
        {false, true, ClassicDurationBoundaryAction::wrapCurrentFileToBeginning},
        {true, true, ClassicDurationBoundaryAction::wrapCurrentFileToBeginning},
    };
    for (const Case& testCase : cases) {
        const ClassicRecordingBoundaryPolicy policy(120, testCase.createNewFile, true, testCase.loop);
        EXPECT_EQ(policy.actionAtPresetDuration(), testCase.action);
        EXPECT_EQ(policy.createNewFileAtDuration(),
                  testCase.action == ClassicDurationBoundaryAction::createNextFile);
        EXPECT_EQ(policy.loop(), testCase.loop);
        EXPECT_TRUE(policy.updateMovieDurationOnStop());
    }
}

TEST(ClassicRecordingBoundaryPolicy, DurationIsClampedAndTheBoundaryIsInclusive) {
    EXPECT_EQ(ClassicRecordingBoundaryPolicy(10, false, false, false).presetDurationSeconds(), 60);
    EXPECT_EQ(ClassicRecordingBoundaryPolicy(100'000, false, false, false).presetDurationSeconds(), 43'200);
    const ClassicRecordingBoundaryPolicy policy(60, true, false, false);
    EXPECT_EQ(policy.action(*ClassicRecordingTimelineCursor::make(35'999, 600)),
              ClassicDurationBoundaryAction::continueCurrentFile);
    EXPECT_EQ(policy.action(*ClassicRecordingTimelineCursor::make(36'000, 600)),
              ClassicDurationBoundaryAction::createNextFile);
    EXPECT_EQ(
        policy.action(*ClassicRecordingTimelineCursor::make(std::numeric_limits<std::int64_t>::max(), 600)),
        ClassicDurationBoundaryAction::createNextFile);
    // The largest duration at the largest timescale still compares in 64 bits.
    const ClassicRecordingBoundaryPolicy longest(43'200, false, false, true);
    const std::int32_t timescale = std::numeric_limits<std::int32_t>::max();
    const std::int64_t boundary = 43'200LL * timescale;
    EXPECT_EQ(longest.action(*ClassicRecordingTimelineCursor::make(boundary - 1, timescale)),
              ClassicDurationBoundaryAction::continueCurrentFile);
    EXPECT_EQ(longest.action(*ClassicRecordingTimelineCursor::make(boundary, timescale)),
              ClassicDurationBoundaryAction::wrapCurrentFileToBeginning);
}

TEST(ClassicRecordingBoundaryPolicy, EqualityAndHashCoverAllFields) {
    const ClassicRecordingBoundaryPolicy base(600, true, false, false);
    EXPECT_EQ(base, ClassicRecordingBoundaryPolicy(600, true, false, false));
    EXPECT_EQ(ClassicRecordingBoundaryPolicy(30, false, false, false),
              ClassicRecordingBoundaryPolicy(60, false, false, false));
    std::unordered_set<ClassicRecordingBoundaryPolicy> all{
        base, ClassicRecordingBoundaryPolicy(601, true, false, false),
        ClassicRecordingBoundaryPolicy(600, false, false, false),
        ClassicRecordingBoundaryPolicy(600, true, true, false)};
    EXPECT_EQ(all.size(), 4u);
}

TEST(AutoSplitInterval, CasesKeysAndCapacityBoundaries) {
    const std::tuple<AutoSplitInterval, const char*, const char*> rows[] = {
        {AutoSplitInterval::off, "off", "dest.autosplit.off"},
        {AutoSplitInterval::min15, "15min", "dest.autosplit.min15"},
        {AutoSplitInterval::min30, "30min", "dest.autosplit.min30"},
        {AutoSplitInterval::hr1, "1hr", "dest.autosplit.hr1"},
        {AutoSplitInterval::hr2, "2hr", "dest.autosplit.hr2"},
        {AutoSplitInterval::hr4, "4hr", "dest.autosplit.hr4"},
        {AutoSplitInterval::custom, "custom", "dest.autosplit.custom"},
        {AutoSplitInterval::size2gb, "2GB", "dest.autosplit.size2gb"},
        {AutoSplitInterval::size4gb, "4GB", "dest.autosplit.size4gb"},
    };
    ASSERT_EQ(AutoSplitInterval::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& [interval, raw, key] = rows[index];
        EXPECT_EQ(AutoSplitInterval::allCases()[index], interval);
        EXPECT_EQ(interval.rawValue(), raw);
        EXPECT_EQ(interval.id(), raw);
        EXPECT_EQ(AutoSplitInterval::fromRawValue(raw), interval);
        EXPECT_EQ(interval.displayLabel(bracketed), bracketed(key));
        EXPECT_EQ(interval.usesEstimatedCapacityBoundary(),
                  interval == AutoSplitInterval::size2gb || interval == AutoSplitInterval::size4gb);
    }
    for (const char* text : {"2gb", "min15", "1 hr", "Off", ""}) {
        EXPECT_EQ(AutoSplitInterval::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(AutoSplitCustomDurationPolicy, ConstantsClampAndSeconds) {
    EXPECT_EQ(AutoSplitCustomDurationPolicy::defaultMinutes, 60);
    EXPECT_EQ(AutoSplitCustomDurationPolicy::minimumMinutes, 1);
    EXPECT_EQ(AutoSplitCustomDurationPolicy::maximumMinutes, 720);
    EXPECT_EQ(AutoSplitCustomDurationPolicy::validMinutes, (ClosedRange<std::int64_t>{1, 720}));
    const std::tuple<std::int64_t, std::int64_t, double> rows[] = {
        {0, 1, 60.0},
        {1, 1, 60.0},
        {90, 90, 5400.0},
        {720, 720, 43'200},
        {1000, 720, 43'200.0},
        {-50, 1, 60.0},
        {std::numeric_limits<std::int64_t>::max(), 720, 43'200.0},
    };
    for (const auto& [minutes, clamped, seconds] : rows) {
        EXPECT_EQ(AutoSplitCustomDurationPolicy::clamped(minutes), clamped) << minutes;
        EXPECT_DOUBLE_EQ(AutoSplitCustomDurationPolicy::boundarySeconds(minutes), seconds) << minutes;
    }
}

TEST(GrowingFileAutomationPolicy, NormalisedAutomationAndConflicts) {
    struct Case {
        EditWhileIngest mode;
        AutoSplitInterval autoSplit;
        bool loop;
        Automation normalized;
        std::optional<GrowingAutomationConflict> conflict;
    };
    const Case cases[] = {
        {EditWhileIngest::growingMXF,
         AutoSplitInterval::hr1,
         true,
         {AutoSplitInterval::off, false},
         GrowingAutomationConflict::autoSplit},
        {EditWhileIngest::none, AutoSplitInterval::hr1, true, {AutoSplitInterval::hr1, true}, std::nullopt},
        {EditWhileIngest::segmented,
         AutoSplitInterval::off,
         true,
         {AutoSplitInterval::off, false},
         GrowingAutomationConflict::loopRecording},
        {EditWhileIngest::segmented,
         AutoSplitInterval::min15,
         true,
         {AutoSplitInterval::off, false},
         GrowingAutomationConflict::autoSplit},
        {EditWhileIngest::segmented,
         AutoSplitInterval::off,
         false,
         {AutoSplitInterval::off, false},
         std::nullopt},
        {EditWhileIngest::legacySegmented,
         AutoSplitInterval::size4gb,
         true,
         {AutoSplitInterval::size4gb, true},
         std::nullopt},
        {EditWhileIngest::classic,
         AutoSplitInterval::custom,
         false,
         {AutoSplitInterval::custom, false},
         std::nullopt},
        {EditWhileIngest::growingProxy,
         AutoSplitInterval::off,
         true,
         {AutoSplitInterval::off, true},
         std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.mode.rawValue()) + " " +
                     std::string(testCase.autoSplit.rawValue()));
        EXPECT_EQ(GrowingFileAutomationPolicy::normalizedAutomation(testCase.mode, testCase.autoSplit,
                                                                    testCase.loop),
                  testCase.normalized);
        EXPECT_EQ(GrowingFileAutomationPolicy::growingAutomationConflict(testCase.mode, testCase.autoSplit,
                                                                         testCase.loop),
                  testCase.conflict);
    }
}

TEST(GrowingFileAutomationPolicy, ConflictKeys) {
    EXPECT_EQ(GrowingAutomationConflict::allCases().size(), 2u);
    EXPECT_EQ(GrowingAutomationConflict(GrowingAutomationConflict::autoSplit).localizationKey(),
              "dest.ewi.block.autosplit");
    EXPECT_EQ(GrowingAutomationConflict(GrowingAutomationConflict::loopRecording).localizationKey(),
              "dest.ewi.block.loop");
    EXPECT_EQ(GrowingPostProcessConflict::allCases().size(), 2u);
    EXPECT_EQ(GrowingPostProcessConflict(GrowingPostProcessConflict::moveFolder).localizationKey(),
              "dest.ewi.block.move");
    EXPECT_EQ(GrowingPostProcessConflict(GrowingPostProcessConflict::postProcessScript).localizationKey(),
              "dest.ewi.block.postprocess");
    EXPECT_EQ(distinctCount(GrowingPostProcessConflict::allCases()), 2u);
}

TEST(GrowingFileAutomationPolicy, MoveFolderEngagement) {
    const std::tuple<const char*, const char*, bool> rows[] = {
        {"", "/home/op", false}, {"/Volumes/Edit", "/home/op", true},
        {"~", "/home/op", true}, {"~", "", false},
        {"~/Edit", "", true},    {"~other", "", true},
        {" ", "/home/op", true},
    };
    for (const auto& [path, home, engaged] : rows) {
        EXPECT_EQ(GrowingFileAutomationPolicy::isGrowingMoveFolderEngaged(path, home), engaged)
            << "'" << path << "' home '" << home << "'";
    }
    EXPECT_FALSE(GrowingFileAutomationPolicy::isGrowingMoveFolderEngaged(""));
    EXPECT_TRUE(GrowingFileAutomationPolicy::isGrowingMoveFolderEngaged("/srv/media"));
    EXPECT_TRUE(GrowingFileAutomationPolicy::isGrowingMoveFolderEngaged("~/Movies"));
}

TEST(GrowingFileAutomationPolicy, PostProcessConflicts) {
    struct Case {
        EditWhileIngest mode;
        bool enabled;
        const char* folder;
        std::optional<GrowingPostProcessConflict> expected;
    };
    const Case cases[] = {
        {EditWhileIngest::growingMXF, true, "", GrowingPostProcessConflict::postProcessScript},
        {EditWhileIngest::growingMXF, true, "/srv/out", GrowingPostProcessConflict::moveFolder},
        {EditWhileIngest::segmented, false, "/srv/out", GrowingPostProcessConflict::moveFolder},
        {EditWhileIngest::segmented, false, "", std::nullopt},
        {EditWhileIngest::none, true, "/srv/out", std::nullopt},
        {EditWhileIngest::classic, true, "/srv/out", std::nullopt},
        {EditWhileIngest::legacySegmented, true, "", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(GrowingFileAutomationPolicy::growingPostProcessConflict(testCase.mode, testCase.enabled,
                                                                          testCase.folder),
                  testCase.expected)
            << testCase.mode.rawValue() << " " << testCase.folder;
    }
}

TEST(GrowingFileAutomationPolicy, EngagingAPostProcessSetting) {
    for (EditWhileIngest mode : EditWhileIngest::allCases()) {
        for (GrowingPostProcessConflict setting : GrowingPostProcessConflict::allCases()) {
            SCOPED_TRACE(std::string(mode.rawValue()) + " " + std::string(setting.localizationKey()));
            EXPECT_EQ(GrowingFileAutomationPolicy::growingPostProcessConflict(mode, setting, false),
                      std::nullopt);
            const auto engaged = GrowingFileAutomationPolicy::growingPostProcessConflict(mode, setting, true);
            if (mode.requiresStablePublicFile()) {
                EXPECT_EQ(engaged, setting);
            } else {
                EXPECT_EQ(engaged, std::nullopt);
            }
        }
    }
}

TEST(GrowingFileAutomationPolicy, NoDestinationHasClassicTransportOrBoundary) {
    for (EditWhileIngest mode : EditWhileIngest::allCases()) {
        EXPECT_FALSE(GrowingFileAutomationPolicy::classicPauseTransportAvailable(mode)) << mode.rawValue();
        EXPECT_EQ(GrowingFileAutomationPolicy::activeClassicBoundaryPolicy(mode, 3600, true, true, false),
                  std::nullopt)
            << mode.rawValue();
    }
}
