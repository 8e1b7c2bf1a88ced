#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/ShotInfo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON parsed(const std::string& text) {
    return qm_settings_json::parse(text).value();
}

// The fourteen required members, as the recording side writes them for a new record.
const char* const kGoldenRequiredOnly = R"json({
    "clipName": "", "cameraMake": "", "cameraModel": "", "timecode": "",
    "cdlEnabled": false, "cdlSlope": [1, 1, 1], "cdlOffset": [0, 0, 0], "cdlPower": [1, 1, 1], "cdlLift": [0, 0, 0],
    "cdlSaturation": 1, "cdlAmount": 1, "lutName": "", "inputColorSpace": "", "outputColorSpace": ""
})json";

// Every one of the forty members present, written from the field list.
const char* const kGoldenFull = R"json({
    "cameraExposureTimeMicroseconds": 20833,
    "reportCameraFields": {"focusDistance": {"text": "1.23 m", "source": "camera", "observedAt": 800000000.5,
                                             "timecode": "10:00:00:00", "epoch": 3}},
    "reportHUDFields": {"lens": {"text": "Signature 35", "source": "hud", "confidence": 0.87}},
    "lensFocusDistance": {"unit": "meter", "raw": 1234},
    "sdiOutputColorSpace": "logCWideGamut",
    "lensModel": "Signature Prime 35",
    "sensorFPS": 48,
    "cameraReel": "A001",
    "cameraClip": "A001C003",
    "reportStartTimecode": "10:00:00:00",
    "clipName": "A001C003_240101_R1AB",
    "cameraMake": "Maker",
    "cameraModel": "Model 35",
    "notes": "good take",
    "cameraMetadataSource": "ARRI SDI Metadata",
    "timecode": "10:00:00:00",
    "finalFileTimecode": {"startFrameNumber": 864000, "frameDurationNumerator": 1001, "frameDurationDenominator": 24000,
                          "frameQuanta": 24, "dropFrame": false, "coversVideo": true, "videoFrameCount": 312},
    "iso": 800,
    "colorTempK": 5600,
    "tint": -2,
    "shutterAngle": 172.8,
    "lensFocalMM": 35,
    "lensFStop": 2.8,
    "lensApertureKind": "tStop",
    "fps": 23.976,
    "cdlEnabled": true,
    "cdlSlope": [1.1, 1.0, 0.95],
    "cdlOffset": [0.01, 0, -0.01],
    "cdlPower": [1, 1.05, 1],
    "cdlLift": [0, 0, 0.02],
    "cdlSaturation": 0.9,
    "cdlAmount": 0.75,
    "cdlProcessingStyle": 2,
    "cdlBaked": false,
    "lutName": "Show LUT.cube",
    "inputColorSpace": "LogC4",
    "outputColorSpace": "Rec.709",
    "comp": {"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "sidecar", "mode": 1, "opacity": 0.5, "wipe": 0.5,
             "wipeAngle": 0, "wipeFeather": 0, "diffGain": 0.5, "blendMode": 0, "keyEnabled": false, "keyType": 0,
             "keyColor": [0, 0.8, 0.2], "keySimilarity": 0.22, "keySmoothness": 0.1, "keySpill": 0.5,
             "keyInvert": false, "keyChoke": 0, "matteBlack": 0.1, "plateOffsetX": 0, "plateOffsetY": 0,
             "plateScale": 1, "maskEnabled": false, "maskShape": 0, "maskCenterX": 0.5, "maskCenterY": 0.5,
             "maskRadiusX": 0.3, "maskRadiusY": 0.3, "maskRotation": 0, "maskFeather": 0.05, "maskInvert": false},
    "compositeBaked": true,
    "ndOpticalDensity": 0.6
})json";

TEST(ShotInfo, CreationWithoutParametersGivesTheDefaults) {
    const ShotInfo info;
    EXPECT_EQ(info.clipName, "");
    EXPECT_EQ(info.cameraMake, "");
    EXPECT_EQ(info.cameraModel, "");
    EXPECT_EQ(info.timecode, "");
    EXPECT_EQ(info.lutName, "");
    EXPECT_EQ(info.inputColorSpace, "");
    EXPECT_EQ(info.outputColorSpace, "");
    EXPECT_FALSE(info.cdlEnabled);
    EXPECT_EQ(info.cdlSlope, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(info.cdlPower, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(info.cdlOffset, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(info.cdlLift, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(info.cdlSaturation, 1.0);
    EXPECT_EQ(info.cdlAmount, 1.0);
    EXPECT_EQ(info.cameraExposureTimeMicroseconds, std::nullopt);
    EXPECT_EQ(info.reportCameraFields, std::nullopt);
    EXPECT_EQ(info.reportHUDFields, std::nullopt);
    EXPECT_EQ(info.lensFocusDistance, std::nullopt);
    EXPECT_EQ(info.sdiOutputColorSpace, std::nullopt);
    EXPECT_EQ(info.lensModel, std::nullopt);
    EXPECT_EQ(info.sensorFPS, std::nullopt);
    EXPECT_EQ(info.cameraReel, std::nullopt);
    EXPECT_EQ(info.cameraClip, std::nullopt);
    EXPECT_EQ(info.reportStartTimecode, std::nullopt);
}

TEST(ShotInfo, LensApertureNeedsAPositiveFiniteStop) {
    struct Case {
        std::optional<double> stop;
        std::optional<LensApertureKind> kind;
        std::optional<LensAperture> expected;
    };
    const Case cases[] = {
        {2.8, std::nullopt, LensAperture::make(2.8, LensApertureKind::unknown)},
        {2.8, LensApertureKind::tStop, LensAperture::make(2.8, LensApertureKind::tStop)},
        {5.6, LensApertureKind::fNumber, LensAperture::make(5.6, LensApertureKind::fNumber)},
        {0.0, LensApertureKind::tStop, std::nullopt},
        {-1.0, LensApertureKind::tStop, std::nullopt},
        {std::nan(""), LensApertureKind::fNumber, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
        {std::nullopt, LensApertureKind::tStop, std::nullopt},
    };
    for (const Case& c : cases) {
        ShotInfo info;
        info.lensFStop = c.stop;
        info.lensApertureKind = c.kind;
        EXPECT_EQ(info.lensAperture(), c.expected);
    }
}

TEST(ShotInfo, ANewRecordWritesExactlyTheFourteenRequiredKeys) {
    const QMJSON json = toJSON(ShotInfo{}).value();
    EXPECT_EQ(json, parsed(kGoldenRequiredOnly));
    EXPECT_EQ(json.size(), 14u);
    EXPECT_EQ(fromJSON<ShotInfo>(json).value(), ShotInfo{});
}

TEST(ShotInfo, GoldenRecordReadsEveryField) {
    const auto info = fromJSON<ShotInfo>(parsed(kGoldenFull));
    ASSERT_TRUE(info.hasValue()) << info.error().description();
    EXPECT_EQ(info->cameraExposureTimeMicroseconds, 20833u);
    ASSERT_TRUE(info->reportCameraFields);
    EXPECT_EQ(info->reportCameraFields->at("focusDistance"),
              QMShotReportEvidence("1.23 m", "camera", QMDate::fromSecondsSinceReferenceDate(800000000.5),
                                   std::nullopt, "10:00:00:00", std::uint64_t{3}));
    EXPECT_EQ(info->reportHUDFields->at("lens").confidence, 0.87f);
    EXPECT_EQ(info->lensFocusDistance, QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1234));
    EXPECT_EQ(info->sdiOutputColorSpace, QMSDIOutputColorSpace::logCWideGamut);
    EXPECT_EQ(info->lensModel, "Signature Prime 35");
    EXPECT_EQ(info->sensorFPS, 48.0);
    EXPECT_EQ(info->cameraReel, "A001");
    EXPECT_EQ(info->cameraClip, "A001C003");
    EXPECT_EQ(info->reportStartTimecode, "10:00:00:00");
    EXPECT_EQ(info->clipName, "A001C003_240101_R1AB");
    EXPECT_EQ(info->cameraMake, "Maker");
    EXPECT_EQ(info->cameraModel, "Model 35");
    EXPECT_EQ(info->notes, "good take");
    EXPECT_EQ(info->cameraMetadataSource, "ARRI SDI Metadata");
    EXPECT_EQ(info->timecode, "10:00:00:00");
    ASSERT_TRUE(info->finalFileTimecode);
    EXPECT_EQ(info->finalFileTimecode->startFrameNumber, 864000);
    EXPECT_EQ(info->finalFileTimecode->videoFrameCount, 312);
    EXPECT_EQ(info->iso, 800);
    EXPECT_EQ(info->colorTempK, 5600);
    EXPECT_EQ(info->tint, -2);
    EXPECT_EQ(info->shutterAngle, 172.8);
    EXPECT_EQ(info->lensFocalMM, 35.0);
    EXPECT_EQ(info->lensAperture(), LensAperture::make(2.8, LensApertureKind::tStop));
    EXPECT_EQ(info->fps, 23.976);
    EXPECT_TRUE(info->cdlEnabled);
    EXPECT_EQ(info->cdlSlope, (std::vector<double>{1.1, 1.0, 0.95}));
    EXPECT_EQ(info->cdlOffset, (std::vector<double>{0.01, 0, -0.01}));
    EXPECT_EQ(info->cdlPower, (std::vector<double>{1, 1.05, 1}));
    EXPECT_EQ(info->cdlLift, (std::vector<double>{0, 0, 0.02}));
    EXPECT_EQ(info->cdlSaturation, 0.9);
    EXPECT_EQ(info->cdlAmount, 0.75);
    EXPECT_EQ(info->cdlProcessingStyle, CDLProcessingStyle::ascNoClamp);
    EXPECT_EQ(info->cdlBaked, false);
    EXPECT_EQ(info->lutName, "Show LUT.cube");
    EXPECT_EQ(info->inputColorSpace, "LogC4");
    EXPECT_EQ(info->outputColorSpace, "Rec.709");
    ASSERT_TRUE(info->comp);
    EXPECT_EQ(info->comp->name, "sidecar");
    EXPECT_EQ(info->comp->matteBlack, 0.1);
    EXPECT_EQ(info->comp->matteWhite, std::nullopt);
    EXPECT_EQ(info->compositeBaked, true);
    EXPECT_EQ(info->ndOpticalDensity, 0.6);

    // Written back, the record is the golden document again (the evidence confidence as its float).
    const QMJSON written = toJSON(*info).value();
    EXPECT_EQ(written, parsed(kGoldenFull));
    EXPECT_EQ(fromJSON<ShotInfo>(parsed(qm_settings_json::dumpIndented(written).value())).value(), *info);
}

TEST(ShotInfo, EveryRequiredKeyIsRequiredAndEveryOptionalOneMayBeMissingOrNull) {
    const QMJSON full = parsed(kGoldenFull);
    const std::vector<std::string> required = {
        "clipName",  "cameraMake", "cameraModel",     "timecode",        "cdlEnabled",
        "cdlSlope",  "cdlOffset",  "cdlPower",        "cdlLift",         "cdlSaturation",
        "cdlAmount", "lutName",    "inputColorSpace", "outputColorSpace"};
    for (const auto& item : full.items()) {
        const std::string& key = item.key();
        QMJSON missing = full;
        missing.erase(key);
        QMJSON null = full;
        null[key] = nullptr;
        const bool isRequired = std::find(required.begin(), required.end(), key) != required.end();
        const auto withoutKey = fromJSON<ShotInfo>(missing);
        const auto withNull = fromJSON<ShotInfo>(null);
        if (isRequired) {
            ASSERT_FALSE(withoutKey.hasValue()) << key;
            EXPECT_EQ(withoutKey.error(), (ClipRecordDecodingError{Kind::keyNotFound, key}));
            ASSERT_FALSE(withNull.hasValue()) << key;
            EXPECT_EQ(withNull.error(), (ClipRecordDecodingError{Kind::typeMismatch, key}));
        } else {
            ASSERT_TRUE(withoutKey.hasValue()) << key;
            ASSERT_TRUE(withNull.hasValue()) << key;
            EXPECT_EQ(*withoutKey, *withNull) << key;
            EXPECT_FALSE(toJSON(*withoutKey).value().contains(key)) << key;
        }
    }
    EXPECT_EQ(required.size(), 14u);
}

TEST(ShotInfo, MalformedValuesFailTheRead) {
    struct Case {
        const char* key;
        QMJSON value;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"sdiOutputColorSpace", "rec.709", Kind::dataCorrupted, "sdiOutputColorSpace"},
        {"sdiOutputColorSpace", 2, Kind::typeMismatch, "sdiOutputColorSpace"},
        {"lensFocusDistance", parsed(R"({"unit": "yard", "raw": 1})"), Kind::dataCorrupted,
         "lensFocusDistance.unit"},
        {"reportHUDFields", parsed(R"({"lens": {"text": "x"}})"), Kind::keyNotFound,
         "reportHUDFields.lens.source"},
        {"reportCameraFields", "focus", Kind::typeMismatch, "reportCameraFields"},
        {"cameraExposureTimeMicroseconds", 4294967296.0, Kind::dataCorrupted,
         "cameraExposureTimeMicroseconds"},
        {"cameraExposureTimeMicroseconds", -1, Kind::dataCorrupted, "cameraExposureTimeMicroseconds"},
        {"finalFileTimecode", parsed(R"({"startFrameNumber": 0})"), Kind::keyNotFound,
         "finalFileTimecode.frameDurationNumerator"},
        {"iso", 800.5, Kind::dataCorrupted, "iso"},
        {"iso", "800", Kind::typeMismatch, "iso"},
        {"cdlSlope", parsed(R"([1, "1", 1])"), Kind::typeMismatch, "cdlSlope[1]"},
        {"cdlLift", 0, Kind::typeMismatch, "cdlLift"},
        {"cdlEnabled", "true", Kind::typeMismatch, "cdlEnabled"},
        {"cdlProcessingStyle", 3, Kind::dataCorrupted, "cdlProcessingStyle"},
        {"cdlProcessingStyle", "ascFwd", Kind::typeMismatch, "cdlProcessingStyle"},
        {"comp", parsed(R"({"name": "x"})"), Kind::keyNotFound, "comp.id"},
        {"compositeBaked", 1, Kind::typeMismatch, "compositeBaked"},
        {"notes", false, Kind::typeMismatch, "notes"},
    };
    for (const Case& c : cases) {
        QMJSON json = parsed(kGoldenFull);
        json[c.key] = c.value;
        const auto result = fromJSON<ShotInfo>(json);
        ASSERT_FALSE(result.hasValue()) << c.key << " = " << c.value.dump();
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, c.path}))
            << c.key << " = " << c.value.dump();
    }
}

TEST(ShotInfo, UnknownApertureKindReadsAsUnknown) {
    for (const QMJSON& kind : {QMJSON("iris"), QMJSON("TSTOP"), QMJSON(3), QMJSON(true), QMJSON::object()}) {
        QMJSON json = parsed(kGoldenFull);
        json["lensApertureKind"] = kind;
        const auto info = fromJSON<ShotInfo>(json);
        ASSERT_TRUE(info.hasValue()) << kind.dump();
        EXPECT_EQ(info->lensApertureKind, LensApertureKind::unknown);
        EXPECT_EQ(info->lensAperture(), LensAperture::make(2.8, LensApertureKind::unknown));
    }
}

TEST(ShotInfo, CDLListsKeepAnyLengthAndUnknownKeysAreIgnored) {
    QMJSON json = parsed(kGoldenRequiredOnly);
    json["cdlSlope"] = QMJSON::array();
    json["cdlPower"] = parsed("[1, 1, 1, 1]");
    json["somethingNew"] = "ignored";
    const auto info = fromJSON<ShotInfo>(json);
    ASSERT_TRUE(info.hasValue());
    EXPECT_TRUE(info->cdlSlope.empty());
    EXPECT_EQ(info->cdlPower.size(), 4u);
    EXPECT_FALSE(toJSON(*info).value().contains("somethingNew"));
}

TEST(ShotInfo, WritingFailsForNonFiniteNumbers) {
    struct Case {
        void (*change)(ShotInfo&);
        const char* path;
    };
    const Case cases[] = {
        {[](ShotInfo& i) { i.sensorFPS = NAN; }, "sensorFPS"},
        {[](ShotInfo& i) { i.cdlAmount = INFINITY; }, "cdlAmount"},
        {[](ShotInfo& i) {
             i.cdlOffset = {0, NAN, 0};
         },
         "cdlOffset"},
        {[](ShotInfo& i) { i.ndOpticalDensity = -INFINITY; }, "ndOpticalDensity"},
        {[](ShotInfo& i) { i.comp = CompPreset{.opacity = NAN}; }, "comp.opacity"},
        {[](ShotInfo& i) {
             i.reportCameraFields = QMShotReportEvidenceMap{
                 {"nd", QMShotReportEvidence("x", "camera", QMDate::fromSecondsSinceReferenceDate(NAN),
                                             std::nullopt, std::nullopt, std::nullopt)}};
         },
         "reportCameraFields.nd.observedAt"},
    };
    for (const Case& c : cases) {
        ShotInfo info;
        c.change(info);
        const auto result = toJSON(info);
        ASSERT_FALSE(result.hasValue()) << c.path;
        EXPECT_EQ(result.error(), ClipRecordEncodingError{c.path});
    }
}

TEST(ShotInfo, EqualityAndHashingCoverEveryFieldIncludingEvidenceEntries) {
    const ShotInfo base = fromJSON<ShotInfo>(parsed(kGoldenFull)).value();
    ShotInfo otherEvidence = base;
    otherEvidence.reportHUDFields->at("lens").confidence = 0.5f;
    EXPECT_NE(otherEvidence, base);

    std::unordered_set<ShotInfo> set{base, fromJSON<ShotInfo>(parsed(kGoldenFull)).value(), otherEvidence};
    EXPECT_EQ(set.size(), 2u);

    // Removing any one member from the golden record gives a different value (or a failure).
    const QMJSON golden = parsed(kGoldenFull);
    for (const auto& item : golden.items()) {
        QMJSON json = parsed(kGoldenFull);
        json.erase(item.key());
        if (const auto changed = fromJSON<ShotInfo>(json)) {
            EXPECT_NE(*changed, base) << item.key();
            set.insert(*changed);
        }
    }
    EXPECT_EQ(set.size(), 2u + 26u);
}

} // namespace
