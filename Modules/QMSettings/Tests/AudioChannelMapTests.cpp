#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/AudioChannelMap.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

} // namespace

TEST(AudioChannelMap, BuildingNormalisesChannelAndGain) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::int64_t channel;
        double gain;
        std::int32_t expectedChannel;
        double expectedGain;
    } rows[] = {
        {-3, 2.5, 0, 2.0},
        {20, 0.333, 15, 0.33},
        {4, 0.125, 4, 0.13}, // a half rounds away from
                             // zero
        {4, 1.005, 4, 1.0},  // 1.005 * 100 falls just below 100.5 in double precision
        {4, 0.5049, 4, 0.5},
        {4, -0.2, 4, 0.0},
        {0, infinity, 0, 1.0}, // a non-finite gain
                               // takes 1.0
        {0, -infinity, 0, 1.0},
        {0, nan, 0, 1.0},
        {15, 2.0, 15, 2.0},
        {16, 1.999, 15, 2.0},
        {INT64_MIN, 0.0, 0, 0.0},
        {INT64_MAX, 1.0, 15, 1.0},
    };
    for (const auto& row : rows) {
        const AudioChannelMap map(row.channel, row.gain);
        EXPECT_EQ(map.inputChannel(), row.expectedChannel) << row.channel;
        EXPECT_EQ(map.gain(), row.expectedGain) << row.gain;
        EXPECT_EQ(map.normalized(), map) << "a held map is already normalised";
    }
    EXPECT_FALSE(std::signbit(AudioChannelMap(0, -0.0).gain())) << "no negative zero";
}

TEST(AudioChannelMap, NormalisingFunctionsAndRanges) {
    EXPECT_EQ(AudioChannelMap::inputChannelRange, (ClosedRange<std::int32_t>{0, 15}));
    EXPECT_EQ(AudioChannelMap::gainRange, (ClosedRange<double>{0.0, 2.0}));
    EXPECT_EQ(AudioChannelMap::normalizedInputChannel(-1), 0);
    EXPECT_EQ(AudioChannelMap::normalizedInputChannel(7), 7);
    EXPECT_EQ(AudioChannelMap::normalizedInputChannel(99), 15);
    EXPECT_EQ(AudioChannelMap::normalizedGain(0.125), 0.13);
    EXPECT_EQ(AudioChannelMap::normalizedGain(3), 2.0);
}

TEST(AudioChannelMap, GainInHundredths) {
    const struct {
        double gain;
        std::int32_t hundredths;
    } rows[] = {{1.0, 100},  {0.0, 0},     {2.0, 200}, {0.33, 33},
                {0.125, 13}, {1.005, 100}, {9.0, 200}, {0.07, 7}};
    for (const auto& row : rows) {
        EXPECT_EQ(AudioChannelMap(0, row.gain).gainHundredths(), row.hundredths) << row.gain;
    }
}

TEST(AudioChannelMap, DefaultMapsPerChannelCount) {
    const struct {
        AudioChannelCountOption option;
        std::size_t count;
    } rows[] = {{AudioChannelCountOption::mono, 1},
                {AudioChannelCountOption::stereo, 2},
                {AudioChannelCountOption::ch4, 4},
                {AudioChannelCountOption::ch8, 8},
                {AudioChannelCountOption::ch16, 16}};
    for (const auto& row : rows) {
        const auto maps = AudioChannelMap::defaultMap(row.option);
        ASSERT_EQ(maps.size(), row.count) << row.option.rawValue();
        for (std::size_t index = 0; index < maps.size(); ++index) {
            EXPECT_EQ(maps[index].inputChannel(), static_cast<std::int32_t>(index));
            EXPECT_EQ(maps[index].gain(), 1.0);
        }
    }
    EXPECT_EQ(AudioChannelMap::monoDefault(), AudioChannelMap::defaultMap(AudioChannelCountOption::mono));
    EXPECT_EQ(AudioChannelMap::stereoDefault(), AudioChannelMap::defaultMap(AudioChannelCountOption::stereo));
    EXPECT_EQ(AudioChannelMap::quadDefault(), AudioChannelMap::defaultMap(AudioChannelCountOption::ch4));
    EXPECT_EQ(AudioChannelMap::eightDefault(), AudioChannelMap::defaultMap(AudioChannelCountOption::ch8));
    EXPECT_EQ(AudioChannelMap::sixteenDefault(), AudioChannelMap::defaultMap(AudioChannelCountOption::ch16));
}

TEST(AudioChannelMap, GoldenJSONDecodesAndRoundTrips) {
    const auto decoded = fromJSON<AudioChannelMap>(parsed(R"({"inputChannel": 3, "gain": 0.75})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value(), AudioChannelMap(3, 0.75));
    EXPECT_EQ(qm_settings_json::dumpCompact(toJSON(*decoded)).value(), R"({"gain":0.75,"inputChannel":3})");

    for (const AudioChannelMap& map :
         {AudioChannelMap(0, 1.0), AudioChannelMap(15, 0.33), AudioChannelMap(7, 0.0),
          AudioChannelMap(1, 2.0), AudioChannelMap(2, 0.07)}) {
        const auto text = qm_settings_json::dumpCompact(toJSON(map)).value();
        const auto again = fromJSON<AudioChannelMap>(parsed(text.c_str()));
        ASSERT_TRUE(again.hasValue()) << text;
        EXPECT_EQ(again.value(), map) << text;
    }
}

TEST(AudioChannelMap, DecodingNormalisesOutOfRangeValues) {
    const struct {
        const char* json;
        std::int32_t channel;
        double gain;
    } rows[] = {
        {R"({"inputChannel": 99, "gain": 9})", 15, 2.0},
        {R"({"inputChannel": -5, "gain": -1})", 0, 0.0},
        {R"({"inputChannel": 2.0, "gain": 0.125})", 2, 0.13},
        {R"({"inputChannel": 1, "gain": 1, "extra": "ignored"})", 1, 1.0},
    };
    for (const auto& row : rows) {
        const auto decoded = fromJSON<AudioChannelMap>(parsed(row.json));
        ASSERT_TRUE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded->inputChannel(), row.channel) << row.json;
        EXPECT_EQ(decoded->gain(), row.gain) << row.json;
    }
}

TEST(AudioChannelMap, HostileJSONFailsAsAValue) {
    using Error = AudioChannelMap::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"({"inputChannel": 1})", Error::missingKey},
        {R"({"gain": 1})", Error::missingKey},
        {R"({})", Error::missingKey},
        {R"({"inputChannel": "1", "gain": 1})", Error::wrongType},
        {R"({"inputChannel": 1, "gain": "1"})", Error::wrongType},
        {R"({"inputChannel": 1.5, "gain": 1})", Error::wrongType},
        {R"({"inputChannel": true, "gain": 1})", Error::wrongType},
        {R"({"inputChannel": 1, "gain": false})", Error::wrongType},
        {R"({"inputChannel": null, "gain": 1})", Error::wrongType},
        {R"({"inputChannel": 1e300, "gain": 1})", Error::wrongType},
        {R"({"inputChannel": 18446744073709551615, "gain": 1})", Error::wrongType},
        {R"({"inputChannel": [1], "gain": {"a": 1}})", Error::wrongType},
        {R"([1, 1])", Error::notAnObject},
        {R"("map")", Error::notAnObject},
        {"null", Error::notAnObject},
    };
    for (const auto& row : rows) {
        const auto decoded = fromJSON<AudioChannelMap>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded.error(), row.error) << row.json;
    }
    // JSON text cannot hold a non-finite number, but a value built in memory can.
    QMJSON infinite = QMJSON::object();
    infinite["inputChannel"] = 1;
    infinite["gain"] = std::numeric_limits<double>::infinity();
    ASSERT_FALSE(fromJSON<AudioChannelMap>(infinite).hasValue());
    EXPECT_EQ(fromJSON<AudioChannelMap>(infinite).error(), Error::wrongType);
}

TEST(AudioChannelMap, EqualityAndHashingCoverBothFields) {
    std::unordered_set<AudioChannelMap> maps{AudioChannelMap(0, 1.0), AudioChannelMap(0, 1.0),
                                             AudioChannelMap(1, 1.0), AudioChannelMap(0, 0.5)};
    EXPECT_EQ(maps.size(), 3u);
    EXPECT_NE(AudioChannelMap(0, 1.0), AudioChannelMap(1, 1.0));
    EXPECT_NE(AudioChannelMap(0, 1.0), AudioChannelMap(0, 0.99));
    EXPECT_EQ(AudioChannelMap(0, 0.999), AudioChannelMap(0, 1.0)) << "equal once rounded to hundredths";
}
