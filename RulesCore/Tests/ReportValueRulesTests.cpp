#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ReportValueRules, FiniteNumberUnderBothNames) {
    struct Case {
        double x;
        bool finite;
    };
    const Case cases[] = {{0.0, true},  {-1e308, true},    {5e-324, true},
                          {NAN, false}, {INFINITY, false}, {-INFINITY, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_finite_number(c.x) != 0, c.finite) << c.x;
        EXPECT_EQ(qm_core_naming_finite(c.x) != 0, c.finite) << c.x;
    }
}

TEST(ReportValueRules, BoundedIntegerRoundsHalvesAwayFromZeroInsideTheBounds) {
    struct Case {
        std::int64_t low;
        std::int64_t high;
        double x;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 100, 42.5, 43},
        {0, 100, 42.4, 42},
        {0, 100, -0.2, 0},
        {0, 100, NAN, 0},
        {0, 100, INFINITY, 0},
        {0, 100, -INFINITY, 0},
        {0, 100, 250.0, 100},
        {0, 100, 100.0, 100},
        {0, 100, 99.6, 100},
        {0, 100, 0.0, 0},
        {5, 1, 7.0, 5},
        {-10, 10, -2.5, -3},
        {-10, 10, -10.5, -10},
        {0, 2251799813685247, 1e300, 2251799813685247},
        {0, 2251799813685247, 3725.5, 3726},
        {INT64_MIN, INT64_MAX, 9.3e18, INT64_MAX},
        {INT64_MIN, INT64_MAX, -9.3e18, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_bounded_integer(c.low, c.high, c.x), c.expected)
            << c.low << ".." << c.high << " of " << c.x;
    }
}

TEST(ReportValueRules, ValidFpsAndNd) {
    struct Case {
        bool present;
        double value;
        bool fps;
        bool nd;
    };
    const Case cases[] = {
        {true, 1.0, true, true},      {true, 240.0, true, false},     {true, 0.99, false, true},
        {true, 240.01, false, false}, {true, INFINITY, false, false}, {true, NAN, false, false},
        {false, 25.0, false, false},  {false, 1.5, false, false},     {true, 0.0, false, true},
        {true, -0.0, false, true},    {true, 3.0, true, true},        {true, 3.01, true, false},
        {true, -0.1, false, false},   {true, 2.4, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_valid_fps(c.present, c.value) != 0, c.fps) << c.present << " " << c.value;
        EXPECT_EQ(qm_core_report_valid_nd(c.present, c.value) != 0, c.nd) << c.present << " " << c.value;
    }
}

TEST(ReportValueRules, UnmeasuredCountCountsZeroCodesUpToAMillion) {
    const std::uint32_t codes[] = {0, 3, 0, 1, 0};
    EXPECT_EQ(qm_core_report_unmeasured_count(codes, 5), 3u);
    EXPECT_EQ(qm_core_report_unmeasured_count(codes, 1), 1u);
    EXPECT_EQ(qm_core_report_unmeasured_count(codes, 0), 0u);
    EXPECT_EQ(qm_core_report_unmeasured_count(nullptr, 5), 0u);

    const std::vector<std::uint32_t> million(1000000, 0);
    EXPECT_EQ(qm_core_report_unmeasured_count(million.data(), million.size()), 1000000u);
    const std::vector<std::uint32_t> tooMany(1000001, 0);
    EXPECT_EQ(qm_core_report_unmeasured_count(tooMany.data(), tooMany.size()), 0u);
}

TEST(ReportValueRules, StatusRouteFallsBackToUnreadable) {
    struct Case {
        bool read;
        std::uint32_t state;
        std::uint32_t route;
    };
    const Case cases[] = {
        {true, 0, QM_CORE_REPORT_ROUTE_NOT_STARTED},  {true, 1, QM_CORE_REPORT_ROUTE_EMPTY},
        {true, 2, QM_CORE_REPORT_ROUTE_HAS_RECEIPTS}, {true, 3, QM_CORE_REPORT_ROUTE_UNREADABLE},
        {true, 7, QM_CORE_REPORT_ROUTE_UNREADABLE},   {false, 2, QM_CORE_REPORT_ROUTE_UNREADABLE},
        {false, 0, QM_CORE_REPORT_ROUTE_UNREADABLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_status_route(c.read, c.state), c.route) << c.read << " " << c.state;
    }
}

TEST(ReportManifestRules, SchemaVersionAndClipNameSource) {
    EXPECT_EQ(qm_core_report_manifest_schema(0, 0, 0), 1u);
    EXPECT_EQ(qm_core_report_manifest_schema(1, 0, 0), 2u);
    EXPECT_EQ(qm_core_report_manifest_schema(1, 1, 0), 3u);
    EXPECT_EQ(qm_core_report_manifest_schema(0, 1, 0), 3u);
    EXPECT_EQ(qm_core_report_manifest_schema(0, 0, 1), 4u);
    EXPECT_EQ(qm_core_report_manifest_schema(1, 1, 1), 4u);

    EXPECT_EQ(qm_core_report_manifest_clip_name_source(0), 1u);
    EXPECT_EQ(qm_core_report_manifest_clip_name_source(1), 0u);
    EXPECT_EQ(qm_core_report_manifest_clip_name_source(UINT64_MAX), 0u);
}

TEST(ReportManifestRules, IdentityMatchNeedsThreeEqualUuidTexts) {
    const std::string a = "0b8f7e52-3c1d-4a57-9e0f-2d6c1b4a8e31";
    const std::string b = "c2a4e6f8-1b3d-4f5a-8c7e-9d0b2a4c6e8f";
    const std::string c = "7d1e3f5a-9b2c-4d6e-8f0a-1b3c5d7e9f20";
    const std::string bUpper = "C2A4E6F8-1B3D-4F5A-8C7E-9D0B2A4C6E8F";
    const std::string shortText = "c2a4e6f8-1b3d-4f5a-8c7e-9d0b2a4c6e8";
    auto u = [](const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); };
    auto match = [&](const std::string& a1, const std::string& a2, const std::string& a3,
                     const std::string& b1, const std::string& b2, const std::string& b3) {
        return qm_core_report_manifest_identity_match(u(a1), a1.size(), u(a2), a2.size(), u(a3), a3.size(),
                                                      u(b1), b1.size(), u(b2), b2.size(), u(b3), b3.size());
    };
    EXPECT_EQ(match(a, b, c, a, b, c), 1u);
    EXPECT_EQ(match(a, b, c, a, c, b), 0u) << "position by position";
    EXPECT_EQ(match(a, b, c, a, bUpper, c), 0u) << "byte for byte";
    EXPECT_EQ(match(a, shortText, c, a, shortText, c), 0u) << "35 bytes is no UUID text";
    EXPECT_EQ(match(a + "x", b, c, a + "x", b, c), 0u);
    EXPECT_EQ(
        qm_core_report_manifest_identity_match(nullptr, 36, u(b), 36, u(c), 36, u(a), 36, u(b), 36, u(c), 36),
        0u);
    EXPECT_EQ(
        qm_core_report_manifest_identity_match(u(a), 36, u(b), 36, u(c), 36, u(a), 36, u(b), 36, nullptr, 36),
        0u);
}

TEST(ReportManifestRules, FlagWordsPackArgumentsInOrder) {
    EXPECT_EQ(qm_core_report_manifest_optional_flags(0, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(qm_core_report_manifest_optional_flags(1, 0, 0, 0, 0, 0), 0x01u);
    EXPECT_EQ(qm_core_report_manifest_optional_flags(0, 0, 1, 0, 0, 1), 0x24u);
    EXPECT_EQ(qm_core_report_manifest_optional_flags(1, 1, 1, 1, 1, 1), 0x3Fu);
    EXPECT_EQ(qm_core_report_manifest_optional_flags(2, 0, 0, 0, 0, 0), 0x01u) << "any non-zero byte is true";
    EXPECT_EQ(qm_core_report_manifest_receipt_flags(0, 1, 0, 1), 0x0Au);
    EXPECT_EQ(qm_core_report_manifest_receipt_flags(1, 1, 1, 1), 0x0Fu);
}

TEST(ReportManifestRules, TakeFlagsSayWhichTakeKeysAreWritten) {
    struct Case {
        const char* what;
        bool fpsPresent;
        bool usable;
        std::int64_t num;
        std::int64_t den;
        std::int64_t frames;
        bool start;
        bool end;
        std::int64_t dayOffset;
        double fps;
        double duration;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"everything", true, true, 1001, 24000, 240, true, true, 1, 23.976, 10.0, 0x7F},
        {"timecode not usable", true, false, 1001, 24000, 240, true, true, 1, 23.976, 10.0, 0x03},
        {"fps absent, duration NaN", false, true, 1001, 24000, 240, true, true, 0, 25.0, NAN, 0x3C},
        {"fps infinite", true, false, 0, 0, 0, false, false, 0, INFINITY, 1.0, 0x02},
        {"zero denominator", false, true, 1001, 0, 0, false, false, 0, 0.0, INFINITY, 0x00},
        {"negative numerator", false, true, -1, 24000, 5, false, false, 0, 0.0, 0.0, 0x0A},
        {"end without start", false, true, 0, 0, 0, false, true, 3, 0.0, 1.0, 0x02},
        {"start only", false, true, 0, 0, 0, true, false, 0, 0.0, 1.0, 0x12},
        {"start and day offset", false, true, 0, 0, 0, true, false, 2, 0.0, 1.0, 0x52},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_report_manifest_take_flags(c.fpsPresent, c.usable, c.num, c.den, c.frames, c.start,
                                                     c.end, c.dayOffset, c.fps, c.duration),
                  c.flags)
            << c.what;
    }
}

} // namespace
