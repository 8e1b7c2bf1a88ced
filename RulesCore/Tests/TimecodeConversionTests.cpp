#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

constexpr QMCoreTimecodeComponents tc(unsigned h, unsigned m, unsigned s, unsigned f) {
    return QM_CORE_TIMECODE_COMPONENTS(h, m, s, f);
}

struct BoundaryCase {
    const char* label;
    QMCoreTimecodeComponents components;
    int32_t rate;
    int64_t frameCount;
};

// Drop-frame labels at the minute and ten-minute boundaries, both directions.
TEST(TimecodeConversion, DropFrameBoundariesConvertBothWays) {
    const BoundaryCase cases[] = {
        {"00:00:00;00 @29.97", tc(0, 0, 0, 0), 30, 0},
        {"00:00:59;29 @29.97", tc(0, 0, 59, 29), 30, 1799},
        {"00:01:00;02 @29.97", tc(0, 1, 0, 2), 30, 1800},
        {"00:01:00;03 @29.97", tc(0, 1, 0, 3), 30, 1801},
        {"00:01:59;29 @29.97", tc(0, 1, 59, 29), 30, 3597},
        {"00:02:00;02 @29.97", tc(0, 2, 0, 2), 30, 3598},
        {"00:09:59;29 @29.97", tc(0, 9, 59, 29), 30, 17981},
        {"00:10:00;00 @29.97", tc(0, 10, 0, 0), 30, 17982},
        {"00:10:00;01 @29.97", tc(0, 10, 0, 1), 30, 17983},
        {"00:10:59;29 @29.97", tc(0, 10, 59, 29), 30, 19781},
        {"00:11:00;02 @29.97", tc(0, 11, 0, 2), 30, 19782},
        {"01:00:00;00 @29.97", tc(1, 0, 0, 0), 30, 107892},
        {"10:00:00;00 @29.97", tc(10, 0, 0, 0), 30, 1078920},
        {"23:59:59;29 @29.97", tc(23, 59, 59, 29), 30, 2589407},
        {"00:00:59;59 @59.94", tc(0, 0, 59, 59), 60, 3599},
        {"00:01:00;04 @59.94", tc(0, 1, 0, 4), 60, 3600},
        {"00:01:00;05 @59.94", tc(0, 1, 0, 5), 60, 3601},
        {"00:01:59;59 @59.94", tc(0, 1, 59, 59), 60, 7195},
        {"00:02:00;04 @59.94", tc(0, 2, 0, 4), 60, 7196},
        {"00:09:59;59 @59.94", tc(0, 9, 59, 59), 60, 35963},
        {"00:10:00;00 @59.94", tc(0, 10, 0, 0), 60, 35964},
        {"00:10:00;01 @59.94", tc(0, 10, 0, 1), 60, 35965},
        {"00:10:59;59 @59.94", tc(0, 10, 59, 59), 60, 39563},
        {"00:11:00;04 @59.94", tc(0, 11, 0, 4), 60, 39564},
        {"01:00:00;00 @59.94", tc(1, 0, 0, 0), 60, 215784},
        {"23:59:59;59 @59.94", tc(23, 59, 59, 59), 60, 5178815},
        {"00:01:00;08 @119.88", tc(0, 1, 0, 8), 120, 7200},
        {"00:10:00;00 @119.88", tc(0, 10, 0, 0), 120, 71928},
    };
    for (const BoundaryCase& c : cases) {
        EXPECT_EQ(qm_core_timecode_components_to_frame_count(c.components, c.rate, 1), c.frameCount)
            << c.label;
        EXPECT_EQ(qm_core_timecode_frame_count_to_components(c.frameCount, c.rate, 1), c.components)
            << c.label;
    }
}

// Every label of a day, in order, with the dropped frame numbers skipped.
TEST(TimecodeConversion, EveryDropFrameLabelOfADayRoundTrips) {
    for (const int32_t rate : {30, 60}) {
        const unsigned dropped = static_cast<unsigned>(rate) / 15;
        int64_t expected = 0;
        int mismatches = 0;
        for (unsigned h = 0; h < 24; ++h) {
            for (unsigned m = 0; m < 60; ++m) {
                for (unsigned s = 0; s < 60; ++s) {
                    for (unsigned f = 0; f < static_cast<unsigned>(rate); ++f) {
                        if (s == 0 && m % 10 != 0 && f < dropped) {
                            continue;
                        }
                        const QMCoreTimecodeComponents label = tc(h, m, s, f);
                        if (qm_core_timecode_components_to_frame_count(label, rate, 1) != expected ||
                            qm_core_timecode_frame_count_to_components(expected, rate, 1) != label) {
                            ++mismatches;
                        }
                        ++expected;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "rate " << rate;
        EXPECT_EQ(expected, qm_core_timecode_frames_per_day(static_cast<uint32_t>(rate), 1))
            << "rate " << rate;
        EXPECT_EQ(qm_core_timecode_frame_count_to_components(expected, rate, 1), tc(0, 0, 0, 0))
            << "a whole day wraps to midnight at rate " << rate;
    }
}

TEST(TimecodeConversion, NonDropFrameAndSubstitutedInputs) {
    const BoundaryCase cases[] = {
        {"01:00:00:00 @25", tc(1, 0, 0, 0), 25, 90000},
        {"23:59:59:23 @24", tc(23, 59, 59, 23), 24, 2073599},
        {"00:01:00:00 @30 without drop-frame", tc(0, 1, 0, 0), 30, 1800},
        {"rate 0 counts as 24", tc(0, 0, 1, 0), 0, 24},
        {"rate -30 counts as 24", tc(0, 0, 1, 1), -30, 25},
    };
    for (const BoundaryCase& c : cases) {
        EXPECT_EQ(qm_core_timecode_components_to_frame_count(c.components, c.rate, 0), c.frameCount)
            << c.label;
        EXPECT_EQ(qm_core_timecode_frame_count_to_components(c.frameCount, c.rate, 0), c.components)
            << c.label;
    }
    EXPECT_EQ(qm_core_timecode_components_to_frame_count(tc(25, 0, 0, 0), 25, 0), 90000) << "hours modulo 24";
    EXPECT_EQ(qm_core_timecode_components_to_frame_count(tc(0, 0, 75, 3), 25, 0), 75 * 25 + 3)
        << "seconds are taken as they are";
    EXPECT_EQ(qm_core_timecode_frame_count_to_components(-5, 30, 1), tc(0, 0, 0, 0))
        << "a negative count is 0";
    EXPECT_EQ(qm_core_timecode_frame_count_to_components(INT64_MIN, 25, 0), tc(0, 0, 0, 0));
    EXPECT_EQ(qm_core_timecode_frame_count_to_components(24 * 86400, 24, 0), tc(0, 0, 0, 0)) << "hours wrap";
    EXPECT_EQ(qm_core_timecode_frame_count_to_components(299, 300, 0), tc(0, 0, 0, 299 % 256))
        << "frames modulo 256";
    // A huge count still lands on a valid label of the day.
    const QMCoreTimecodeComponents last = qm_core_timecode_frame_count_to_components(INT64_MAX, 30, 1);
    EXPECT_LT(last & 0xFFu, 24u);
    EXPECT_LT((last >> 8) & 0xFFu, 60u);
    EXPECT_LT((last >> 16) & 0xFFu, 60u);
    EXPECT_LT(last >> 24, 30u);
}

TEST(TimecodeConversion, DropFrameRequestIsIgnoredWithoutADropFrameForm) {
    for (const int32_t rate : {24, 25, 50, 45}) {
        const QMCoreTimecodeComponents label = tc(0, 1, 0, 0);
        EXPECT_EQ(qm_core_timecode_components_to_frame_count(label, rate, 1), 60 * rate) << rate;
        EXPECT_EQ(qm_core_timecode_frame_count_to_components(60 * rate, rate, 1), label) << rate;
    }
    EXPECT_EQ(qm_core_timecode_components_to_frame_count(tc(0, 1, 0, 0), 0, 1), 1440)
        << "rate 0 is 24: no drop";
    EXPECT_EQ(qm_core_timecode_components_to_frame_count(tc(0, 1, 0, 0), 30, 1), 1798)
        << "a dropped label counts from the frame before it, without a range test";
    EXPECT_EQ(qm_core_timecode_components_to_frame_count(tc(0, 1, 0, 6), 90, 1), 5400)
        << "90 fps drops 6 frame numbers";
}

TEST(TimecodeConversion, FramesPerDay) {
    struct Case {
        uint32_t rate;
        bool dropFrame;
        int64_t frames;
    };
    const Case cases[] = {
        {30, true, 2589408},   {60, true, 5178816},
        {120, true, 10357632}, {90, true, 90 * 86400 - 6 * 1296},
        {30, false, 2592000},  {24, false, 2073600},
        {1, false, 86400},     {120, false, 10368000},
        {25, true, 0},         {24, true, 0},
        {0, false, 0},         {121, false, 0},
        {121, true, 0},        {UINT32_MAX, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_timecode_frames_per_day(c.rate, c.dropFrame ? 1 : 0), c.frames)
            << c.rate << (c.dropFrame ? " drop-frame" : "");
    }
}

TEST(TimecodeConversion, DropFrameForms) {
    struct Case {
        int32_t rate;
        uint32_t dropped;
    };
    const Case cases[] = {{30, 2}, {60, 4}, {90, 6}, {120, 8}, {150, 10}, {24, 0}, {25, 0},
                          {50, 0}, {15, 0}, {0, 0},  {-30, 0}, {31, 0},   {45, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_timecode_drop_frames_per_minute(c.rate), c.dropped) << c.rate;
        EXPECT_EQ(qm_core_timecode_supports_drop_frame_nominal(c.rate), c.dropped != 0 ? 1 : 0) << c.rate;
    }
}

} // namespace
