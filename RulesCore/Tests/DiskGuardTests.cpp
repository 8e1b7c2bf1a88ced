#include <RulesCore/qm_core.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr int64_t floorBytes = 268435456;

struct ReserveCase {
    const char* name;
    int64_t freeBytes;
    double demand;
    uint8_t status;
    int64_t reserve;
};

TEST(DiskGuardReserve, FloorShareOfFreeSpaceAndNinetySecondsOfDemand) {
    const ReserveCase cases[] = {
        {"10 GB free, no demand: the floor", 10000000000, 0.0, 1, floorBytes},
        {"100 GB free, no demand: 1/200 of free", 100000000000, 0.0, 1, 500000000},
        {"100 GB free, 20 MB/s: 90 s of demand", 100000000000, 20000000.0, 1, 1800000000},
        {"no free bytes: the floor", 0, 0.0, 1, floorBytes},
        {"negative free bytes: the floor", -5, 1.0, 1, floorBytes},
        {"share equal to the floor", floorBytes * 200 + 199, 0.0, 1, floorBytes},
        {"share one above the floor", (floorBytes + 1) * 200, 0.0, 1, floorBytes + 1},
        {"90 s of demand is truncated", 0, 3000000.25, 1, 270000022},
        {"90 s of demand just below 2^63", 0, 1e17, 1, 9000000000000000000},
        {"negative zero demand: the base", 100000000000, -0.0, 1, 500000000},
        {"NaN demand", 100000000000, nan, 2, 0},
        {"infinite demand", 100000000000, inf, 2, 0},
        {"negative infinite demand", 100000000000, -inf, 2, 0},
        {"negative demand", 100000000000, -1.0, 2, 0},
        {"90 s of demand reaches 2^63", 0, 9223372036854775808.0 / 90.0 * 1.0000001, 2, 0},
        {"90 s of demand overflows a double", 0, std::numeric_limits<double>::max(), 2, 0},
    };
    for (const auto& c : cases) {
        const QMCoreDiskGuardInt64Result result = qm_core_disk_guard_reserve(c.freeBytes, c.demand);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.value, c.reserve) << c.name;
    }
}

struct RemainingCase {
    const char* name;
    int64_t freeBytes;
    bool known;
    double demand;
    uint8_t status;
    double seconds;
};

TEST(DiskGuardRemaining, SecondsAboveTheReserve) {
    const RemainingCase cases[] = {
        {"1 GB free at 1 MB/s", 1000000000, true, 1000000.0, 1, 731.564544},
        {"100 GB at 20 MB/s", 100000000000, true, 20000000.0, 1,
         (100000000000.0 - 1800000000.0) / 20000000.0},
        {"free below the reserve: 0 s", 100000000, true, 1000000.0, 1, 0.0},
        {"free exactly the reserve: 0 s", floorBytes, true, 1.0, 1, 0.0},
        {"free bytes absent", 1000000000, false, 1000000.0, 0, 0.0},
        {"negative free bytes", -1, true, 1000000.0, 0, 0.0},
        {"no demand", 1000000000, true, 0.0, 0, 0.0},
        {"negative zero demand", 1000000000, true, -0.0, 0, 0.0},
        {"NaN demand", 1000000000, true, nan, 2, 0.0},
        {"NaN demand beats absent free bytes", 1000000000, false, nan, 2, 0.0},
        {"infinite demand", 1000000000, true, inf, 2, 0.0},
        {"negative demand", 1000000000, true, -1.0, 2, 0.0},
        {"90 s of demand does not fit", 1000000000, false, 1e18, 2, 0.0},
    };
    for (const auto& c : cases) {
        const QMCoreDiskGuardDoubleResult result =
            qm_core_disk_guard_remaining(c.freeBytes, c.known ? 1 : 0, c.demand);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_DOUBLE_EQ(result.value, c.seconds) << c.name;
    }
}

TEST(DiskGuardRemaining, WithAGivenReserve) {
    struct Case {
        const char* name;
        int64_t freeBytes;
        int64_t reserve;
        double demand;
        uint8_t status;
        double seconds;
    };
    const Case cases[] = {
        {"1 GB with a 1e8 reserve at 1 MB/s", 1000000000, 100000000, 1000000.0, 1, 900.0},
        {"reserve above free: 0 s", 1000, 2000, 10.0, 1, 0.0},
        {"a negative reserve counts as none", 1000, -500, 10.0, 1, 100.0},
        {"no floor of its own", 1000, 0, 10.0, 1, 100.0},
        {"negative free bytes", -1, 0, 1000000.0, 0, 0.0},
        {"no demand", 1000000000, 0, 0.0, 0, 0.0},
        {"a negative demand counts as none", 1000000000, 0, -5.0, 0, 0.0},
        {"NaN demand", 1000000000, 0, nan, 2, 0.0},
        {"infinite demand", 1000000000, 0, inf, 2, 0.0},
        {"NaN demand beats negative free bytes", -1, 0, nan, 2, 0.0},
    };
    for (const auto& c : cases) {
        const QMCoreDiskGuardDoubleResult result =
            qm_core_disk_guard_remaining_with_reserve(c.freeBytes, c.reserve, c.demand);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_DOUBLE_EQ(result.value, c.seconds) << c.name;
    }
}

struct StageCase {
    uint8_t previous;
    bool known;
    double seconds;
    uint8_t stage;
};

TEST(DiskGuardStage, ThresholdsWithHysteresis) {
    constexpr uint8_t normal = QM_CORE_DISK_GUARD_STAGE_NORMAL;
    constexpr uint8_t caution = QM_CORE_DISK_GUARD_STAGE_CAUTION;
    constexpr uint8_t danger = QM_CORE_DISK_GUARD_STAGE_DANGER;
    const StageCase cases[] = {
        {normal, true, 599.9, danger},    {normal, true, 600.0, caution},  {caution, true, 1000.0, caution},
        {danger, true, 1000.0, danger},   {danger, true, 1200.0, danger},  {danger, true, 1200.1, caution},
        {normal, true, 1799.9, caution},  {normal, true, 1800.0, normal},  {caution, true, 1800.0, caution},
        {caution, true, 2700.0, caution}, {danger, true, 2700.0, caution}, {caution, true, 2700.1, normal},
        {normal, true, 2700.1, normal},   {normal, true, 0.0, danger},     {normal, true, -10.0, danger},
        {danger, false, 10.0, normal},    {danger, true, nan, normal},     {danger, true, inf, normal},
        {danger, true, -inf, normal},     {7, true, 2000.0, caution},      {7, true, 1000.0, caution},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_disk_guard_stage(c.previous, c.known ? 1 : 0, c.seconds), c.stage)
            << "previous " << int(c.previous) << ", known " << c.known << ", " << c.seconds << " s";
    }
}

struct FinalizeCase {
    bool remainingKnown;
    uint64_t freeBytes;
    bool freeKnown;
    double seconds;
    bool finalize;
};

TEST(DiskGuardFinalize, FixedFloors) {
    const FinalizeCase cases[] = {
        {false, 536870911, true, 0.0, true},
        {false, 536870912, true, 0.0, false},
        {true, 536870912, true, 89.9, true},
        {true, 536870912, true, 90.0, false},
        {true, 0, false, 90.0, false},
        {true, 0, false, 89.999, true},
        {false, 0, false, 0.0, false},
        {false, 0, true, 1e9, true},
        {true, 1000000000000, true, nan, false},
        {false, static_cast<uint64_t>(int64_t{-1}), true, 0.0, false}, // a negative count never counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_disk_guard_should_finalize(c.remainingKnown ? 1 : 0, c.freeBytes,
                                                     c.freeKnown ? 1 : 0, c.seconds),
                  c.finalize ? 1 : 0)
            << c.freeBytes << " bytes (known " << c.freeKnown << "), " << c.seconds << " s (known "
            << c.remainingKnown << ")";
    }
}

TEST(DiskGuardFinalize, CallerGivenLimits) {
    struct Case {
        int64_t freeBytes, limit;
        double seconds, secondsLimit;
        bool finalize;
    };
    const Case cases[] = {
        {99, 100, 1000.0, 10.0, true},  {100, 100, 1000.0, 10.0, false}, {0, 100, 1000.0, 10.0, true},
        {-1, 100, 1000.0, 10.0, false}, {1000, 100, 9.9, 10.0, true},    {1000, 100, 10.0, 10.0, false},
        {1000, 100, 0.0, 10.0, true},   {1000, 100, -0.5, 10.0, false},  {1000, 100, nan, 10.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_disk_guard_finalize_with_limits(c.freeBytes, c.limit, c.seconds, c.secondsLimit),
                  c.finalize ? 1 : 0)
            << c.freeBytes << "/" << c.limit << " bytes, " << c.seconds << "/" << c.secondsLimit << " s";
    }
}

TEST(DiskGuardTrustedMeasured, WithinHalfTheExpectedAndTwiceTheEstimate) {
    struct Case {
        double measured, estimated, overlap;
        bool trusted;
    };
    const Case cases[] = {
        {50.0, 100.0, 0.0, true},   {49.9, 100.0, 0.0, false},    {200.0, 100.0, 0.0, true},
        {200.1, 100.0, 0.0, false}, {100.0, 100.0, 100.0, false}, {100.0, 100.0, 150.0, false},
        {25.0, 100.0, 50.0, true},  {24.9, 100.0, 50.0, false},   {50.0, 100.0, -30.0, true},
        {0.0, 100.0, 0.0, false},   {-1.0, 100.0, 0.0, false},    {50.0, 0.0, 0.0, false},
        {50.0, -100.0, 0.0, false}, {nan, 100.0, 0.0, false},     {inf, 100.0, 0.0, false},
        {50.0, nan, 0.0, false},    {50.0, inf, 0.0, false},      {50.0, 100.0, nan, false},
        {50.0, 100.0, inf, false},  {50.0, 100.0, -inf, false},
    };
    for (const auto& c : cases) {
        const QMCoreDiskGuardDoubleResult result =
            qm_core_disk_guard_trusted_measured(c.measured, c.estimated, c.overlap);
        EXPECT_EQ(result.status, c.trusted ? QM_CORE_DISK_GUARD_STATUS_VALUE : QM_CORE_DISK_GUARD_STATUS_NONE)
            << c.measured << " against " << c.estimated << " overlap " << c.overlap;
        if (c.trusted) {
            EXPECT_EQ(result.value, c.measured);
        } else {
            EXPECT_EQ(result.value, 0.0);
        }
    }
}

} // namespace
