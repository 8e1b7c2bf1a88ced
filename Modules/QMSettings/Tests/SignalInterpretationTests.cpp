#include "Look/LookJSON.h"

#include <QMSettings/Look/SignalInterpretation.h>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(SignalInterpretation, CasesWithRawValuesEngineValuesAndLabels) {
    using S = SignalInterpretation;
    const struct {
        S interpretation;
        std::string_view raw;
        std::int32_t engine;
        std::string label;
        S fallback;
    } rows[] = {
        {S::auto_, "auto", 0, "[signal.interpretation.auto]", S::rec709SDR},
        {S::rec709SDR, "rec709SDR", 1, "Rec.709 SDR", S::rec709SDR},
        {S::rec2020HLG, "rec2020HLG", 2, "Rec.2020 HLG", S::rec2020HLG},
        {S::rec2020PQ, "rec2020PQ", 3, "Rec.2020 PQ", S::rec2020PQ},
        {S::rec601_525SDR, "rec601_525SDR", 4, "Rec.601 525 SDR", S::rec601_525SDR},
        {S::rec601_625SDR, "rec601_625SDR", 5, "Rec.601 625 SDR", S::rec601_625SDR},
    };
    const auto all = S::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& row = rows[index];
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(all[index], row.interpretation);
        EXPECT_EQ(row.interpretation.rawValue(), row.raw);
        EXPECT_EQ(row.interpretation.id(), row.raw);
        EXPECT_EQ(row.interpretation.engineValue(), row.engine);
        EXPECT_EQ(row.interpretation.engineValue(), static_cast<std::int32_t>(index))
            << "equals the position";
        EXPECT_EQ(row.interpretation.displayLabel(bracketed), row.label);
        EXPECT_EQ(row.interpretation.automaticFallbackValue(), row.fallback);
        EXPECT_EQ(S::fromRawValue(row.raw), row.interpretation);
    }
}

TEST(SignalInterpretation, JSONIsTheRawValueAndRoundTrips) {
    for (SignalInterpretation interpretation : SignalInterpretation::allCases()) {
        const QMJSON json = toJSON(interpretation);
        ASSERT_TRUE(json.is_string());
        EXPECT_EQ(json.get<std::string>(), interpretation.rawValue());
        const auto decoded = fromJSON<SignalInterpretation>(json);
        ASSERT_TRUE(decoded.hasValue());
        EXPECT_EQ(decoded.value(), interpretation);
    }
    EXPECT_EQ(
        qm_settings_json::dumpCompact(toJSON(SignalInterpretation(SignalInterpretation::rec2020PQ))).value(),
        "\"rec2020PQ\"");
}

TEST(SignalInterpretation, DecodingRefusesLabelsOtherTextsAndOtherKinds) {
    using Error = SignalInterpretation::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"("Rec.709 SDR")", Error::unknownRawValue},
        {R"("Auto")", Error::unknownRawValue},
        {R"("rec709sdr")", Error::unknownRawValue},
        {R"("")", Error::unknownRawValue},
        {"1", Error::notAText},
        {"null", Error::notAText},
        {"true", Error::notAText},
        {R"(["auto"])", Error::notAText},
        {R"({"rawValue": "auto"})", Error::notAText},
    };
    for (const auto& row : rows) {
        const auto json = qm_settings_json::parse(row.json);
        ASSERT_TRUE(json.hasValue()) << row.json;
        const auto decoded = fromJSON<SignalInterpretation>(json.value());
        ASSERT_FALSE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded.error(), row.error) << row.json;
    }
}
