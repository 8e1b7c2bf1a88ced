// The HUD record values a source holds: display style, region mode, the region and its rule, and
// the layout inputs.
#include <QMSettings/Recording/CameraHUDOCRLayoutInputs.h>
#include <QMSettings/Recording/HUDRecSettingValues.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(HUDRecDisplayStyle, CasesAndRawValues) {
    const struct {
        HUDRecDisplayStyle style;
        std::string_view raw;
    } rows[] = {
        {HUDRecDisplayStyle::auto_, "auto"},
        {HUDRecDisplayStyle::text, "text"},
        {HUDRecDisplayStyle::dot, "dot"},
        {HUDRecDisplayStyle::frame, "frame"},
    };
    const auto all = HUDRecDisplayStyle::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        SCOPED_TRACE(std::string(rows[index].raw));
        EXPECT_EQ(all[index], rows[index].style);
        EXPECT_EQ(rows[index].style.rawValue(), rows[index].raw);
        EXPECT_EQ(HUDRecDisplayStyle::fromRawValue(rows[index].raw), rows[index].style);
    }
    for (std::string_view other : {"", "Text", "AUTO", "dots", " frame"}) {
        EXPECT_FALSE(HUDRecDisplayStyle::fromRawValue(other).has_value()) << other;
    }
}

TEST(HUDRecROIMode, CasesAndRawValues) {
    const auto all = HUDRecROIMode::allCases();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0], HUDRecROIMode::learned);
    EXPECT_EQ(all[1], HUDRecROIMode::manual);
    EXPECT_EQ(HUDRecROIMode(HUDRecROIMode::learned).rawValue(), "learned");
    EXPECT_EQ(HUDRecROIMode(HUDRecROIMode::manual).rawValue(), "manual");
    EXPECT_EQ(HUDRecROIMode::fromRawValue("learned"), HUDRecROIMode::learned);
    EXPECT_EQ(HUDRecROIMode::fromRawValue("manual"), HUDRecROIMode::manual);
    for (std::string_view other : {"", "Manual", "learnt", "auto"}) {
        EXPECT_FALSE(HUDRecROIMode::fromRawValue(other).has_value()) << other;
    }
}

TEST(SourceVisualScalarPolicyHUDRec, RegionRuleTable) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double left, right, top, bottom;
        bool valid;
    } rows[] = {
        {0.0, 0.0, 0.0, 0.0, true},  {0.1, 0.1, 0.1, 0.1, true},      {0.49, 0.5, 0.0, 0.99, true},
        {0.5, 0.5, 0.0, 0.0, false}, {0.0, 0.0, 0.4, 0.6, false},     {0.999, 0.0, 0.0, 0.0, true},
        {1.0, 0.0, 0.0, 0.0, false}, {0.0, 1.0, 0.0, 0.0, false},     {0.0, 0.0, 1.0, 0.0, false},
        {0.0, 0.0, 0.0, 1.0, false}, {-1.0, -1.0, -1.0, -1.0, false}, {-0.0, 0.0, 0.0, 0.0, true},
        {nan, 0.0, 0.0, 0.0, false}, {0.0, inf, 0.0, 0.0, false},     {0.0, 0.0, -inf, 0.0, false},
        {0.0, 0.0, 0.0, nan, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.left << " " << row.right << " " << row.top << " " << row.bottom);
        const auto region = SourceVisualScalarPolicy::hudRecROI(row.left, row.right, row.top, row.bottom);
        ASSERT_EQ(region.has_value(), row.valid);
        if (region) {
            EXPECT_EQ(*region, (HUDRecROIRect{row.left, row.right, row.top, row.bottom}));
        }
    }
    EXPECT_EQ(SourceVisualScalarPolicy::invalidHUDRecROIInset, -1.0);
}

TEST(CameraHUDOCRLayoutInputs, EqualWhenAllFieldsAreEqual) {
    const CameraHUDOCRLayoutInputs inputs{"VENICE 2", "2160p24", 3};
    EXPECT_EQ(inputs, (CameraHUDOCRLayoutInputs{"VENICE 2", "2160p24", 3}));
    EXPECT_NE(inputs, (CameraHUDOCRLayoutInputs{std::nullopt, "2160p24", 3}));
    EXPECT_NE(inputs, (CameraHUDOCRLayoutInputs{"VENICE 2", "1080p24", 3}));
    EXPECT_NE(inputs, (CameraHUDOCRLayoutInputs{"VENICE 2", "2160p24", 4}));
}
