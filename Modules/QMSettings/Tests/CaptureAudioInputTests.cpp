#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>
#include <QMSettings/Audio/CaptureAudioInputSelection.h>
#include <QMSettings/Audio/CaptureAudioInputSource.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

} // namespace

TEST(CaptureAudioInputSource, RawValuesAndJSON) {
    const struct {
        CaptureAudioInputSource source;
        std::string_view raw;
    } rows[] = {{CaptureAudioInputSource::embedded, "embedded"}, {CaptureAudioInputSource::analog, "analog"}};
    for (const auto& row : rows) {
        EXPECT_EQ(CaptureAudioInputSource::fromRawValue(row.raw), row.source);
        EXPECT_EQ(row.source.rawValue(), row.raw);
        EXPECT_EQ(toJSON(row.source), QMJSON(std::string(row.raw)));
        const auto decoded = fromJSON<CaptureAudioInputSource>(toJSON(row.source));
        ASSERT_TRUE(decoded.hasValue());
        EXPECT_EQ(decoded.value(), row.source);
    }
    EXPECT_EQ(CaptureAudioInputSource::fromRawValue("Embedded"), std::nullopt);
    EXPECT_EQ(fromJSON<CaptureAudioInputSource>(parsed(R"("external")")).error(),
              CaptureAudioInputSource::DecodeError::unknownRawValue);
    EXPECT_EQ(fromJSON<CaptureAudioInputSource>(parsed("0")).error(),
              CaptureAudioInputSource::DecodeError::notAText);
    EXPECT_EQ(fromJSON<CaptureAudioInputSource>(parsed("null")).error(),
              CaptureAudioInputSource::DecodeError::notAText);
}

TEST(CaptureAnalogAudioConnector, RawValuesAndJSON) {
    using C = CaptureAnalogAudioConnector;
    const struct {
        C connector;
        std::int64_t raw;
    } rows[] = {{C::unavailable, 0}, {C::xlr, 1}, {C::rca, 2}, {C::analog, 3}};
    for (const auto& row : rows) {
        EXPECT_EQ(C::fromRawValue(row.raw), row.connector);
        EXPECT_EQ(row.connector.rawValue(), row.raw);
        EXPECT_EQ(toJSON(row.connector), QMJSON(row.raw));
        const auto decoded = fromJSON<C>(toJSON(row.connector));
        ASSERT_TRUE(decoded.hasValue());
        EXPECT_EQ(decoded.value(), row.connector);
    }
    const struct {
        const char* json;
        C::DecodeError error;
    } refused[] = {
        {"4", C::DecodeError::unknownRawValue},
        {"-1", C::DecodeError::unknownRawValue},
        {"18446744073709551615", C::DecodeError::notAnInteger},
        {"1.5", C::DecodeError::notAnInteger},
        {R"("1")", C::DecodeError::notAnInteger},
        {"true", C::DecodeError::notAnInteger},
        {"null", C::DecodeError::notAnInteger},
        {"[1]", C::DecodeError::notAnInteger},
    };
    for (const auto& row : refused) {
        const auto decoded = fromJSON<C>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded.error(), row.error) << row.json;
    }
    EXPECT_EQ(fromJSON<C>(parsed("2.0")).value(), C::rca) << "a whole-valued number is an integer";
}

TEST(CaptureAudioInputSelection, CasesCarryTheirPayloads) {
    using Selection = CaptureAudioInputSelection;
    EXPECT_EQ(Selection::embedded().kind(), Selection::Case::embedded);
    EXPECT_EQ(Selection::analog().kind(), Selection::Case::analog);
    const Selection external = Selection::external("USB-MIC-01");
    EXPECT_EQ(external.kind(), Selection::Case::external);
    EXPECT_EQ(external.externalDeviceUID(), "USB-MIC-01");
    EXPECT_EQ(external.routedSourceID(), std::nullopt);
    const Selection routed = Selection::routed(0x1800000000000002);
    EXPECT_EQ(routed.kind(), Selection::Case::routed);
    EXPECT_EQ(routed.routedSourceID(), 0x1800000000000002);
    EXPECT_EQ(routed.externalDeviceUID(), std::nullopt);
    EXPECT_EQ(Selection::embedded().externalDeviceUID(), std::nullopt);
    EXPECT_EQ(Selection::embedded().routedSourceID(), std::nullopt);
}

TEST(CaptureAudioInputSelection, EqualWhenCasesAndPayloadsAreEqual) {
    using Selection = CaptureAudioInputSelection;
    EXPECT_EQ(Selection::embedded(), Selection::embedded());
    EXPECT_NE(Selection::embedded(), Selection::analog());
    EXPECT_EQ(Selection::external("a"), Selection::external("a"));
    EXPECT_NE(Selection::external("a"), Selection::external("b"));
    EXPECT_EQ(Selection::routed(5), Selection::routed(5));
    EXPECT_NE(Selection::routed(5), Selection::routed(6));
    EXPECT_NE(Selection::external(""), Selection::embedded()) << "an empty identifier is still external";
    std::unordered_set<Selection> set{Selection::embedded(),    Selection::embedded(), Selection::analog(),
                                      Selection::external("a"), Selection::routed(1),  Selection::routed(1)};
    EXPECT_EQ(set.size(), 4u);
}
