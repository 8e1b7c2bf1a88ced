#include <QMMediaTypes/VideoColorSpace.h>
#include <gtest/gtest.h>

namespace {

using XY = VideoColorSpace::ChromaticityXY;

struct ColorSpaceRow {
    VideoColorSpace space;
    std::string_view rawValue;
    std::string_view stableLabel;
    std::string_view gamutLabel;
    std::int32_t scopeGamut;
    std::int32_t scopeTransfer;
    VideoColorSpace::PrimariesXY primaries;
    VideoColorSpace::LumaCoeffs luma;
};

constexpr VideoColorSpace::PrimariesXY kRec709{XY{0.64, 0.33}, XY{0.30, 0.60}, XY{0.15, 0.06}};
constexpr VideoColorSpace::PrimariesXY kRec601_525{XY{0.63, 0.34}, XY{0.31, 0.595}, XY{0.155, 0.07}};
constexpr VideoColorSpace::PrimariesXY kRec601_625{XY{0.64, 0.33}, XY{0.29, 0.60}, XY{0.15, 0.06}};
constexpr VideoColorSpace::PrimariesXY kRec2020{XY{0.708, 0.292}, XY{0.17, 0.797}, XY{0.131, 0.046}};
constexpr VideoColorSpace::PrimariesXY kP3{XY{0.68, 0.32}, XY{0.265, 0.69}, XY{0.15, 0.06}};

constexpr VideoColorSpace::LumaCoeffs kLuma709{0.2126, 0.7152, 0.0722, 1.5748, 1.8556};
constexpr VideoColorSpace::LumaCoeffs kLuma601{0.299, 0.587, 0.114, 1.402, 1.772};
constexpr VideoColorSpace::LumaCoeffs kLuma2020{0.2627, 0.678, 0.0593, 1.4746, 1.8814};
constexpr VideoColorSpace::LumaCoeffs kLumaP3{0.229, 0.6917, 0.0793, 1.542, 1.8414};

const ColorSpaceRow kColorSpaces[] = {
    {VideoColorSpace::followInput, "followInput", "Auto (follow input signal)", "Rec.709", 0, 0, kRec709,
     kLuma709},
    {VideoColorSpace::rec709, "rec709", "Rec.709 (HD)", "Rec.709", 0, 0, kRec709, kLuma709},
    {VideoColorSpace::rec601SD, "rec601SD", "Rec.601 525 (SMPTE-C)", "SMPTE-C (Rec.601 525)", 3, 0,
     kRec601_525, kLuma601},
    {VideoColorSpace::rec601SD625, "rec601SD625", "Rec.601 625 (EBU Tech. 3213)",
     "EBU Tech. 3213 (Rec.601 625)", 4, 0, kRec601_625, kLuma601},
    {VideoColorSpace::rec2020, "rec2020", "Rec.2020 (UHD)", "Rec.2020", 1, 0, kRec2020, kLuma2020},
    {VideoColorSpace::rec2020PQ, "rec2020PQ", "Rec.2020 PQ (HDR10)", "Rec.2020", 1, 1, kRec2020, kLuma2020},
    {VideoColorSpace::rec2020HLG, "rec2020HLG", "Rec.2020 HLG", "Rec.2020", 1, 2, kRec2020, kLuma2020},
    {VideoColorSpace::p3D65, "p3D65", "P3 D65 (Cinema)", "P3-D65", 2, 3, kP3, kLumaP3},
};

} // namespace

TEST(VideoColorSpace, EveryCaseCarriesItsLabelsCodesPrimariesAndCoefficients) {
    const auto all = VideoColorSpace::allCases();
    ASSERT_EQ(all.size(), std::size(kColorSpaces));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const ColorSpaceRow& row = kColorSpaces[index];
        SCOPED_TRACE(row.rawValue);
        const VideoColorSpace space = all[index];
        EXPECT_EQ(space, row.space) << "allCases keeps declaration order";
        EXPECT_EQ(space.rawValue(), row.rawValue);
        EXPECT_EQ(space.id(), row.rawValue);
        EXPECT_EQ(space.stableLabel(), row.stableLabel);
        EXPECT_EQ(space.gamutLabel(), row.gamutLabel);
        EXPECT_EQ(space.scopeGamut(), row.scopeGamut);
        EXPECT_EQ(space.scopeTransfer(), row.scopeTransfer);
        // The tables are exact decimal constants, so exact equality is the contract.
        EXPECT_EQ(space.primariesXY(), row.primaries);
        EXPECT_EQ(space.lumaCoeffs(), row.luma);

        const auto decoded = VideoColorSpace::fromRawValue(row.rawValue);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, space);
    }
}

TEST(VideoColorSpace, RawValuesAreCaseSensitiveAndUnknownTextsDoNotDecode) {
    for (std::string_view raw : {"Rec709", "REC709", "rec709 ", "", "rec601", "followinput", "p3d65"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(VideoColorSpace::fromRawValue(raw).has_value());
    }
}

TEST(VideoColorSpace, PickerListsLeaveOutOneCaseEach) {
    const std::vector<VideoColorSpace> monitoring{VideoColorSpace::rec709,      VideoColorSpace::rec601SD,
                                                  VideoColorSpace::rec601SD625, VideoColorSpace::rec2020,
                                                  VideoColorSpace::rec2020PQ,   VideoColorSpace::rec2020HLG,
                                                  VideoColorSpace::p3D65};
    const std::vector<VideoColorSpace> recording{VideoColorSpace::followInput, VideoColorSpace::rec709,
                                                 VideoColorSpace::rec601SD,    VideoColorSpace::rec2020,
                                                 VideoColorSpace::rec2020PQ,   VideoColorSpace::rec2020HLG,
                                                 VideoColorSpace::p3D65};
    EXPECT_EQ(VideoColorSpace::monitoringSelectableCases(), monitoring);
    EXPECT_EQ(VideoColorSpace::recordingSelectableCases(), recording);
}

TEST(VideoColorSpace, MonitoringNormalisesOnlyFollowInput) {
    for (VideoColorSpace space : VideoColorSpace::allCases()) {
        SCOPED_TRACE(space.rawValue());
        const VideoColorSpace expected =
            space == VideoColorSpace::followInput ? VideoColorSpace::rec709 : space;
        EXPECT_EQ(space.normalizedForMonitoring(), expected);
    }
}

TEST(VideoColorSpace, ScopeSelectionFallsBackToFollowInput) {
    EXPECT_EQ(VideoColorSpace::scopeMeasurementSelection(std::nullopt), VideoColorSpace::followInput);
    EXPECT_EQ(VideoColorSpace::scopeMeasurementSelection("Rec709"), VideoColorSpace::followInput);
    EXPECT_EQ(VideoColorSpace::scopeMeasurementSelection("rec709"), VideoColorSpace::rec709);
    EXPECT_EQ(VideoColorSpace::scopeMeasurementSelection("p3D65"), VideoColorSpace::p3D65);
}

TEST(VideoColorSpace, ScopeMigrationRewritesAStoredRec709OnlyOnce) {
    struct Row {
        std::optional<std::string_view> stored;
        bool marked;
        VideoColorSpaceScopeMeasurementSelection expected;
    };
    const Row rows[] = {
        {"rec709", true, {VideoColorSpace::rec709, std::nullopt, false}},
        {"rec709", false, {VideoColorSpace::followInput, std::string("followInput"), true}},
        {std::nullopt, false, {VideoColorSpace::followInput, std::nullopt, true}},
        {std::nullopt, true, {VideoColorSpace::followInput, std::nullopt, false}},
        {"bogus", false, {VideoColorSpace::followInput, std::nullopt, true}},
        {"Rec709", false, {VideoColorSpace::followInput, std::nullopt, true}},
        {"rec2020PQ", false, {VideoColorSpace::rec2020PQ, std::nullopt, true}},
        {"rec2020PQ", true, {VideoColorSpace::rec2020PQ, std::nullopt, false}},
        {"followInput", false, {VideoColorSpace::followInput, std::nullopt, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.value_or("<none>"));
        SCOPED_TRACE(row.marked);
        EXPECT_EQ(VideoColorSpace::scopeMeasurementSelection(row.stored, row.marked), row.expected);
    }
    EXPECT_EQ(VideoColorSpace::scopeMeasurementFollowInputMigrationKey,
              "QMMonitoringColorSpaceFollowInputMigrated");
}
