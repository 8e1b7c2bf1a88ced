#include "Look/LookJSON.h"

#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <QMSettings/Look/LookPreset.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(SourceVisualScalarPolicy, FullGateInsetClampsToZeroToFourTenths) {
    const std::pair<double, double> cases[] = {{kNaN, 0.0}, {kInf, 0.0}, {-kInf, 0.0},
                                               {-0.1, 0.0}, {0.0, 0.0},  {0.25, 0.25},
                                               {0.4, 0.4},  {0.41, 0.4}, {12.0, 0.4}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(SourceVisualScalarPolicy::fullGateInset(value), expected) << value;
    }
}

TEST(ColorMixAmountPolicy, NormalisedAndValidAmounts) {
    EXPECT_EQ(ColorMixAmountPolicy::normalized(kInf, 0.25), 0.25);
    EXPECT_EQ(ColorMixAmountPolicy::normalized(kNaN, 7.0), 7.0);
    EXPECT_EQ(ColorMixAmountPolicy::normalized(-0.3, 1.0), 0.0);
    EXPECT_EQ(ColorMixAmountPolicy::normalized(1.2, 1.0), 1.0);
    EXPECT_EQ(ColorMixAmountPolicy::normalized(0.6, 1.0), 0.6);
    for (const double valid : {0.0, 0.5, 1.0}) {
        EXPECT_TRUE(ColorMixAmountPolicy::isValid(valid)) << valid;
    }
    for (const double invalid : {kNaN, kInf, -0.001, 1.001}) {
        EXPECT_FALSE(ColorMixAmountPolicy::isValid(invalid)) << invalid;
    }
}

TEST(LookPreset, DefaultsAreANeutralLookWithAFreshIdentity) {
    const LookPreset first{.name = "Day"};
    const LookPreset second{.name = "Day"};
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.cdlEnabled);
    EXPECT_EQ(first.cdlSlope, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(first.cdlOffset, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(first.cdlPower, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(first.cdlSaturation, 1.0);
    EXPECT_FALSE(first.cdlLift || first.cdlAmount || first.cdlProcessingStyle || first.lutBookmark);
    EXPECT_EQ(first.lutStrength, 1.0);
    EXPECT_LE(
        std::abs(first.createdAt.secondsSinceReferenceDate() - QMDate::now().secondsSinceReferenceDate()),
        60.0);
}

TEST(LookPreset, GoldenJSONAndRoundTrip) {
    const auto id = *QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const LookPreset full{.id = id,
                          .name = "Dusk",
                          .createdAt = QMDate::fromSecondsSinceReferenceDate(700000000.5),
                          .cdlEnabled = true,
                          .cdlSlope = {1.1, 1.0, 0.9},
                          .cdlOffset = {0.01, 0.0, -0.02},
                          .cdlPower = {1.0, 1.2, 1.0},
                          .cdlSaturation = 0.8,
                          .cdlLift = std::vector<double>{0.0, 0.1, 0.0},
                          .cdlAmount = 0.75,
                          .cdlProcessingStyle = CDLProcessingStyle(CDLProcessingStyle::ascNoClamp),
                          .lutBookmark = std::vector<std::uint8_t>{1, 2, 3, 250},
                          .lutStrength = 0.5};
    const auto encoded = toJSON(full);
    ASSERT_TRUE(encoded.hasValue());
    const QMJSON expected = QMJSON::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Dusk",
        "createdAt":700000000.5,"cdlEnabled":true,"cdlSlope":[1.1,1.0,0.9],"cdlOffset":[0.01,0.0,-0.02],
        "cdlPower":[1.0,1.2,1.0],"cdlSaturation":0.8,"cdlLift":[0.0,0.1,0.0],"cdlAmount":0.75,
        "cdlProcessingStyle":2,"lutBookmark":"AQID+g==","lutStrength":0.5})");
    EXPECT_EQ(*encoded, expected);
    const auto decoded = fromJSON<LookPreset>(*encoded);
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(*decoded, full);
    EXPECT_EQ(std::hash<LookPreset>{}(*decoded), std::hash<LookPreset>{}(full));

    const LookPreset bare{.id = id, .name = "Bare", .createdAt = QMDate::fromSecondsSinceReferenceDate(0)};
    const auto bareJSON = toJSON(bare);
    ASSERT_TRUE(bareJSON.hasValue());
    for (const char* absent : {"cdlLift", "cdlAmount", "cdlProcessingStyle", "lutBookmark"}) {
        EXPECT_FALSE(bareJSON->contains(absent)) << absent;
    }
    const auto bareBack = fromJSON<LookPreset>(*bareJSON);
    ASSERT_TRUE(bareBack.hasValue());
    EXPECT_EQ(*bareBack, bare);
}

TEST(LookPreset, DecodingRequiresEveryRequiredKeyAndTakesNullOptionalsAsAbsent) {
    const LookPreset preset{.name = "Night", .createdAt = QMDate::fromSecondsSinceReferenceDate(10)};
    const QMJSON valid = *toJSON(preset);
    for (const char* required : {"id", "name", "createdAt", "cdlEnabled", "cdlSlope", "cdlOffset", "cdlPower",
                                 "cdlSaturation", "lutStrength"}) {
        QMJSON missing = valid;
        missing.erase(required);
        const auto decoded = fromJSON<LookPreset>(missing);
        ASSERT_FALSE(decoded.hasValue()) << required;
        EXPECT_EQ(decoded.error().kind, ClipRecordDecodingError::Kind::keyNotFound) << required;
    }
    QMJSON withNulls = valid;
    for (const char* optional : {"cdlLift", "cdlAmount", "cdlProcessingStyle", "lutBookmark"}) {
        withNulls[optional] = nullptr;
    }
    withNulls["unknown"] = "ignored";
    const auto decoded = fromJSON<LookPreset>(withNulls);
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(*decoded, preset);

    struct Bad {
        const char* key;
        QMJSON value;
    };
    const Bad bad[] = {{"cdlSlope", "1 1 1"},     {"cdlLift", QMJSON::array({1, "x"})},
                       {"cdlProcessingStyle", 3}, {"lutBookmark", "not base64!"},
                       {"lutBookmark", 12},       {"id", "not-a-uuid"},
                       {"cdlEnabled", 1},         {"lutStrength", "1"}};
    for (const auto& [key, value] : bad) {
        QMJSON broken = valid;
        broken[key] = value;
        EXPECT_FALSE(fromJSON<LookPreset>(broken).hasValue()) << key;
    }
    EXPECT_FALSE(fromJSON<LookPreset>(QMJSON::array()).hasValue());
}

TEST(LookPreset, NonFiniteNumbersCannotBeEncoded) {
    LookPreset preset{.name = "Broken"};
    preset.cdlSaturation = kNaN;
    EXPECT_FALSE(toJSON(preset).hasValue());
    preset.cdlSaturation = 1.0;
    preset.cdlLift = std::vector<double>{0.0, kInf, 0.0};
    EXPECT_FALSE(toJSON(preset).hasValue());
}
