#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AVPresetEncoderProbe.h>
#include <array>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// How many different hashes-and-values a case list holds in a hashed set.
template <class T, std::size_t N> std::size_t distinctCount(const std::array<T, N>& cases) {
    return std::unordered_set<T>(cases.begin(), cases.end()).size();
}

struct PresetRow {
    AVPreset preset;
    const char* rawValue;
    const char* family;
    const char* codec;
    const char* extension;
    double mbps;
    std::int32_t dnx;
};

const PresetRow presetTable[] = {
    {AVPreset::proResProxy, "ProRes 422 Proxy", "ProRes", "apco", "mov", 6, 0},
    {AVPreset::proResLT, "ProRes 422 LT", "ProRes", "apcs", "mov", 13, 0},
    {AVPreset::proRes422, "ProRes 422", "ProRes", "apcn", "mov", 18, 0},
    {AVPreset::proRes422HQ, "ProRes 422 HQ", "ProRes", "apch", "mov", 28, 0},
    {AVPreset::proRes4444, "ProRes 4444", "ProRes", "ap4h", "mov", 42, 0},
    {AVPreset::h264High, "H.264 High", "H.264", "avc1", "mp4", 2.5, 0},
    {AVPreset::h264Medium, "H.264 Medium", "H.264", "avc1", "mp4", 1.5, 0},
    {AVPreset::hevcHigh, "HEVC (H.265)", "HEVC", "hvc1", "mp4", 1.8, 0},
    {AVPreset::dnxHR_LB, "DNxHR LB", "DNxHR", "AVdn", "mov", 4.5, 36},
    {AVPreset::dnxHR_SQ, "DNxHR SQ", "DNxHR", "AVdn", "mov", 9.4, 75},
    {AVPreset::dnxHR_HQ, "DNxHR HQ", "DNxHR", "AVdn", "mov", 14.4, 115},
    {AVPreset::dnxHR_HQX, "DNxHR HQX", "DNxHR", "AVdn", "mov", 21.9, 175},
    {AVPreset::dnxHR_444, "DNxHR 444", "DNxHR", "AVdn", "mov", 43.8, 350},
    {AVPreset::dnxHD_36, "DNxHD 36", "DNxHD", "AVdn", "mov", 4.5, 36},
    {AVPreset::dnxHD_145, "DNxHD 145", "DNxHD", "AVdn", "mov", 15, 120},
    {AVPreset::dnxHD_220, "DNxHD 220", "DNxHD", "AVdn", "mov", 23.1, 185},
    {AVPreset::proRes4444XQ, "ProRes 4444 XQ", "ProRes", "ap4x", "mov", 60, 0},
    {AVPreset::uncompressed10Bit422, "Uncompressed 10-bit 4:2:2", "Uncompressed", "v210", "mov", 158, 0},
    {AVPreset::uncompressed8Bit422, "Uncompressed 8-bit 4:2:2", "Uncompressed", "2vuy", "mov", 118.5, 0},
    {AVPreset::avcIntra50, "AVC-Intra Class 50", "AVC-Intra 50", "AVCI", "mov", 6.25, 0},
    {AVPreset::avcIntra100, "AVC-Intra Class 100", "AVC-Intra 100", "AVCI", "mov", 12.5, 0},
    {AVPreset::avcIntra200, "AVC-Intra Class 200", "AVC-Intra 200", "AVCI", "mov", 25, 0},
};

} // namespace

TEST(AVPreset, TableOrderAndEveryColumn) {
    ASSERT_EQ(AVPreset::allCases().size(), std::size(presetTable));
    for (std::size_t index = 0; index < std::size(presetTable); ++index) {
        const PresetRow& row = presetTable[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(AVPreset::allCases()[index], row.preset);
        EXPECT_EQ(row.preset.rawValue(), row.rawValue);
        EXPECT_EQ(row.preset.id(), row.rawValue);
        EXPECT_EQ(row.preset.displayName(), row.rawValue);
        EXPECT_EQ(row.preset.codecFamily(), row.family);
        EXPECT_EQ(row.preset.avCodecString(), row.codec);
        EXPECT_EQ(row.preset.fileExtension(), row.extension);
        EXPECT_DOUBLE_EQ(row.preset.approxMBps1080p(), row.mbps);
        EXPECT_EQ(row.preset.dnxReferenceMbps(), row.dnx);
        EXPECT_EQ(AVPreset::fromRawValue(row.rawValue), row.preset);
    }
}

TEST(AVPreset, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(AVPreset::fromRawValue("ProRes 422 HQ"), AVPreset::proRes422HQ);
    for (const char* text : {"prores 422 hq", "ProRes 422 HQ ", " ProRes 422 HQ", "ProRes422HQ",
                             "proRes422HQ", "", "AVC-Intra 50", "DNxHR"}) {
        EXPECT_EQ(AVPreset::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(AVPreset, FamilyPredicates) {
    for (const PresetRow& row : presetTable) {
        SCOPED_TRACE(row.rawValue);
        const std::string codec = row.codec;
        EXPECT_EQ(row.preset.isDNx(), codec == "AVdn");
        EXPECT_EQ(row.preset.isUncompressed422(), codec == "v210" || codec == "2vuy");
        EXPECT_EQ(row.preset.isAVCIntra(), codec == "AVCI");
        EXPECT_EQ(row.preset.dnxReferenceMbps() > 0, row.preset.isDNx());
    }
}

TEST(AVPreset, HashFollowsTheCase) {
    EXPECT_EQ(distinctCount(AVPreset::allCases()), AVPreset::allCases().size());
    EXPECT_EQ(std::hash<AVPreset>{}(AVPreset::dnxHD_36), std::hash<AVPreset>{}(AVPreset::dnxHD_36));
}

TEST(AVPreset, NonAVCIntraPresetsIgnoreTheSignal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const PresetRow& row : presetTable) {
        if (row.preset.isAVCIntra()) {
            continue;
        }
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(row.preset.resolvedCodecFourCC(3840, 2160, 0, true), row.codec);
        EXPECT_EQ(row.preset.resolvedCodecFourCC(-1, -1, nan, false), row.codec);
    }
}

TEST(AVPreset, AVCIntraFourCCByRasterScanAndRate) {
    struct Case {
        AVPreset preset;
        std::int64_t width;
        std::int64_t height;
        double rate;
        bool interlaced;
        std::optional<std::string> expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {AVPreset::avcIntra50, 1920, 1080, 25, false, "ai52"},
        {AVPreset::avcIntra50, 1920, 1080, 50, false, "ai52"},
        {AVPreset::avcIntra100, 1920, 1080, 23.976, false, "ai13"},
        {AVPreset::avcIntra100, 1920, 1080, 24, false, "ai13"},
        {AVPreset::avcIntra100, 1920, 1080, 59.94, false, "ai13"},
        {AVPreset::avcIntra100, 1920, 1080, 29.95, false, "ai13"},
        {AVPreset::avcIntra100, 1920, 1080, 29.9, false, std::nullopt},
        {AVPreset::avcIntra100, 1920, 1080, 24.07, false, std::nullopt},
        {AVPreset::avcIntra100, 1920, 1080, 24.059, false, "ai13"},
        {AVPreset::avcIntra100, 1920, 1080, 29.97, true, "ai16"},
        {AVPreset::avcIntra100, 1920, 1080, 30, true, "ai16"},
        {AVPreset::avcIntra100, 1920, 1080, 50, true, std::nullopt},
        {AVPreset::avcIntra100, 1920, 1080, 23.976, true, std::nullopt},
        {AVPreset::avcIntra100, 1280, 720, 50, false, "ai1q"},
        {AVPreset::avcIntra100, 1280, 720, 25, false, "ai1q"},
        {AVPreset::avcIntra100, 1280, 720, 59.94, false, "ai1p"},
        {AVPreset::avcIntra100, 1280, 720, 59.94, true, std::nullopt},
        {AVPreset::avcIntra100, 3840, 2160, 25, false, std::nullopt},
        {AVPreset::avcIntra100, 1080, 1920, 25, false, std::nullopt},
        {AVPreset::avcIntra200, 1920, 1080, 25, true, "ai25"},
        {AVPreset::avcIntra200, 1920, 1080, 60, false, "ai23"},
        {AVPreset::avcIntra50, 1920, 1080, 0, false, std::nullopt},
        {AVPreset::avcIntra50, 1920, 1080, -25, false, std::nullopt},
        {AVPreset::avcIntra50, 1920, 1080, infinity, false, std::nullopt},
        {AVPreset::avcIntra50, 1920, 1080, std::numeric_limits<double>::quiet_NaN(), false, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.preset.rawValue()) + " " + std::to_string(testCase.width) + "x" +
                     std::to_string(testCase.height) + (testCase.interlaced ? "i" : "p") +
                     std::to_string(testCase.rate));
        EXPECT_EQ(testCase.preset.resolvedCodecFourCC(testCase.width, testCase.height, testCase.rate,
                                                      testCase.interlaced),
                  testCase.expected);
    }
}

TEST(AVPresetEncoderProbe, MatchesNamesInAnyCaseAndTheAVdvCodecType) {
    using Entry = AVPresetEncoderProbe::EncoderListEntry;
    using List = std::optional<std::vector<Entry>>;
    struct Case {
        const char* what;
        List list;
        bool expected;
    };
    const Case cases[] = {
        {"no list", std::nullopt, false},
        {"empty list", std::vector<Entry>{}, false},
        {"Avid in mixed case",
         std::vector<Entry>{{"Apple ProRes", std::nullopt}, {"AVID DNxHR Codec", std::nullopt}}, true},
        {"DNx in upper case", std::vector<Entry>{{"VC3/DNXHD", std::nullopt}}, true},
        {"avid in lower case", std::vector<Entry>{{"avid encoder", std::nullopt}}, true},
        {"unnamed AVdv", std::vector<Entry>{{std::nullopt, 0x41566476}}, true},
        {"named AVdv", std::vector<Entry>{{"Something", 0x41566476}}, true},
        {"AVdn is not AVdv", std::vector<Entry>{{std::nullopt, 0x4156646E}}, false},
        {"entries without type or name are skipped",
         std::vector<Entry>{{std::nullopt, std::nullopt}, {"H.264", 0x61766331}, {std::nullopt, 0x41566476}},
         true},
        {"nothing matches",
         std::vector<Entry>{{"H.264", 0x61766331}, {"HEVC", 0x68766331}, {"D N X", std::nullopt}}, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(AVPresetEncoderProbe::listsDNxEncoder(testCase.list), testCase.expected) << testCase.what;
    }
}

TEST(AVPresetEncoderProbe, PlatformListMirrorsTheCodecRegistry) {
    const auto list = AVPresetEncoderProbe::platformEncoderList();
    ASSERT_TRUE(list.has_value());
    const std::vector<QMCodecVideoEncoder> encoders = QMCodecVideoEncoders();
    ASSERT_EQ(list->size(), encoders.size());
    for (std::size_t index = 0; index < encoders.size(); ++index) {
        EXPECT_EQ((*list)[index].displayName, encoders[index].displayName);
        EXPECT_EQ((*list)[index].codecType, std::nullopt);
    }
}

TEST(AVPreset, DNxAvailabilityFollowsTheRegistryAndIsCachedAcrossThreads) {
    // FFmpeg's DNx encoder describes itself as "VC3/DNxHD"; a build without it answers false.
    const bool expected = AVPresetEncoderProbe::listsDNxEncoder(AVPresetEncoderProbe::platformEncoderList());
    EXPECT_EQ(expected, QMCodecEncoderIsAvailable(QMCodecEncoderName::dnxhd));
    std::atomic<int> agreeing{0};
    std::vector<std::thread> readers;
    for (int index = 0; index < 8; ++index) {
        readers.emplace_back([&] {
            if (AVPreset::dnxEncoderAvailable() == expected) {
                agreeing.fetch_add(1);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(agreeing.load(), 8);
}

TEST(AVPreset, AVCIntraAvailabilityForwardsToTheCodecLibrary) {
    EXPECT_EQ(AVPreset::avcIntraEncoderAvailable(), QMCodecAVCIntraEncoderAvailable());
}
