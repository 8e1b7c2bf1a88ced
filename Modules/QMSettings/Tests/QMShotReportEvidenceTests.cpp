#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/QMCameraReportReading.h>
#include <QMSettings/ShotReport/QMShotReportEvidence.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

QMShotReportEvidence fullEvidence() {
    return QMShotReportEvidence("2.8", "hud", QMDate::fromSecondsSinceReferenceDate(800000000.25), 0.9f,
                                "01:02:03:04", std::uint64_t{7});
}

TEST(QMShotReportEvidence, CreationStoresEveryValueUnchanged) {
    const QMShotReportEvidence evidence = fullEvidence();
    EXPECT_EQ(evidence.text, "2.8");
    EXPECT_EQ(evidence.source, "hud");
    EXPECT_EQ(evidence.observedAt, QMDate::fromSecondsSinceReferenceDate(800000000.25));
    EXPECT_EQ(evidence.confidence, 0.9f);
    EXPECT_EQ(evidence.timecode, "01:02:03:04");
    EXPECT_EQ(evidence.epoch, 7u);
}

TEST(QMShotReportEvidence, FullEvidenceRoundTripsThroughJSONText) {
    const QMShotReportEvidence evidence = fullEvidence();
    const QMJSON json = toJSON(evidence).value();
    // The float confidence is written as its shortest decimal form.
    EXPECT_EQ(
        qm_settings_json::dumpCompact(json).value(),
        R"({"confidence":0.9,"epoch":7,"observedAt":800000000.25,"source":"hud","text":"2.8","timecode":"01:02:03:04"})");
    const auto reparsed = qm_settings_json::parse(qm_settings_json::dumpCompact(json).value()).value();
    EXPECT_EQ(fromJSON<QMShotReportEvidence>(reparsed).value(), evidence);
}

TEST(QMShotReportEvidence, AbsentFieldsWriteNoKeyAndMissingOrNullKeysReadAsAbsent) {
    const auto evidence =
        fromJSON<QMShotReportEvidence>(parsed(R"({"text": "A", "source": "hud", "confidence": 0.5})"));
    ASSERT_TRUE(evidence.hasValue());
    EXPECT_EQ(evidence->observedAt, std::nullopt);
    EXPECT_EQ(evidence->timecode, std::nullopt);
    EXPECT_EQ(evidence->epoch, std::nullopt);
    EXPECT_EQ(evidence->confidence, 0.5f);
    EXPECT_EQ(toJSON(*evidence).value(), parsed(R"({"text": "A", "source": "hud", "confidence": 0.5})"));

    const auto nulls = fromJSON<QMShotReportEvidence>(parsed(
        R"({"text": "A", "source": "user", "observedAt": null, "confidence": null, "timecode": null, "epoch": null, "other": [1]})"));
    ASSERT_TRUE(nulls.hasValue());
    EXPECT_EQ(*nulls,
              QMShotReportEvidence("A", "user", std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

TEST(QMShotReportEvidence, ReadingFailsForMissingRequiredKeysAndMalformedValues) {
    struct Case {
        const char* json;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"text": "A"})", Kind::keyNotFound, "e.source"},
        {R"({"source": "camera"})", Kind::keyNotFound, "e.text"},
        {R"({"text": null, "source": "camera"})", Kind::typeMismatch, "e.text"},
        {R"({"text": 5, "source": "camera"})", Kind::typeMismatch, "e.text"},
        {R"({"text": "A", "source": "camera", "observedAt": "yesterday"})", Kind::typeMismatch,
         "e.observedAt"},
        {R"({"text": "A", "source": "camera", "confidence": 1e300})", Kind::dataCorrupted, "e.confidence"},
        {R"({"text": "A", "source": "camera", "epoch": -1})", Kind::dataCorrupted, "e.epoch"},
        {R"({"text": "A", "source": "camera", "epoch": 1.5})", Kind::dataCorrupted, "e.epoch"},
        {R"({"text": "A", "source": "camera", "epoch": 1e30})", Kind::dataCorrupted, "e.epoch"},
        {R"({"text": "A", "source": "camera", "timecode": 10})", Kind::typeMismatch, "e.timecode"},
        {R"("text")", Kind::typeMismatch, "e"},
    };
    for (const Case& c : cases) {
        const auto result = fromJSON<QMShotReportEvidence>(parsed(c.json), "e");
        ASSERT_FALSE(result.hasValue()) << c.json;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, c.path})) << c.json;
    }
}

TEST(QMShotReportEvidence, LargestEpochSurvivesTheRoundTrip) {
    const QMShotReportEvidence evidence("x", "camera", std::nullopt, std::nullopt, std::nullopt,
                                        std::numeric_limits<std::uint64_t>::max());
    const auto text = qm_settings_json::dumpCompact(toJSON(evidence).value()).value();
    EXPECT_EQ(fromJSON<QMShotReportEvidence>(qm_settings_json::parse(text).value()).value(), evidence);
}

TEST(QMShotReportEvidence, WritingFailsForNonFiniteNumbers) {
    QMShotReportEvidence evidence = fullEvidence();
    evidence.confidence = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(toJSON(evidence, "e").error(), ClipRecordEncodingError{"e.confidence"});
    evidence = fullEvidence();
    evidence.observedAt = QMDate::fromSecondsSinceReferenceDate(std::numeric_limits<double>::infinity());
    EXPECT_EQ(toJSON(evidence).error(), ClipRecordEncodingError{"observedAt"});
}

TEST(QMShotReportEvidence, EqualityAndHashingCoverEveryField) {
    const QMShotReportEvidence base = fullEvidence();
    std::vector<QMShotReportEvidence> variants(6, base);
    variants[0].text = "2.9";
    variants[1].source = "camera";
    variants[2].observedAt.reset();
    variants[3].confidence = 0.8f;
    variants[4].timecode.reset();
    variants[5].epoch = 8;
    std::unordered_set<QMShotReportEvidence> set{base};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), 7u);
    EXPECT_EQ(std::hash<QMShotReportEvidence>{}(base), std::hash<QMShotReportEvidence>{}(fullEvidence()));
}

TEST(QMShotReportEvidenceMap, JSONFormIsAnObjectKeyedByReportField) {
    const QMShotReportEvidenceMap map{
        {"nd",
         QMShotReportEvidence("0.6", "camera", std::nullopt, std::nullopt, std::nullopt, std::uint64_t{2})},
        {"lens", QMShotReportEvidence("32mm", "hud", std::nullopt, 0.75f, std::nullopt, std::nullopt)},
    };
    const QMJSON json = qm_shot_report_evidence_map::toJSON(map).value();
    EXPECT_EQ(json, parsed(R"({"nd": {"text": "0.6", "source": "camera", "epoch": 2},
                                "lens": {"text": "32mm", "source": "hud", "confidence": 0.75}})"));
    EXPECT_EQ(qm_shot_report_evidence_map::fromJSON(json).value(), map);

    const auto bad =
        qm_shot_report_evidence_map::fromJSON(parsed(R"({"nd": {"text": "0.6"}})"), "reportCameraFields");
    ASSERT_FALSE(bad.hasValue());
    EXPECT_EQ(bad.error(), (ClipRecordDecodingError{Kind::keyNotFound, "reportCameraFields.nd.source"}));
    EXPECT_EQ(qm_shot_report_evidence_map::fromJSON(parsed("[]"), "m").error(),
              (ClipRecordDecodingError{Kind::typeMismatch, "m"}));
    EXPECT_TRUE(qm_shot_report_evidence_map::fromJSON(parsed("{}")).value().empty());
}

TEST(QMCameraReportReading, CreationTakesItsOwnParameterOrderAndStoresValuesUnchanged) {
    const QMDate observed = QMDate::fromSecondsSinceReferenceDate(100);
    const QMCameraReportReading reading(QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1500),
                                        QMSDIOutputColorSpace::logCWideGamut, observed, "10:00:00:00", 0.9,
                                        std::uint32_t{20833});
    EXPECT_EQ(reading.focusDistance, QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1500));
    EXPECT_EQ(reading.sdiOutputColorSpace, QMSDIOutputColorSpace::logCWideGamut);
    EXPECT_EQ(reading.observedAt, observed);
    EXPECT_EQ(reading.timecode, "10:00:00:00");
    EXPECT_EQ(reading.ndOpticalDensity, 0.9);
    EXPECT_EQ(reading.exposureTimeMicroseconds, 20833u);
}

TEST(QMCameraReportReading, ReadingsThatDifferOnlyInTimecodeAreNotEqual) {
    const QMDate observed = QMDate::fromSecondsSinceReferenceDate(100);
    const QMCameraReportReading without(std::nullopt, std::nullopt, observed, std::nullopt, std::nullopt,
                                        std::nullopt);
    QMCameraReportReading with = without;
    with.timecode = "00:00:00:00";
    EXPECT_NE(with, without);
    EXPECT_NE(std::hash<QMCameraReportReading>{}(with), std::hash<QMCameraReportReading>{}(without));
    with.timecode.reset();
    EXPECT_EQ(with, without);
    EXPECT_EQ(std::hash<QMCameraReportReading>{}(with), std::hash<QMCameraReportReading>{}(without));
}

} // namespace
