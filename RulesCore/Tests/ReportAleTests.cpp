#include "Fixtures/Reports/ReportTextTable.h"

#include <RulesCore/qm_core_report.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using report_test::expectRefused;
using report_test::runRoad;
using report_test::TextTable;

TEST(ReportAleExclusion, FollowsTheStartReceiptAndEndRule) {
    struct Case {
        bool receipt;
        std::int64_t num;
        std::int64_t den;
        bool start;
        bool end;
        std::int32_t code;
    };
    const Case cases[] = {
        {true, 1001, 24000, true, true, QM_CORE_REPORT_ALE_WRITTEN},
        {true, 1001, 0, true, true, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {true, 0, 24000, true, true, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {true, -1001, 24000, true, true, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {false, 1001, 24000, true, true, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {true, 1001, 24000, false, true, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {true, 1001, 24000, false, false, QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT},
        {true, 1001, 24000, true, false, QM_CORE_REPORT_ALE_NO_END},
        {true, 1, 1, true, true, QM_CORE_REPORT_ALE_WRITTEN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_ale_exclusion(c.receipt, c.num, c.den, c.start, c.end), c.code)
            << c.receipt << " " << c.num << "/" << c.den << " start " << c.start << " end " << c.end;
    }
}

TEST(ReportAleExportsCdl, NeedsAnEnabledUnbakedOneToOneCdlOfFiniteTriples) {
    const double three[] = {1.0, 0.9, 1.1};
    const double two[] = {1.0, 0.9};
    const double withNan[] = {1.0, NAN, 1.1};
    const double withInf[] = {1.0, 0.0, INFINITY};
    struct Case {
        const char* what;
        bool enabled;
        bool baked;
        const double* slope;
        std::size_t slopeCount;
        const double* offset;
        const double* power;
        std::size_t powerCount;
        double amount;
        double saturation;
        bool expected;
    };
    const Case cases[] = {
        {"one to one", true, false, three, 3, three, three, 3, 1.0, 1.0, true},
        {"amount within 0.0001", true, false, three, 3, three, three, 3, 1.00005, 1.0, true},
        {"amount 1.0002", true, false, three, 3, three, three, 3, 1.0002, 1.0, false},
        {"amount NaN", true, false, three, 3, three, three, 3, NAN, 1.0, false},
        {"disabled", false, false, three, 3, three, three, 3, 1.0, 1.0, false},
        {"baked", true, true, three, 3, three, three, 3, 1.0, 1.0, false},
        {"slope of two", true, false, two, 2, three, three, 3, 1.0, 1.0, false},
        {"power of four", true, false, three, 3, three, three, 4, 1.0, 1.0, false},
        {"null slope", true, false, nullptr, 3, three, three, 3, 1.0, 1.0, false},
        {"null offset", true, false, three, 3, nullptr, three, 3, 1.0, 1.0, false},
        {"NaN component", true, false, three, 3, withNan, three, 3, 1.0, 1.0, false},
        {"infinite component", true, false, three, 3, three, withInf, 3, 1.0, 1.0, false},
        {"infinite saturation", true, false, three, 3, three, three, 3, 1.0, INFINITY, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_ale_exports_cdl(c.enabled, c.baked, c.slope, c.slopeCount, c.offset, 3,
                                                 c.power, c.powerCount, c.amount, c.saturation) != 0,
                  c.expected)
            << c.what;
    }
}

// A take for the plan: written unless the fields say otherwise.
QMCoreReportALEClip planTake(double fps, std::uint32_t key) {
    QMCoreReportALEClip clip{};
    clip.fps = fps;
    clip.fps_key = key;
    clip.receipt_present = 1;
    clip.frame_num = 1001;
    clip.frame_den = 24000;
    clip.start_present = 1;
    clip.end_present = 1;
    return clip;
}

struct PlanOutput {
    QMCoreReportALEPlanResult result;
    std::vector<QMCoreReportALEGroup> groups;
    std::vector<std::int32_t> groupOfTake;
    std::vector<std::int32_t> exclusion;
};

PlanOutput plan(TextTable& table, const std::vector<QMCoreReportALEClip>& clips) {
    PlanOutput output;
    output.groups.assign(clips.size(), QMCoreReportALEGroup{-1.0, 999, 999, 999});
    output.groupOfTake.assign(clips.size(), 77);
    output.exclusion.assign(clips.size(), 77);
    output.result =
        qm_core_report_ale_plan(table.texts(), table.count(), clips.data(), clips.size(),
                                output.groups.data(), output.groupOfTake.data(), output.exclusion.data());
    return output;
}

TEST(ReportAlePlan, GroupsByKeyBytesAndOrdersGroupsByRate) {
    TextTable table;
    const std::uint32_t k25 = table.add("25");
    const std::uint32_t k23 = table.add("23.976");
    const std::uint32_t k50 = table.add("50");
    const std::uint32_t k23Again = table.add("23.976"); // another entry with the same bytes
    const std::vector<QMCoreReportALEClip> clips = {
        planTake(25.0, k25),        planTake(23.976, k23), planTake(50.0, k50),
        planTake(23.976, k23Again), planTake(25.0, k25),
    };
    const PlanOutput output = plan(table, clips);
    ASSERT_EQ(output.result.status, 0u);
    ASSERT_EQ(output.result.group_count, 3u);
    EXPECT_EQ(output.result.any_episode, 0u);

    struct Group {
        double fps;
        std::uint32_t key;
        std::uint32_t takes;
        std::uint32_t originalIndex;
    };
    const Group expected[] = {{23.976, k23, 2, 1}, {25.0, k25, 2, 0}, {50.0, k50, 1, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(output.groups[i].fps, expected[i].fps) << i;
        EXPECT_EQ(output.groups[i].fps_key, expected[i].key) << i;
        EXPECT_EQ(output.groups[i].take_count, expected[i].takes) << i;
        EXPECT_EQ(output.groups[i].original_index, expected[i].originalIndex) << i;
    }
    EXPECT_EQ(output.groupOfTake, (std::vector<std::int32_t>{0, 1, 2, 1, 0}));
    EXPECT_EQ(output.exclusion, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
}

TEST(ReportAlePlan, EqualRatesKeepTheirOrderOfFirstAppearance) {
    TextTable table;
    const std::uint32_t a = table.add("30");
    const std::uint32_t b = table.add("30 DF");
    const std::uint32_t c = table.add("24");
    const PlanOutput output = plan(table, {planTake(30.0, a), planTake(30.0, b), planTake(24.0, c)});
    ASSERT_EQ(output.result.group_count, 3u);
    EXPECT_EQ(output.groups[0].original_index, 2u);
    EXPECT_EQ(output.groups[1].original_index, 0u);
    EXPECT_EQ(output.groups[2].original_index, 1u);
}

TEST(ReportAlePlan, LeavesOutTakesWithoutTimecodeAndNeverGroupsTestClips) {
    TextTable table;
    const std::uint32_t key = table.add("25");
    const std::uint32_t empty = table.add("");
    const std::uint32_t emptyAgain = table.add("");

    QMCoreReportALEClip noDen = planTake(25.0, key);
    noDen.frame_den = 0;
    QMCoreReportALEClip noNum = planTake(25.0, key);
    noNum.frame_num = 0;
    QMCoreReportALEClip noEnd = planTake(25.0, key);
    noEnd.end_present = 0;
    noEnd.episode_present = 1; // a left-out take still asks for the Episode column
    QMCoreReportALEClip testClip = planTake(25.0, key);
    testClip.is_test = 1;
    testClip.start_present = 0;
    QMCoreReportALEClip emptyKeyA = planTake(12.0, empty);
    QMCoreReportALEClip emptyKeyB = planTake(12.0, emptyAgain);

    const PlanOutput output =
        plan(table, {noDen, noNum, noEnd, testClip, emptyKeyA, emptyKeyB, planTake(25.0, key)});
    ASSERT_EQ(output.result.status, 0u);
    EXPECT_EQ(output.result.any_episode, 1u);
    EXPECT_EQ(output.exclusion, (std::vector<std::int32_t>{1, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(output.groupOfTake, (std::vector<std::int32_t>{-1, -1, -1, -1, 0, 0, 1}));
    ASSERT_EQ(output.result.group_count, 2u);
    EXPECT_EQ(output.groups[0].take_count, 2u) << "two empty keys are one group";
    EXPECT_EQ(output.groups[1].take_count, 1u);
}

TEST(ReportAlePlan, ATestClipWithAnEpisodeDoesNotAskForTheColumn) {
    TextTable table;
    QMCoreReportALEClip testClip = planTake(25.0, table.add("25"));
    testClip.is_test = 1;
    testClip.episode_present = 1;
    const PlanOutput output = plan(table, {testClip});
    EXPECT_EQ(output.result.status, 0u);
    EXPECT_EQ(output.result.group_count, 0u);
    EXPECT_EQ(output.result.any_episode, 0u);
}

TEST(ReportAlePlan, RefusesBadArguments) {
    TextTable table;
    const std::uint32_t key = table.add("25");
    std::vector<QMCoreReportALEClip> clips = {planTake(25.0, key)};
    QMCoreReportALEGroup groups[1];
    std::int32_t groupOfTake[1];
    std::int32_t exclusion[1];
    auto expectPlanRefused = [](const QMCoreReportALEPlanResult& result, const char* what) {
        EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_REFUSED) << what;
        EXPECT_EQ(result.group_count, 0u) << what;
        EXPECT_EQ(result.any_episode, 0u) << what;
    };
    clips[0].episode_present = 1;
    clips[0].fps_key = 1;
    expectPlanRefused(
        qm_core_report_ale_plan(table.texts(), 1, clips.data(), 1, groups, groupOfTake, exclusion),
        "key out of range");
    clips[0].fps_key = key;
    expectPlanRefused(qm_core_report_ale_plan(nullptr, 1, clips.data(), 1, groups, groupOfTake, exclusion),
                      "null texts");
    expectPlanRefused(qm_core_report_ale_plan(table.texts(), 1, nullptr, 1, groups, groupOfTake, exclusion),
                      "null clips");
    expectPlanRefused(
        qm_core_report_ale_plan(table.texts(), 1, clips.data(), 1, nullptr, groupOfTake, exclusion),
        "null groups");
    expectPlanRefused(qm_core_report_ale_plan(table.texts(), 1, clips.data(), 1, groups, nullptr, exclusion),
                      "null group of take");
    expectPlanRefused(
        qm_core_report_ale_plan(table.texts(), 1, clips.data(), 1, groups, groupOfTake, nullptr),
        "null exclusion");
    expectPlanRefused(qm_core_report_ale_plan(table.texts(), std::size_t{1} << 32, clips.data(), 1, groups,
                                              groupOfTake, exclusion),
                      "text count of 2^32");
    const QMCoreReportText negative[] = {{reinterpret_cast<const std::uint8_t*>("25"), -1}};
    expectPlanRefused(qm_core_report_ale_plan(negative, 1, clips.data(), 1, groups, groupOfTake, exclusion),
                      "negative text length");
    const QMCoreReportText missingBytes[] = {{nullptr, 2}};
    expectPlanRefused(
        qm_core_report_ale_plan(missingBytes, 1, clips.data(), 1, groups, groupOfTake, exclusion),
        "null bytes with a length");

    const QMCoreReportALEPlanResult empty =
        qm_core_report_ale_plan(nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.status, 0u) << "no takes at all is a valid, empty plan";
    EXPECT_EQ(empty.group_count, 0u);
}

const std::string kHeading =
    "Heading\n"
    "FIELD_DELIM\tTABS\n"
    "VIDEO_FORMAT\tCUSTOM\n"
    "FPS\t23.976\n"
    "\n"
    "Column\n"
    "Name\tStart\tEnd\tTape\tSource File\tScene\tShot\tTake\tCamera\tCodec\tASC_SOP\tASC_SAT\t"
    "Comments\tEpisode\n"
    "\n"
    "Data";

// Takes of the document, with their 14 slot texts.
struct AleFixture {
    TextTable table;
    std::vector<QMCoreReportALEClip> clips;
    std::vector<std::uint32_t> slots;
    std::vector<std::int32_t> groups;

    void addTake(QMCoreReportALEClip clip, std::int32_t group, const std::array<std::string, 14>& texts) {
        clips.push_back(clip);
        groups.push_back(group);
        for (const std::string& text : texts) {
            slots.push_back(table.add(text));
        }
    }

    QMCoreReportWriteResult call(std::int32_t selected, bool withEpisode, const std::string& heading,
                                 std::uint8_t* out, std::size_t capacity) {
        return qm_core_report_ale_document(table.texts(), table.count(), clips.data(), clips.size(),
                                           slots.data(), slots.size(), groups.data(), selected, withEpisode,
                                           reinterpret_cast<const std::uint8_t*>(heading.data()),
                                           heading.size(), out, capacity);
    }

    std::string document(std::int32_t selected, bool withEpisode, const std::string& heading = kHeading) {
        return runRoad([&](std::uint8_t* out, std::size_t capacity) {
            return call(selected, withEpisode, heading, out, capacity);
        });
    }
};

AleFixture dayOfTakes() {
    AleFixture fixture;
    QMCoreReportALEClip exported{};
    exported.rehearsal = 1;
    exported.circled = 1;
    exported.rating = 1;
    exported.cdl_enabled = 1;
    exported.exports_cdl = 1;
    fixture.addTake(exported, 0,
                    {"A001_C001", "01:00:00:00", "01:00:10:00", "A001", "A001_C001.mov", "12", "3", "1", "A",
                     "ProRes 422 HQ", "(1 1 1)(0 0 0)(1 1 1)", "1.000", "", "E01"});

    QMCoreReportALEClip messy{};
    messy.rating = -3;
    messy.cdl_enabled = 1;
    messy.composite_baked = 1;
    fixture.addTake(messy, 0,
                    {"Sc\xC3\xA8ne\t2\nb", "01:00:20:00", "01:00:30:00", "A001", "line\r\nbreak.mov", "x\ry",
                     "", "\r", "B", "H.264", "(not) (exported)", "0.5", "Rec709\tv2",
                     "\xE7\xAC\xAC"
                     "2\t\xE8\xA9\xB1"});

    QMCoreReportALEClip otherGroup{};
    fixture.addTake(otherGroup, 1, {"B001_C001", "", "", "", "", "", "", "", "", "", "", "", "", ""});

    QMCoreReportALEClip baked{};
    baked.cdl_enabled = 1;
    baked.cdl_baked = 1;
    fixture.addTake(baked, 0, {"", "", "", "", "", "", "", "", "", "", "", "", "", ""});

    QMCoreReportALEClip leftOut{};
    leftOut.rehearsal = 1;
    fixture.addTake(leftOut, -1, {"left out", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    return fixture;
}

TEST(ReportAleDocument, WritesTheSelectedGroupWithSanitisedCellsAndComments) {
    AleFixture fixture = dayOfTakes();
    const std::string expected =
        kHeading + "\n" +
        "A001_C001\t01:00:00:00\t01:00:10:00\tA001\tA001_C001.mov\t12\t3\t1\tA\tProRes 422 HQ\t"
        "(1 1 1)(0 0 0)(1 1 1)\t1.000\tREH CIRCLE GOOD\tE01\n"
        "Sc\xC3\xA8ne 2 b\t01:00:20:00\t01:00:30:00\tA001\tline break.mov\tx y\t\t \tB\tH.264\t\t\t"
        "BAD LUT=Rec709 v2 CDL_NOT_1:1 COMPOSITE_BAKED\t\xE7\xAC\xAC"
        "2 \xE8\xA9\xB1\n"
        "\t\t\t\t\t\t\t\t\t\t\t\tCDL_BAKED_IN_FILE\t\n";
    EXPECT_EQ(fixture.document(0, true), expected);
}

TEST(ReportAleDocument, LeavesOutTheEpisodeCellWithoutTheColumn) {
    AleFixture fixture = dayOfTakes();
    const std::string expected = "H\n"
                                 "B001_C001\t\t\t\t\t\t\t\t\t\t\t\t\n";
    EXPECT_EQ(fixture.document(1, false, "H"), expected);
    EXPECT_EQ(fixture.document(-1, false, "H"), "H\nleft out\t\t\t\t\t\t\t\t\t\t\t\tREH\n")
        << "the document selects by the number it is given, also -1";
}

TEST(ReportAleDocument, AGroupWithoutTakesIsTheHeadingAndTwoLineFeeds) {
    AleFixture fixture = dayOfTakes();
    EXPECT_EQ(fixture.document(7, true), kHeading + "\n\n");
    AleFixture none;
    EXPECT_EQ(none.document(0, false, ""), "\n\n") << "no takes, empty heading";
}

TEST(ReportAleDocument, KeepsHeadingBytesAsGiven) {
    AleFixture fixture;
    fixture.addTake(QMCoreReportALEClip{}, 0, {"n", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    const std::string heading = "Heading\r\n\tFPS\t25";
    EXPECT_EQ(fixture.document(0, false, heading), heading + "\nn\t\t\t\t\t\t\t\t\t\t\t\t\n");
}

TEST(ReportAleDocument, RefusesBadArguments) {
    AleFixture fixture = dayOfTakes();
    const std::uint8_t* heading = reinterpret_cast<const std::uint8_t*>(kHeading.data());
    std::uint8_t buffer[16];
    const std::size_t takes = fixture.clips.size();
    const std::size_t texts = fixture.table.count();
    auto call = [&](const QMCoreReportText* t, std::size_t textCount, const QMCoreReportALEClip* clips,
                    std::size_t clipCount, const std::uint32_t* slots, std::size_t slotCount,
                    const std::int32_t* groups, const std::uint8_t* head, std::size_t headLength,
                    std::uint8_t* out, std::size_t capacity) {
        return qm_core_report_ale_document(t, textCount, clips, clipCount, slots, slotCount, groups, 0, 1,
                                           head, headLength, out, capacity);
    };
    QMCoreReportText* t = fixture.table.texts();
    const auto* clips = fixture.clips.data();
    const auto* slots = fixture.slots.data();
    const auto* groups = fixture.groups.data();
    const std::size_t slotCount = fixture.slots.size();

    expectRefused(
        call(t, texts, clips, takes, slots, slotCount - 1, groups, heading, kHeading.size(), nullptr, 0));
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount + 14, groups, heading, kHeading.size(), nullptr, 0));
    expectRefused(
        call(nullptr, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0));
    expectRefused(
        call(t, texts, nullptr, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0));
    expectRefused(
        call(t, texts, clips, takes, nullptr, slotCount, groups, heading, kHeading.size(), nullptr, 0));
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount, nullptr, heading, kHeading.size(), nullptr, 0));
    expectRefused(call(t, texts, clips, takes, slots, slotCount, groups, nullptr, 3, nullptr, 0));
    expectRefused(call(t, texts, clips, takes, slots, slotCount, groups, heading, SIZE_MAX, nullptr, 0));
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 16));
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), buffer, SIZE_MAX));
    expectRefused(call(t, std::size_t{1} << 32, clips, takes, slots, slotCount, groups, heading,
                       kHeading.size(), nullptr, 0));
    expectRefused(
        call(t, texts - 1, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0),
        "the last slot index is no longer below the text count");

    const std::int64_t savedLength = t[0].length;
    t[0].length = -1;
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0));
    t[0].length = savedLength;
    const std::uint8_t* savedBytes = t[0].bytes;
    t[0].bytes = nullptr;
    expectRefused(
        call(t, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0));
    t[0].bytes = savedBytes;

    const QMCoreReportWriteResult sound =
        call(t, texts, clips, takes, slots, slotCount, groups, heading, kHeading.size(), nullptr, 0);
    EXPECT_EQ(sound.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL) << "the table is sound again";
}

} // namespace
