#include <QMTimecode/QMMediaTimecode.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr QMCoreTimecodeComponents tc(unsigned hours, unsigned minutes, unsigned seconds, unsigned frames) {
    return QM_CORE_TIMECODE_COMPONENTS(hours, minutes, seconds, frames);
}

struct ConversionCase {
    const char* name;
    std::int64_t frameCount;
    std::int32_t nominalRate;
    bool dropFrame;
    QMCoreTimecodeComponents components;
    // Whether the components convert back to the same count (not so for wrapped or clamped counts).
    bool roundTrips;
};

const ConversionCase kConversions[] = {
    {"29.97 DF start", 0, 30, true, tc(0, 0, 0, 0), true},
    {"29.97 DF last frame of minute 0", 1799, 30, true, tc(0, 0, 59, 29), true},
    {"29.97 DF first frame of minute 1 skips ;00 and ;01", 1800, 30, true, tc(0, 1, 0, 2), true},
    {"29.97 DF last frame of minute 1", 3597, 30, true, tc(0, 1, 59, 29), true},
    {"29.97 DF minute 2", 3598, 30, true, tc(0, 2, 0, 2), true},
    {"29.97 DF last frame before minute 10", 17981, 30, true, tc(0, 9, 59, 29), true},
    {"29.97 DF minute 10 keeps ;00", 17982, 30, true, tc(0, 10, 0, 0), true},
    {"29.97 DF minute 10 second frame", 17983, 30, true, tc(0, 10, 0, 1), true},
    {"29.97 DF minute 11 skips again", 17982 + 1800, 30, true, tc(0, 11, 0, 2), true},
    {"29.97 DF one hour", 107892, 30, true, tc(1, 0, 0, 0), true},
    {"29.97 DF ten hours", 1078920, 30, true, tc(10, 0, 0, 0), true},
    {"29.97 DF last frame of the day", 2589407, 30, true, tc(23, 59, 59, 29), true},
    {"29.97 DF wraps at 24 hours", 2589408, 30, true, tc(0, 0, 0, 0), false},
    {"30 NDF minute 1", 1800, 30, false, tc(0, 1, 0, 0), true},
    {"59.94 DF last frame of minute 0", 3599, 60, true, tc(0, 0, 59, 59), true},
    {"59.94 DF minute 1 skips four", 3600, 60, true, tc(0, 1, 0, 4), true},
    {"59.94 DF minute 10 keeps ;00", 35964, 60, true, tc(0, 10, 0, 0), true},
    {"59.94 DF one hour", 215784, 60, true, tc(1, 0, 0, 0), true},
    {"119.88 DF minute 1 skips eight", 7200, 120, true, tc(0, 1, 0, 8), true},
    {"25 one hour", 90000, 25, false, tc(1, 0, 0, 0), true},
    {"25 ignores a drop-frame request", 1500, 25, true, tc(0, 1, 0, 0), true},
    {"24 ignores a drop-frame request", 1440, 24, true, tc(0, 1, 0, 0), true},
    {"24 wraps at 24 hours", 2073600, 24, false, tc(0, 0, 0, 0), false},
    {"rate 0 counts as 24", 24, 0, false, tc(0, 0, 1, 0), true},
    {"negative rate counts as 24", 47, -30, false, tc(0, 0, 1, 23), true},
    {"negative count counts as 0", -5, 30, true, tc(0, 0, 0, 0), false},
    {"lowest count", std::numeric_limits<std::int64_t>::min(), 30, false, tc(0, 0, 0, 0), false},
};

TEST(QMMediaTimecode, DisplayComponentsForFrameCount) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMTimecodeDisplayComponentsForFrameCount(c.frameCount, c.nominalRate, c.dropFrame),
                  c.components);
    }
}

TEST(QMMediaTimecode, FrameCountForDisplayComponents) {
    for (const ConversionCase& c : kConversions) {
        if (!c.roundTrips) {
            continue;
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMTimecodeFrameCountForDisplayComponents(c.components, c.nominalRate, c.dropFrame),
                  c.frameCount);
    }
    // Hours beyond a day fold back; minutes and seconds are taken as given.
    EXPECT_EQ(QMTimecodeFrameCountForDisplayComponents(tc(25, 0, 0, 0), 25, false), 90000);
    EXPECT_EQ(QMTimecodeFrameCountForDisplayComponents(tc(0, 0, 75, 0), 25, false), 1875);
}

// Every frame of the first twenty minutes at 29.97 DF names a label that leads back to it.
TEST(QMMediaTimecode, DropFrameRoundTripAcrossMinuteBoundaries) {
    for (std::int64_t frame = 0; frame < 2 * 17982; ++frame) {
        const QMCoreTimecodeComponents label = QMTimecodeDisplayComponentsForFrameCount(frame, 30, true);
        ASSERT_EQ(QMTimecodeFrameCountForDisplayComponents(label, 30, true), frame) << "frame " << frame;
        const unsigned minutes = (label >> 8) & 0xFF;
        const unsigned seconds = (label >> 16) & 0xFF;
        const unsigned frames = label >> 24;
        if (seconds == 0 && minutes % 10 != 0) {
            ASSERT_GE(frames, 2u) << "frame " << frame << " names a dropped label";
        }
    }
}

TEST(QMMediaTimecode, FramesPerDay) {
    struct Case {
        std::uint32_t rate;
        bool dropFrame;
        std::int64_t frames;
    };
    const Case cases[] = {
        {30, true, 2589408},    {30, false, 2592000}, {60, true, 5178816}, {120, true, 10357632},
        {120, false, 10368000}, {24, false, 2073600}, {1, false, 86400},   {25, true, 0},
        {24, true, 0},          {0, false, 0},        {121, false, 0},     {0xFFFFFFFF, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << (c.dropFrame ? " DF" : " NDF"));
        EXPECT_EQ(QMTimecodeFramesPerDay(c.rate, c.dropFrame), c.frames);
    }
}

TEST(QMMediaTimecode, NominalSupportsDropFrame) {
    for (const std::int32_t rate : {30, 60, 90, 120, 150}) {
        EXPECT_TRUE(QMTimecodeNominalSupportsDropFrame(rate)) << rate;
    }
    for (const std::int32_t rate : {0, 1, 24, 25, 29, 48, 50, 100, -30}) {
        EXPECT_FALSE(QMTimecodeNominalSupportsDropFrame(rate)) << rate;
    }
}

TEST(QMMediaTimecode, RateForFPS) {
    struct Case {
        double fps;
        QMTimecodeRate rate;
    };
    const QMTimecodeRate invalid{};
    const Case cases[] = {
        {23.976, {true, 1001, 24000, 24, true}},
        {24000.0 / 1001.0, {true, 1001, 24000, 24, true}},
        {24.0, {true, 1, 24, 24, false}},
        {24.005, {true, 1, 24, 24, false}},
        {25.0, {true, 1, 25, 25, false}},
        {29.97, {true, 1001, 30000, 30, true}},
        {30.0, {true, 1, 30, 30, false}},
        {50.0, {true, 1, 50, 50, false}},
        {59.94, {true, 1001, 60000, 60, true}},
        {119.88, {true, 1001, 120000, 120, true}},
        {1000.0, {true, 1, 1000, 1000, false}},
        {23.99, invalid},
        {23.5, invalid},
        {0.5, invalid},
        {0.0, invalid},
        {-25.0, invalid},
        {1000.5, invalid},
        {std::nan(""), invalid},
        {std::numeric_limits<double>::infinity(), invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(QMTimecodeRateForFPS(c.fps), c.rate);
    }
}

TEST(QMMediaTimecode, SourceLabelIsExact) {
    struct Case {
        const char* name;
        QMCoreTimecodeComponents components;
        bool dropFrame;
        double fps;
        bool exact;
    };
    const Case cases[] = {
        {"10:00:00;00 at 29.97", tc(10, 0, 0, 0), true, 29.97, true},
        {"00:01:00;02 at 29.97", tc(0, 1, 0, 2), true, 29.97, true},
        {"dropped 00:01:00;00 at 29.97", tc(0, 1, 0, 0), true, 29.97, false},
        {"dropped 00:01:00;01 at 29.97", tc(0, 1, 0, 1), true, 30000.0 / 1001.0, false},
        {"00:10:00;00 at 29.97 is kept", tc(0, 10, 0, 0), true, 29.97, true},
        {"00:01:00;04 at 59.94", tc(0, 1, 0, 4), true, 59.94, true},
        {"dropped 00:01:00;03 at 59.94", tc(0, 1, 0, 3), true, 59.94, false},
        {"00:01:00:00 at 29.97 non-drop", tc(0, 1, 0, 0), false, 29.97, true},
        {"drop-frame at 25", tc(10, 0, 0, 0), true, 25.0, false},
        {"drop-frame at integral 30", tc(10, 0, 0, 0), true, 30.0, false},
        {"drop-frame at 23.976", tc(10, 0, 0, 0), true, 23.976, false},
        {"23:59:59:24 at 25", tc(23, 59, 59, 24), false, 25.0, true},
        {"frame 25 at 25", tc(0, 0, 0, 25), false, 25.0, false},
        {"hour 24", tc(24, 0, 0, 0), false, 25.0, false},
        {"minute 60", tc(0, 60, 0, 0), false, 25.0, false},
        {"second 60", tc(0, 0, 60, 0), false, 25.0, false},
        {"rate that does not classify", tc(1, 0, 0, 0), false, 23.5, false},
        {"no rate", tc(1, 0, 0, 0), false, 0.0, false},
        {"rate above 120", tc(1, 0, 0, 0), false, 240.0, false},
        {"frame 119 at 119.88", tc(0, 0, 0, 119), false, 119.88, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMTimecodeSourceLabelIsExact(c.components, c.dropFrame, c.fps), c.exact);
    }
}

} // namespace
