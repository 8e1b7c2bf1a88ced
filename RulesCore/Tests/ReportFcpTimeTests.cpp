#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ReportFcpTime, FrameDurationsOfKnownRatesAndOthers) {
    struct Case {
        double fps;
        std::int64_t numerator;
        std::int64_t denominator;
    };
    const Case cases[] = {
        {23.976, 1001, 24000},  {24.0, 100, 2400},     {25.0, 100, 2500},
        {29.97, 1001, 30000},   {30.0, 100, 3000},     {48.0, 100, 4800},
        {50.0, 100, 5000},      {59.94, 1001, 60000},  {60.0, 100, 6000},
        {119.88, 1001, 120000}, {120.0, 100, 12000},   {23.99, 1001, 24000}, // within 0.02 of 23.976
        {23.95, 100, 2395},                                                  // outside every tolerance
        {23.9559, 100, 2396}, // 0.0201 from 23.976; rounded timescale
        {24.015, 100, 2400},  // within 0.02 of 24 (23.976 is farther)
        {12.345, 100, 1235},  // halves away from zero
        {1.0, 100, 100},        {240.0, 100, 24000},   {0.99, 100, 2400},
        {240.01, 100, 2400},    {0.0, 100, 2400},      {-25.0, 100, 2400},
        {NAN, 100, 2400},       {INFINITY, 100, 2400},
    };
    for (const Case& c : cases) {
        const QMCoreReportRational duration = qm_core_report_fcp_frame_duration(c.fps);
        EXPECT_EQ(duration.numerator, c.numerator) << c.fps;
        EXPECT_EQ(duration.denominator, c.denominator) << c.fps;
    }
}

TEST(ReportFcpTime, SafeDurationReplacesUnusableSeconds) {
    EXPECT_EQ(qm_core_report_fcp_safe_duration(2.5), 2.5);
    EXPECT_EQ(qm_core_report_fcp_safe_duration(1e-9), 1e-9);
    const double unusables[] = {0.0, -0.0, -1.0, NAN, INFINITY, -INFINITY};
    for (double unusable : unusables) {
        EXPECT_EQ(qm_core_report_fcp_safe_duration(unusable), 0.04) << unusable;
    }
}

TEST(ReportFcpTime, TimeValuesInFramesOrIn90000ths) {
    struct Case {
        const char* what;
        bool present;
        double seconds;
        double fps;
        std::int64_t value;
        std::int64_t timescale;
    };
    const Case cases[] = {
        {"10 s at 23.976", true, 10.0, 23.976, 240240, 24000},
        {"10 s at 29.97", true, 10.0, 29.97, 300300, 30000},
        {"10 s at 25", true, 10.0, 25.0, 25000, 2500},
        {"safe duration at 25", true, 0.04, 25.0, 100, 2500},
        {"half a frame rounds away from zero", true, 0.02, 25.0, 100, 2500},
        {"just under half a frame", true, 0.0199, 25.0, 0, 2500},
        {"zero seconds", true, 0.0, 25.0, 0, 2500},
        {"negative seconds", true, -3.0, 25.0, 0, 2500},
        {"NaN seconds", true, NAN, 25.0, 0, 2500},
        {"infinite seconds count as 0", true, INFINITY, 24.0, 0, 2400},
        {"frames limited", true, 1e300, 24.0, 100 * (INT64_MAX / 100 - 1), 2400},
        {"frames limited at 1001", true, 1e300, 23.976, 1001 * (INT64_MAX / 1001 - 1), 24000},
        {"frames overflow to infinity", true, 1e307, 120.0, 0, 12000},
        {"no rate", false, 10.0, 25.0, 900000, 90000},
        {"unusable rate", true, 10.0, 0.5, 900000, 90000},
        {"NaN rate", true, 10.0, NAN, 900000, 90000},
        {"ticks rounded", false, 1.0 / 180000.0, 0.0, 1, 90000},
        {"no ticks", false, 0.0, 0.0, 0, 90000},
        {"ticks limited", false, 1e300, 0.0, 102481911520607, 90000},
        {"ticks just below the limit", false, 1138687905.784511, 0.0, 102481911520606, 90000},
        {"ticks overflow to infinity", false, 1e306, 0.0, 0, 90000},
    };
    for (const Case& c : cases) {
        const QMCoreReportTimeValue time = qm_core_report_fcp_time(c.present, c.seconds, c.fps);
        EXPECT_EQ(time.value, c.value) << c.what;
        EXPECT_EQ(time.timescale, c.timescale) << c.what;
    }
}

TEST(ReportFcpTime, MarkerOffsetsAreClampedIntoTheClip) {
    struct Case {
        double offset;
        double duration;
        double expected;
    };
    const Case cases[] = {
        {12.0, 10.0, 9.96},    {-1.0, 10.0, 0.0},  {3.0, 10.0, 3.0}, {NAN, 10.0, 0.0},
        {INFINITY, 10.0, 0.0}, {5.0, NAN, 0.0},    {5.0, 0.02, 0.0}, {5.0, INFINITY, 5.0},
        {5.0, -INFINITY, 0.0}, {9.96, 10.0, 9.96},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(qm_core_report_fcp_marker_offset(c.offset, c.duration), c.expected)
            << c.offset << " in " << c.duration;
    }
}

TEST(ReportFcpTime, RatingCodes) {
    EXPECT_EQ(qm_core_report_fcp_rating(1, -1), QM_CORE_REPORT_FCP_RATING_CIRCLE);
    EXPECT_EQ(qm_core_report_fcp_rating(1, 0), QM_CORE_REPORT_FCP_RATING_CIRCLE);
    EXPECT_EQ(qm_core_report_fcp_rating(0, 3), QM_CORE_REPORT_FCP_RATING_GOOD);
    EXPECT_EQ(qm_core_report_fcp_rating(0, -1), QM_CORE_REPORT_FCP_RATING_BAD);
    EXPECT_EQ(qm_core_report_fcp_rating(0, INT64_MIN), QM_CORE_REPORT_FCP_RATING_BAD);
    EXPECT_EQ(qm_core_report_fcp_rating(0, 0), QM_CORE_REPORT_FCP_RATING_NONE);
}

} // namespace
