#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QMCoreSDITiming timing(int32_t width, int32_t height, int64_t frameDuration, int64_t timeScale,
                       int32_t scan) {
    return QMCoreSDITiming{width, height, frameDuration, timeScale, scan};
}

struct ValidityCase {
    const char* name;
    QMCoreSDITiming timing;
    bool valid;
};

TEST(SdiTiming, ValidityNeedsARasterNonZeroRateTermsAndAKnownScan) {
    const ValidityCase cases[] = {
        {"1080p 29.97", timing(1920, 1080, 1001, 30000, 1), true},
        {"1080i 25", timing(1920, 1080, 1, 25, 2), true},
        {"1080PsF 23.98", timing(1920, 1080, 1001, 24000, 3), true},
        {"1x1 at a negative rate", timing(1, 1, -1, -50, 1), true},
        {"scan 0", timing(1920, 1080, 1, 25, 0), false},
        {"scan 4", timing(1920, 1080, 1, 25, 4), false},
        {"scan -1", timing(1920, 1080, 1, 25, -1), false},
        {"frame duration 0", timing(1920, 1080, 0, 25, 1), false},
        {"time scale 0", timing(1920, 1080, 1, 0, 1), false},
        {"width 0", timing(0, 1080, 1, 25, 1), false},
        {"height 0", timing(1920, 0, 1, 25, 1), false},
        {"negative width", timing(-1920, 1080, 1, 25, 1), false},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(qm_core_sdi_timing_is_valid(&c.timing), c.valid ? 1 : 0) << c.name;
    }
    EXPECT_EQ(qm_core_sdi_timing_is_valid(nullptr), 0);
}

struct MatchCase {
    const char* name;
    QMCoreSDITiming first;
    QMCoreSDITiming second;
    bool matches;
};

TEST(SdiTiming, MatchComparesRasterScanAndReducedRate) {
    const MatchCase cases[] = {
        {"identical", timing(1920, 1080, 1001, 30000, 1), timing(1920, 1080, 1001, 30000, 1), true},
        {"48000/2002 equals 24000/1001", timing(1920, 1080, 2002, 48000, 1),
         timing(1920, 1080, 1001, 24000, 1), true},
        {"25/1 equals 50/2 and 90000/3600", timing(1920, 1080, 3600, 90000, 2), timing(1920, 1080, 2, 50, 2),
         true},
        {"30000/1001 differs from 30/1", timing(1920, 1080, 1001, 30000, 1), timing(1920, 1080, 1, 30, 1),
         false},
        {"width differs", timing(1920, 1080, 1, 25, 1), timing(1280, 1080, 1, 25, 1), false},
        {"height differs", timing(1920, 1080, 1, 25, 1), timing(1920, 720, 1, 25, 1), false},
        {"scan differs", timing(1920, 1080, 1, 25, 1), timing(1920, 1080, 1, 25, 3), false},
        {"first invalid", timing(1920, 1080, 1, 25, 0), timing(1920, 1080, 1, 25, 0), false},
        {"second invalid", timing(1920, 1080, 1, 25, 1), timing(1920, 1080, 0, 25, 1), false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(qm_core_sdi_timing_matches(&c.first, &c.second), c.matches ? 1 : 0) << c.name;
        EXPECT_EQ(qm_core_sdi_timing_matches(&c.second, &c.first), c.matches ? 1 : 0)
            << c.name << " (swapped)";
    }
    const QMCoreSDITiming valid = timing(1920, 1080, 1, 25, 1);
    EXPECT_EQ(qm_core_sdi_timing_matches(&valid, nullptr), 0);
    EXPECT_EQ(qm_core_sdi_timing_matches(nullptr, &valid), 0);
}

TEST(SdiTiming, GreatestCommonDivisor) {
    struct Case {
        uint64_t a, b, gcd;
    };
    const Case cases[] = {
        {0, 0, 0},
        {7, 0, 7},
        {0, 9, 9},
        {12, 18, 6},
        {48000, 2002, 2},
        {60000, 1001, 1},
        {UINT64_MAX, UINT64_MAX, UINT64_MAX},
        {UINT64_MAX, 5, 5},
        {UINT64_C(1) << 63, UINT64_C(1) << 40, UINT64_C(1) << 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_sdi_timing_gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    }
}

TEST(SdiTiming, CadenceIsComparesTheReducedRate) {
    const QMCoreSDITiming p5994 = timing(1920, 1080, 1001, 60000, 1);
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 60000, 1001), 1);
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 120000, 2002), 1);
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 60, 1), 0);
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 30000, 1001), 0);
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 0, 1001), 0) << "a zero numerator is refused";
    EXPECT_EQ(qm_core_sdi_cadence_is(&p5994, 60000, 0), 0) << "a zero denominator is refused";

    const QMCoreSDITiming i2997 = timing(1920, 1080, 2002, 60000, 2);
    EXPECT_EQ(qm_core_sdi_cadence_is(&i2997, 30000, 1001), 1) << "interlaced timings have a rate too";

    const QMCoreSDITiming badScan = timing(1920, 1080, 1001, 60000, 0);
    EXPECT_EQ(qm_core_sdi_cadence_is(&badScan, 60000, 1001), 0);
    EXPECT_EQ(qm_core_sdi_cadence_is(nullptr, 60000, 1001), 0);
}

} // namespace
