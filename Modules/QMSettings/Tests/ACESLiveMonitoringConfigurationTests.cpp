#include "Look/LookJSON.h"

#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <gtest/gtest.h>

namespace {

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

const ACESLiveMonitoringConfiguration kConfiguration{"2.0", "ACEScct", "sRGB - Display",
                                                     "ACES 2.0 - SDR 100 nits"};

} // namespace

TEST(ACESLiveMonitoringConfiguration, GoldenJSONDecodesAndRoundTrips) {
    const auto decoded = fromJSON<ACESLiveMonitoringConfiguration>(parsed(
        R"({"version": "2.0", "inputEncoding": "ACEScct", "outputDisplay": "sRGB - Display",
            "outputView": "ACES 2.0 - SDR 100 nits", "extra": 1})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value(), kConfiguration);
    EXPECT_EQ(
        qm_settings_json::dumpCompact(toJSON(kConfiguration)).value(),
        R"({"inputEncoding":"ACEScct","outputDisplay":"sRGB - Display","outputView":"ACES 2.0 - SDR 100 nits","version":"2.0"})");
    for (const auto& configuration : {kConfiguration, ACESLiveMonitoringConfiguration{}}) {
        const auto again = fromJSON<ACESLiveMonitoringConfiguration>(toJSON(configuration));
        ASSERT_TRUE(again.hasValue());
        EXPECT_EQ(again.value(), configuration);
    }
}

TEST(ACESLiveMonitoringConfiguration, AMissingOrNonTextMemberFailsTheRead) {
    using Error = ACESLiveMonitoringConfiguration::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"({"inputEncoding": "a", "outputDisplay": "b", "outputView": "c"})", Error::missingKey},
        {R"({"version": "1", "outputDisplay": "b", "outputView": "c"})", Error::missingKey},
        {R"({"version": "1", "inputEncoding": "a", "outputView": "c"})", Error::missingKey},
        {R"({"version": "1", "inputEncoding": "a", "outputDisplay": "b"})", Error::missingKey},
        {R"({"version": 2, "inputEncoding": "a", "outputDisplay": "b", "outputView": "c"})",
         Error::wrongType},
        {R"({"version": "1", "inputEncoding": null, "outputDisplay": "b", "outputView": "c"})",
         Error::wrongType},
        {R"({"version": "1", "inputEncoding": "a", "outputDisplay": ["b"], "outputView": "c"})",
         Error::wrongType},
        {R"({"version": "1", "inputEncoding": "a", "outputDisplay": "b", "outputView": {}})",
         Error::wrongType},
        {R"("ACEScct")", Error::notAnObject},
        {R"([])", Error::notAnObject},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto decoded = fromJSON<ACESLiveMonitoringConfiguration>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error(), row.error);
    }
}

TEST(ACESLiveMonitoringConfiguration, EqualityAndHashingCoverEveryField) {
    const auto hash = [](const ACESLiveMonitoringConfiguration& c) {
        return std::hash<ACESLiveMonitoringConfiguration>{}(c);
    };
    ACESLiveMonitoringConfiguration changed[4] = {kConfiguration, kConfiguration, kConfiguration,
                                                  kConfiguration};
    changed[0].version = "1.3";
    changed[1].inputEncoding = "ACEScg";
    changed[2].outputDisplay = "Rec.1886";
    changed[3].outputView = "Un-tone-mapped";
    for (const auto& configuration : changed) {
        EXPECT_NE(configuration, kConfiguration);
        EXPECT_NE(hash(configuration), hash(kConfiguration));
    }
    EXPECT_EQ(hash(ACESLiveMonitoringConfiguration(kConfiguration)), hash(kConfiguration));
}
