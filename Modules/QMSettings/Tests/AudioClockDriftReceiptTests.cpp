#include <QMSettings/Audio/AudioClockDriftReceipt.h>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

using Dictionary = QMPropertyListValue::Dictionary;
using Status = AudioClockDriftReceipt::Status;
using Basis = AudioClockDriftReceipt::PPMBasis;

TEST(AudioClockDriftReceipt, ConstantsAndRawValues) {
    const auto unknown = AudioClockDriftReceipt::unknown();
    EXPECT_EQ(unknown.status, Status::unknown);
    EXPECT_EQ(unknown.pairedVideoFrames, 0);
    EXPECT_EQ(unknown.sampleFrames, 0);
    EXPECT_EQ(unknown.expectedSampleFrames, 0);
    EXPECT_EQ(unknown.deviationSampleFrames, 0);
    EXPECT_EQ(unknown.ppm, 0);
    EXPECT_TRUE(unknown.observations.empty());
    auto insufficient = AudioClockDriftReceipt::insufficient();
    EXPECT_EQ(insufficient.status, Status::insufficient);
    insufficient.status = Status::unknown;
    EXPECT_EQ(insufficient, unknown) << "the constants differ only by status";

    const struct {
        Status status;
        std::string_view raw;
    } statuses[] = {{Status::unknown, "unknown"},
                    {Status::insufficient, "insufficient"},
                    {Status::nominal, "nominal"},
                    {Status::drift, "drift"}};
    for (const auto& row : statuses) {
        EXPECT_EQ(row.status.rawValue(), row.raw);
        EXPECT_EQ(Status::fromRawValue(row.raw), row.status);
    }
    EXPECT_EQ(Status::fromRawValue("Drift"), std::nullopt);
    const struct {
        Basis basis;
        std::string_view raw;
    } bases[] = {{Basis::unavailable, "unavailable"}, {Basis::legacy, "legacy"}, {Basis::span, "span"}};
    for (const auto& row : bases) {
        EXPECT_EQ(row.basis.rawValue(), row.raw);
        EXPECT_EQ(Basis::fromRawValue(row.raw), row.basis);
    }
    EXPECT_EQ(Basis::fromRawValue(""), std::nullopt);
}

TEST(AudioClockDriftReceipt, StatusCodesFromTheBridge) {
    const struct {
        QMPropertyListValue code;
        Status expected;
    } rows[] = {
        {0, Status::unknown},   {1, Status::insufficient}, {2, Status::nominal},
        {3, Status::drift},     {4, Status::unknown},      {-1, Status::unknown},
        {2.0, Status::nominal}, {2.9, Status::nominal},    {true, Status::insufficient},
        {"2", Status::unknown},
    };
    for (const auto& row : rows) {
        const auto receipt = AudioClockDriftReceipt::fromBridgeReceipt(Dictionary{{"status", row.code}});
        EXPECT_EQ(receipt.status, row.expected);
        EXPECT_TRUE(receipt.observations.empty()) << "status never lands in observations";
    }
    EXPECT_EQ(AudioClockDriftReceipt::fromBridgeReceipt({}).status, Status::unknown) << "no status at all";
}

TEST(AudioClockDriftReceipt, NominalWithNoOtherKeysHasZeroFigures) {
    const auto receipt = AudioClockDriftReceipt::fromBridgeReceipt(Dictionary{{"status", 2}});
    AudioClockDriftReceipt expected;
    expected.status = Status::nominal;
    EXPECT_EQ(receipt, expected);
}

TEST(AudioClockDriftReceipt, FiguresAndObservationsFromAFullEngineDictionary) {
    const Dictionary bridge{
        {"status", 3},
        {"pairedVideoFrames", 600},
        {"sampleFrames", 960500},
        {"expectedSampleFrames", 960000},
        {"deviationSampleFrames", 500},
        {"ppm", 520},
        {"ppmBasis", 1},
        {"legacyPPM", 521},
        {"videoWithoutAudio", 2},
        {"audioOnly", 0},
        {"videoSpan", 1200},
        {"videoSpanTimeScale", 60000},
        {"audioSpan", 960480},
        {"audioSpanTimeScale", 48000},
        {"vendorEnumeratedFullRangeFrames", 0},
        {"vendorUnexpectedFullRangeFrames", 0},
        {"somethingNew", -7},
    };
    const auto receipt = AudioClockDriftReceipt::fromBridgeReceipt(bridge);
    EXPECT_EQ(receipt.status, Status::drift);
    EXPECT_EQ(receipt.pairedVideoFrames, 600);
    EXPECT_EQ(receipt.sampleFrames, 960500);
    EXPECT_EQ(receipt.expectedSampleFrames, 960000);
    EXPECT_EQ(receipt.deviationSampleFrames, 500);
    EXPECT_EQ(receipt.ppm, 520);
    EXPECT_EQ(receipt.observations.size(), 11u) << "the ten engine keys and the unknown one";
    for (std::string_view known : {"status", "pairedVideoFrames", "sampleFrames", "expectedSampleFrames",
                                   "deviationSampleFrames", "ppm"}) {
        EXPECT_FALSE(receipt.observations.contains(std::string(known))) << known;
    }
    EXPECT_EQ(receipt.observations.at("somethingNew"), -7);
    EXPECT_EQ(receipt.observations.at("videoSpanTimeScale"), 60000);
    EXPECT_EQ(receipt.ppmBasis(), Basis::span);
    EXPECT_EQ(receipt.counterPPM(), 521);
}

TEST(AudioClockDriftReceipt, PPMBasisAndCounterFigure) {
    const struct {
        std::optional<std::int64_t> basis;
        Basis expected;
    } rows[] = {{std::nullopt, Basis::unavailable},
                {1, Basis::span},
                {0, Basis::legacy},
                {7, Basis::unavailable},
                {-1, Basis::unavailable}};
    for (const auto& row : rows) {
        Dictionary bridge{{"status", 2}};
        if (row.basis) {
            bridge.emplace("ppmBasis", *row.basis);
        }
        EXPECT_EQ(AudioClockDriftReceipt::fromBridgeReceipt(bridge).ppmBasis(), row.expected);
    }
    EXPECT_EQ(AudioClockDriftReceipt::insufficient().counterPPM(), std::nullopt);
}

TEST(AudioClockDriftReceipt, NumbersAreTakenAsIntegersAndOtherValuesAsAbsent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Dictionary bridge{
        {"pairedVideoFrames", 12.9},
        {"sampleFrames", -3.7},
        {"expectedSampleFrames", 1e300},
        {"ppm", "12"},
        {"deviationSampleFrames", nan},
        {"flag", true},
        {"text", "x"},
        {"list", QMPropertyListValue::Array{1}},
    };
    const auto receipt = AudioClockDriftReceipt::fromBridgeReceipt(bridge);
    EXPECT_EQ(receipt.pairedVideoFrames, 12);
    EXPECT_EQ(receipt.sampleFrames, -3);
    EXPECT_EQ(receipt.expectedSampleFrames, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(receipt.ppm, 0) << "text is no number";
    EXPECT_EQ(receipt.deviationSampleFrames, 0);
    EXPECT_EQ(receipt.observations, (std::map<std::string, std::int64_t>{{"flag", 1}}));
}

TEST(AudioClockDriftReceipt, EqualityAndHashingCoverObservations) {
    auto a = AudioClockDriftReceipt::fromBridgeReceipt(Dictionary{{"status", 2}, {"audioOnly", 1}});
    auto b = AudioClockDriftReceipt::fromBridgeReceipt(Dictionary{{"status", 2}, {"audioOnly", 2}});
    EXPECT_NE(a, b);
    std::unordered_set<AudioClockDriftReceipt> set{a, a, b, AudioClockDriftReceipt::unknown()};
    EXPECT_EQ(set.size(), 3u);
}
