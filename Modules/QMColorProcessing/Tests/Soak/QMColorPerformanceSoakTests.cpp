// The recording performance soak: clamping, the test frame, the report's keys and counts, the
// stages recorded with and without effects, the burn-in texts, and the one failure report. No
// assertion here depends on how fast anything runs.

#include "LUT/Baker/QMLUTBakerTestSupport.h"
#include "Soak/QMColorPerformanceSoakRun.h"

#include <QMColorProcessing/Soak/QMColorPerformanceSoak.h>
#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using Dictionary = QMPropertyListValue::Dictionary;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

const Dictionary& asDictionary(const QMPropertyListValue& value) {
    const Dictionary* dictionary = value.dictionaryValue();
    EXPECT_NE(dictionary, nullptr);
    static const Dictionary empty;
    return dictionary != nullptr ? *dictionary : empty;
}

const QMPropertyListValue& entry(const Dictionary& dictionary, const std::string& key) {
    const auto found = dictionary.find(key);
    EXPECT_NE(found, dictionary.end()) << "missing key " << key;
    static const QMPropertyListValue absent(std::string("<absent>"));
    return found != dictionary.end() ? found->second : absent;
}

std::optional<std::int64_t> integerAt(const Dictionary& dictionary, const std::string& key) {
    return entry(dictionary, key).integerValue();
}

std::optional<double> realAt(const Dictionary& dictionary, const std::string& key) {
    return entry(dictionary, key).doubleValue();
}

std::set<std::string> keysOf(const Dictionary& dictionary) {
    std::set<std::string> keys;
    for (const auto& [key, value] : dictionary) {
        keys.insert(key);
    }
    return keys;
}

const std::set<std::string> kReportKeys = {
    "ok",          "sourceCount",    "framesPerSource", "width",         "height",       "effectsEnabled",
    "totalFrames", "elapsedSeconds", "processedFPS",    "droppedFrames", "thermalState", "stages",
};
const std::set<std::string> kStatisticKeys = {"count", "meanUS", "p95US", "p99US", "maxUS"};

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Checks the statistics of one stage: its keys, its count and that the figures are ordered sanely.
void expectStage(const Dictionary& stages, const std::string& name, std::int64_t count) {
    SCOPED_TRACE(name);
    const Dictionary& stage = asDictionary(entry(stages, name));
    EXPECT_EQ(keysOf(stage), kStatisticKeys);
    EXPECT_EQ(integerAt(stage, "count"), count);
    const double mean = realAt(stage, "meanUS").value_or(-1);
    const double p95 = realAt(stage, "p95US").value_or(-1);
    const double p99 = realAt(stage, "p99US").value_or(-1);
    const double maximum = realAt(stage, "maxUS").value_or(-1);
    EXPECT_GE(mean, 0);
    EXPECT_GE(p95, 0);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, maximum);
    EXPECT_LE(mean, maximum);
}

// The figures every successful report carries, whatever the run did.
void expectSuccessfulReport(const Dictionary& report, const QMColorPerformanceSoakArguments& used) {
    EXPECT_EQ(keysOf(report), kReportKeys);
    EXPECT_EQ(entry(report, "ok").boolValue(), true);
    EXPECT_EQ(integerAt(report, "sourceCount"), used.sourceCount);
    EXPECT_EQ(integerAt(report, "framesPerSource"), used.framesPerSource);
    EXPECT_EQ(integerAt(report, "width"), used.width);
    EXPECT_EQ(integerAt(report, "height"), used.height);
    EXPECT_EQ(entry(report, "effectsEnabled").boolValue(), used.effectsEnabled);
    EXPECT_EQ(integerAt(report, "totalFrames"), used.sourceCount * used.framesPerSource);
    EXPECT_EQ(integerAt(report, "droppedFrames"), 0);

    const auto thermalState = integerAt(report, "thermalState");
    ASSERT_TRUE(thermalState.has_value());
    EXPECT_GE(*thermalState, 0);
    EXPECT_LE(*thermalState, 3);

    const auto elapsed = realAt(report, "elapsedSeconds");
    const auto rate = realAt(report, "processedFPS");
    ASSERT_TRUE(elapsed.has_value());
    ASSERT_TRUE(rate.has_value());
    EXPECT_GE(*elapsed, 0);
    if (*elapsed > 0) {
        EXPECT_DOUBLE_EQ(*rate, static_cast<double>(used.sourceCount * used.framesPerSource) / *elapsed);
    } else {
        EXPECT_EQ(*rate, 0);
    }
}

// A run with effects that collects what each frame was burnt with.
struct ObservedRun {
    QMPropertyListValue report{false};
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<bool> lutApplied;
    std::vector<bool> burnInDrawn;
};

ObservedRun runObserved(const QMColorPerformanceSoakArguments& arguments) {
    ObservedRun run;
    run.report = QMColorPerformanceSoakRun(arguments, [&](const QMColorPerformanceSoakFrameEvent& event) {
        run.texts.emplace_back(std::string(event.sourceName), std::string(event.timecode));
        run.lutApplied.push_back(event.lutApplied);
        run.burnInDrawn.push_back(event.burnInDrawn);
    });
    return run;
}

} // namespace

struct ClampCase {
    const char* name;
    QMColorPerformanceSoakArguments given;
    QMColorPerformanceSoakArguments used;
};

// Printed by name: the raw bytes of the record include padding and would vary from run to run.
void PrintTo(const ClampCase& clampCase, std::ostream* stream) {
    *stream << clampCase.name;
}

class QMColorPerformanceSoakClampTests : public ::testing::TestWithParam<ClampCase> {};

TEST_P(QMColorPerformanceSoakClampTests, RaisesCountsAndSizesToTheirMinimum) {
    EXPECT_EQ(QMColorPerformanceSoakClamp(GetParam().given), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, QMColorPerformanceSoakClampTests,
    ::testing::Values(ClampCase{"AllBelow", {0, 0, 10, 10, false}, {1, 1, 64, 64, false}},
                      ClampCase{"Negative", {-5, -1, -64, 0, true}, {1, 1, 64, 64, true}},
                      ClampCase{"WidthJustBelow", {1, 1, 63, 64, false}, {1, 1, 64, 64, false}},
                      ClampCase{"HeightJustBelow", {1, 1, 64, 63, false}, {1, 1, 64, 64, false}},
                      ClampCase{"AlreadyInRange", {3, 120, 1920, 1080, true}, {3, 120, 1920, 1080, true}},
                      ClampCase{"Extremes",
                                {std::numeric_limits<std::int64_t>::min(), kInt64Max, 65, 4096, false},
                                {1, kInt64Max, 65, 4096, false}}),
    [](const ::testing::TestParamInfo<ClampCase>& param) { return std::string(param.param.name); });

TEST(QMColorPerformanceSoakTests, TotalFramesIsTheProductAndSaturatesWhenItCannotBeHeld) {
    EXPECT_EQ(QMColorPerformanceSoakTotalFrames({1, 1, 64, 64, false}), 1);
    EXPECT_EQ(QMColorPerformanceSoakTotalFrames({3, 120, 64, 64, false}), 360);
    EXPECT_EQ(QMColorPerformanceSoakTotalFrames({kInt64Max, 1, 64, 64, false}), kInt64Max);
    EXPECT_EQ(QMColorPerformanceSoakTotalFrames({kInt64Max, 2, 64, 64, false}), kInt64Max);
    EXPECT_EQ(
        QMColorPerformanceSoakTotalFrames({std::int64_t{1} << 32, std::int64_t{1} << 32, 64, 64, false}),
        kInt64Max);
}

TEST(QMColorPerformanceSoakTests, TimecodeCountsFramesAndSecondsAndWrapsEachMinute) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "01:00:00:00"},    {1, "01:00:00:01"},    {59, "01:00:00:59"},
        {60, "01:00:01:00"},   {119, "01:00:01:59"},  {3599, "01:00:59:59"},
        {3600, "01:00:00:00"}, {3661, "01:00:01:01"}, {kInt64Max, "01:00:30:07"},
    };
    for (const auto& [frameIndex, expected] : cases) {
        EXPECT_EQ(QMColorPerformanceSoakTimecode(frameIndex), expected) << frameIndex;
    }
}

TEST(QMColorPerformanceSoakTests, SourceNamesAreNumberedFromOne) {
    EXPECT_EQ(QMColorPerformanceSoakSourceName(1), "Source 1");
    EXPECT_EQ(QMColorPerformanceSoakSourceName(3), "Source 3");
    EXPECT_EQ(QMColorPerformanceSoakSourceName(1024), "Source 1024");
}

TEST(QMColorPerformanceSoakTests, TestFrameCarriesTheGradientPattern) {
    // Wider and taller than 256 / 3 and 256 / 5 so that every channel wraps.
    constexpr std::int64_t width = 300;
    constexpr std::int64_t height = 70;
    const QMPixelBufferRef frame = QMColorPerformanceSoakMakeTestFrame(width, height);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), width);
    EXPECT_EQ(frame->height(), height);
    EXPECT_EQ(frame->pixelFormat(), kQMPixelFormatBGRA);
    ASSERT_GE(frame->bytesPerRow(), static_cast<std::size_t>(width) * 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame->bytes().data());
    for (std::int64_t row = 0; row < height; ++row) {
        for (std::int64_t column = 0; column < width; ++column) {
            const std::uint8_t* pixel = bytes + static_cast<std::size_t>(row) * frame->bytesPerRow() +
                                        static_cast<std::size_t>(column) * 4;
            ASSERT_EQ(pixel[0], (row + column) % 256) << row << "," << column;
            ASSERT_EQ(pixel[1], (3 * column) % 256) << row << "," << column;
            ASSERT_EQ(pixel[2], (5 * row) % 256) << row << "," << column;
            ASSERT_EQ(pixel[3], 255) << row << "," << column;
        }
    }
    EXPECT_EQ(bytes[60 * frame->bytesPerRow() + 290 * 4 + 0], 94);  // (60 + 290) mod 256
    EXPECT_EQ(bytes[60 * frame->bytesPerRow() + 290 * 4 + 1], 102); // 870 mod 256
    EXPECT_EQ(bytes[60 * frame->bytesPerRow() + 290 * 4 + 2], 44);  // 300 mod 256
}

TEST(QMColorPerformanceSoakTests, TestFrameIsRefusedBeyondTheLargestBufferSize) {
    EXPECT_EQ(QMColorPerformanceSoakMakeTestFrame(QMPixelBuffer::maximumDimension + 1, 64), nullptr);
    EXPECT_EQ(QMColorPerformanceSoakMakeTestFrame(64, QMPixelBuffer::maximumDimension + 1), nullptr);
    EXPECT_EQ(QMColorPerformanceSoakMakeTestFrame(kInt64Max, kInt64Max), nullptr);
    EXPECT_EQ(QMColorPerformanceSoakMakeTestFrame(0, 64), nullptr);
}

TEST(QMColorPerformanceSoakTests, SmallestRunIsOneFrameOfOneSourceAt64By64) {
    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(0, 0, 10, 10, false);
    const Dictionary& report = asDictionary(value);
    expectSuccessfulReport(report, {1, 1, 64, 64, false});
    EXPECT_EQ(integerAt(report, "totalFrames"), 1);
}

TEST(QMColorPerformanceSoakTests, WithoutEffectsOnlyTheCopyAndAppendStagesAreRecorded) {
    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(2, 3, 64, 80, false);
    const Dictionary& report = asDictionary(value);
    expectSuccessfulReport(report, {2, 3, 64, 80, false});
    const Dictionary& stages = asDictionary(entry(report, "stages"));
    EXPECT_EQ(keysOf(stages), (std::set<std::string>{"appendUS", "copyBufferUS"}));
    expectStage(stages, "copyBufferUS", 6);
    expectStage(stages, "appendUS", 6);
}

TEST(QMColorPerformanceSoakTests, WithoutEffectsNoFrameIsBurntIn) {
    const ObservedRun run = runObserved({2, 2, 64, 64, false});
    expectSuccessfulReport(asDictionary(run.report), {2, 2, 64, 64, false});
    EXPECT_TRUE(run.texts.empty());
}

TEST(QMColorPerformanceSoakTests, WithEffectsEveryStageHasASamplePerFrame) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());

    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(2, 3, 64, 64, true);
    const Dictionary& report = asDictionary(value);
    expectSuccessfulReport(report, {2, 3, 64, 64, true});
    const Dictionary& stages = asDictionary(entry(report, "stages"));
    EXPECT_EQ(keysOf(stages), (std::set<std::string>{"appendUS", "burnInUS", "copyBufferUS", "lutBakeUS"}));
    for (const char* stage : {"copyBufferUS", "lutBakeUS", "burnInUS", "appendUS"}) {
        expectStage(stages, stage, 6);
    }
}

TEST(QMColorPerformanceSoakTests, WithEffectsTheInvertingLUTIsWrittenToTheTemporaryDirectory) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());

    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(1, 1, 64, 64, true);
    EXPECT_EQ(asDictionary(value).count("ok"), 1u);
    const std::filesystem::path lut = directory.path() / "qm_perf_diag_invert.cube";
    ASSERT_TRUE(std::filesystem::is_regular_file(lut));
    EXPECT_EQ(readWholeFile(lut), "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n");
}

TEST(QMColorPerformanceSoakTests, WithoutEffectsNoLUTIsWritten) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());

    QMRunRecordingPerformanceSoak(1, 2, 64, 64, false);
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "qm_perf_diag_invert.cube"));
}

TEST(QMColorPerformanceSoakTests, EachSourceEndsOnTheTimecodeOfItsLastFrame) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());

    const ObservedRun run = runObserved({2, 120, 64, 64, true});
    expectSuccessfulReport(asDictionary(run.report), {2, 120, 64, 64, true});
    ASSERT_EQ(run.texts.size(), 240u);
    EXPECT_EQ(run.texts[0], (std::pair<std::string, std::string>{"Source 1", "01:00:00:00"}));
    EXPECT_EQ(run.texts[60], (std::pair<std::string, std::string>{"Source 1", "01:00:01:00"}));
    EXPECT_EQ(run.texts[119], (std::pair<std::string, std::string>{"Source 1", "01:00:01:59"}));
    EXPECT_EQ(run.texts[120], (std::pair<std::string, std::string>{"Source 2", "01:00:00:00"}));
    EXPECT_EQ(run.texts[239], (std::pair<std::string, std::string>{"Source 2", "01:00:01:59"}));
}

TEST(QMColorPerformanceSoakTests, ThreeSourcesAreBurntInAsSourceOneToThreeInOrder) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());

    const ObservedRun run = runObserved({3, 2, 64, 64, true});
    expectSuccessfulReport(asDictionary(run.report), {3, 2, 64, 64, true});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Source 1", "01:00:00:00"}, {"Source 1", "01:00:00:01"}, {"Source 2", "01:00:00:00"},
        {"Source 2", "01:00:00:01"}, {"Source 3", "01:00:00:00"}, {"Source 3", "01:00:00:01"},
    };
    EXPECT_EQ(run.texts, expected);
    // The burn-in renderer works on the processor, so both lines land on every frame.
    EXPECT_EQ(run.burnInDrawn, std::vector<bool>(6, true));
}

TEST(QMColorPerformanceSoakTests, WithAGPUTheLUTIsBakedIntoEveryFrame) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());
    qm_test::ScopedEnvironmentVariable forceCPU("QM_LUT_BAKER_FORCE_CPU", nullptr);

    const ObservedRun run = runObserved({2, 2, 64, 64, true});
    EXPECT_EQ(run.lutApplied, std::vector<bool>(4, true));
}

TEST(QMColorPerformanceSoakTests, ALUTThatCannotBeWrittenLeavesTheBakeRefusingButTheRunGoesOn) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    // A temporary directory that does not exist: the LUT cannot be written or configured.
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", (directory.path() / "missing").c_str());

    const ObservedRun run = runObserved({1, 3, 64, 64, true});
    const Dictionary& report = asDictionary(run.report);
    expectSuccessfulReport(report, {1, 3, 64, 64, true});
    EXPECT_EQ(run.lutApplied, std::vector<bool>(3, false));
    EXPECT_EQ(run.burnInDrawn, std::vector<bool>(3, true));
    expectStage(asDictionary(entry(report, "stages")), "lutBakeUS", 3);
}

TEST(QMColorPerformanceSoakTests, ABakerKeptOffTheGPUStillReportsEveryStage) {
    qm_test::TemporaryFolder directory{"qm-soak-test"};
    ASSERT_FALSE(directory.path().empty());
    qm_test::ScopedEnvironmentVariable temporary("TMPDIR", directory.path().c_str());
    // BGRA frames have no processor path: the bake refuses each frame and is still timed.
    qm_test::ScopedEnvironmentVariable forceCPU("QM_LUT_BAKER_FORCE_CPU", "1");

    const ObservedRun run = runObserved({1, 2, 64, 64, true});
    const Dictionary& report = asDictionary(run.report);
    expectSuccessfulReport(report, {1, 2, 64, 64, true});
    EXPECT_EQ(run.lutApplied, std::vector<bool>(2, false));
    const Dictionary& stages = asDictionary(entry(report, "stages"));
    for (const char* stage : {"copyBufferUS", "lutBakeUS", "burnInUS", "appendUS"}) {
        expectStage(stages, stage, 2);
    }
}

TEST(QMColorPerformanceSoakTests, SamplesAreRecordedWhenTheDiagnosticsSwitchIsOff) {
    // Read once per process: each test runs in its own process, so this run sees the switch off.
    qm_test::ScopedEnvironmentVariable perfSwitch("QM_PERF_DIAG", "0");
    ASSERT_FALSE(QMPerfDiagEnabled());
    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(1, 4, 64, 64, false);
    const Dictionary& stages = asDictionary(entry(asDictionary(value), "stages"));
    expectStage(stages, "copyBufferUS", 4);
    expectStage(stages, "appendUS", 4);
}

TEST(QMColorPerformanceSoakTests, EveryEarlierStageOfTheProcessIsForgotten) {
    QMPerfRecordStage("writerEncodeUS", 12.5);
    QMPerfRecordStage("copyBufferUS", 99999.0);
    const QMPropertyListValue value = QMRunRecordingPerformanceSoak(1, 1, 64, 64, false);
    const Dictionary& stages = asDictionary(entry(asDictionary(value), "stages"));
    EXPECT_EQ(stages.count("writerEncodeUS"), 0u);
    expectStage(stages, "copyBufferUS", 1);
    EXPECT_EQ(keysOf(asDictionary(entry(asDictionary(value), "stages"))),
              (std::set<std::string>{"appendUS", "copyBufferUS"}));
}

TEST(QMColorPerformanceSoakTests, ATestFrameThatCannotBeMadeGivesTheFixedFailureReport) {
    const Dictionary expected = {{"ok", false}, {"error", "CVPixelBufferCreate failed"}};
    const std::vector<std::pair<std::int64_t, std::int64_t>> sizes = {
        {QMPixelBuffer::maximumDimension + 1, 64},
        {64, QMPixelBuffer::maximumDimension + 1},
        {kInt64Max, kInt64Max},
        {std::int64_t{1} << 32, 64},
    };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        for (const bool effects : {false, true}) {
            EXPECT_EQ(QMRunRecordingPerformanceSoak(1, 1, width, height, effects),
                      QMPropertyListValue(expected));
        }
    }
}

TEST(QMColorPerformanceSoakTests, AFailedRunStillResetsTheStages) {
    QMPerfRecordStage("writerEncodeUS", 12.5);
    QMRunRecordingPerformanceSoak(1, 1, QMPixelBuffer::maximumDimension + 1, 64, false);
    EXPECT_TRUE(QMPerfSnapshot().empty());
}
