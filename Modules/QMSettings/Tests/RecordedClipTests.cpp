#include "Take/TakeJSON.h"

#include <QMSettings/Take/RecordedClip.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON parsed(const std::string& text) {
    return qm_settings_json::parse(text).value();
}

QMUUID uuid(const char* text) {
    return QMUUID::fromString(text).value();
}

const QMUUID kClipID = uuid("11111111-2222-4333-8444-555555555555");
const QMUUID kDestinationID = uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
const QMUUID kMarkerID = uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

RecordedClip::CreationValues baseValues() {
    return RecordedClip::CreationValues{
        .id = kClipID,
        .sourceID = 0x1800000000000002,
        .sourceName = "Cam A",
        .cameraLabel = "A",
        .destinationID = kDestinationID,
        .destinationName = "RAID",
        .filePath = "/media/raid/A001C003.mov",
        .startedAt = QMDate::fromSecondsSinceReferenceDate(800000000.5),
        .endedAt = QMDate::fromSecondsSinceReferenceDate(800000013.0),
        .durationSeconds = 12.5,
        .scene = "12A",
        .shot = "3",
        .take = 4,
        .reel = "A001",
        .chapterMarkers = {ChapterMarker(kMarkerID, 2.5, "Stunt", "")},
        .presetName = "ProRes 422 HQ",
        .fileSizeBytes = 123456789,
        .keywords = {"night", "rain"},
        .isTestClip = false,
    };
}

// Every field present, as another store would have written it.
const char* const kGoldenFullRecord = R"json({
    "id": "11111111-2222-4333-8444-555555555555",
    "sourceID": 1729382256910270466,
    "sourceName": "Cam A",
    "cameraLabel": "A",
    "destinationID": "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee",
    "destinationName": "RAID",
    "filePath": "/media/raid/A001C003.mov",
    "startedAt": 800000000.5,
    "endedAt": 800000013.0,
    "durationSeconds": 12.5,
    "scene": "12A",
    "shot": "3",
    "take": 4,
    "reel": "A001",
    "chapterMarkers": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 2.5, "label": "Stunt", "note": ""}],
    "presetName": "ProRes 422 HQ",
    "fileSizeBytes": 123456789,
    "keywords": ["night", "rain"],
    "isTestClip": false,
    "multicamGroupID": "99999999-8888-4777-8666-555555555555",
    "multicamAngleIndex": 2,
    "shotInfo": {"clipName": "A001C003", "cameraMake": "Maker", "cameraModel": "Model", "timecode": "10:00:00:00",
                 "cdlEnabled": true, "cdlSlope": [1.1, 1, 0.9], "cdlOffset": [0, 0, 0], "cdlPower": [1, 1, 1],
                 "cdlLift": [0, 0, 0], "cdlSaturation": 0.8, "cdlAmount": 1, "lutName": "", "inputColorSpace": "LogC4",
                 "outputColorSpace": "Rec.709", "iso": 800, "lensApertureKind": "tStop", "lensFStop": 2.8},
    "omittedDestinations": "Backup (offline)",
    "episode": "Ep3",
    "isRehearsal": false,
    "isCircled": true,
    "rating": 4,
    "logicalTakeID": "12345678-1234-4234-8234-123456789ABC",
    "mediaID": "87654321-4321-4321-8321-CBA987654321",
    "futureKey": {"nested": [1, 2, 3]}
})json";

TEST(RecordedClip, CreationKeepsAPositiveDurationAndOtherwiseComputesIt) {
    struct Case {
        double passed;
        double started;
        double ended;
        double expected;
    };
    const Case cases[] = {
        {0, 100, 112.5, 12.5},
        {3.0, 100, 112.5, 3.0},
        {-1, 100, 90, -10},
        {std::nan(""), 100, 101.25, 1.25},
        {-0.0, 100, 100, 0},
        {std::numeric_limits<double>::min(), 100, 200, std::numeric_limits<double>::min()},
    };
    for (const Case& c : cases) {
        auto values = baseValues();
        values.durationSeconds = c.passed;
        values.startedAt = QMDate::fromSecondsSinceReferenceDate(c.started);
        values.endedAt = QMDate::fromSecondsSinceReferenceDate(c.ended);
        EXPECT_EQ(RecordedClip(values).durationSeconds, c.expected) << c.passed;
    }
}

TEST(RecordedClip, CreationStoresTheTwentyFourValuesAndLeavesTheExtrasAbsent) {
    auto values = baseValues();
    values.multicamGroupID = kMarkerID;
    values.multicamAngleIndex = 1;
    values.shotInfo = ShotInfo{.clipName = "c"};
    values.logicalTakeID = kClipID;
    values.mediaID = kDestinationID;
    const RecordedClip clip(values);
    EXPECT_EQ(clip.id(), kClipID);
    EXPECT_EQ(clip.sourceID(), 0x1800000000000002);
    EXPECT_EQ(clip.sourceName(), "Cam A");
    EXPECT_EQ(clip.cameraLabel(), "A");
    EXPECT_EQ(clip.destinationID(), kDestinationID);
    EXPECT_EQ(clip.destinationName(), "RAID");
    EXPECT_EQ(clip.filePath, "/media/raid/A001C003.mov");
    EXPECT_EQ(clip.startedAt(), QMDate::fromSecondsSinceReferenceDate(800000000.5));
    EXPECT_EQ(clip.endedAt(), QMDate::fromSecondsSinceReferenceDate(800000013.0));
    EXPECT_EQ(clip.scene, "12A");
    EXPECT_EQ(clip.shot, "3");
    EXPECT_EQ(clip.take, 4);
    EXPECT_EQ(clip.reel, "A001");
    EXPECT_EQ(clip.chapterMarkers, std::vector<ChapterMarker>{ChapterMarker(kMarkerID, 2.5, "Stunt", "")});
    EXPECT_EQ(clip.presetName, "ProRes 422 HQ");
    EXPECT_EQ(clip.fileSizeBytes, 123456789);
    EXPECT_EQ(clip.keywords, (std::vector<std::string>{"night", "rain"}));
    EXPECT_FALSE(clip.isTestClip);
    EXPECT_EQ(clip.multicamGroupID, kMarkerID);
    EXPECT_EQ(clip.multicamAngleIndex, 1);
    EXPECT_EQ(clip.shotInfo, ShotInfo{.clipName = "c"});
    EXPECT_EQ(clip.logicalTakeID, kClipID);
    EXPECT_EQ(clip.mediaID, kDestinationID);
    EXPECT_EQ(clip.omittedDestinations, std::nullopt);
    EXPECT_EQ(clip.episode, std::nullopt);
    EXPECT_EQ(clip.isRehearsal, std::nullopt);
    EXPECT_EQ(clip.isCircled, std::nullopt);
    EXPECT_EQ(clip.rating, std::nullopt);
}

TEST(RecordedClip, ANewRecordWritesTheNineteenRequiredKeysAndNothingAbsent) {
    const QMJSON json = toJSON(RecordedClip(baseValues())).value();
    const std::vector<std::string> expectedKeys = {"cameraLabel",
                                                   "chapterMarkers",
                                                   "destinationID",
                                                   "destinationName",
                                                   "durationSeconds",
                                                   "endedAt",
                                                   "fileSizeBytes",
                                                   "filePath",
                                                   "id",
                                                   "isTestClip",
                                                   "keywords",
                                                   "presetName",
                                                   "reel",
                                                   "scene",
                                                   "shot",
                                                   "sourceID",
                                                   "sourceName",
                                                   "startedAt",
                                                   "take"};
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> sortedExpected = expectedKeys;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(keys, sortedExpected);
    EXPECT_EQ(json.at("id"), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(json.at("destinationID"), "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    EXPECT_EQ(json.at("startedAt"), 800000000.5);
    EXPECT_EQ(json.at("sourceID"), 0x1800000000000002);
    EXPECT_EQ(json.at("chapterMarkers"), parsed(R"([{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "offsetSeconds": 2.5, "label": "Stunt", "note": ""}])"));
}

TEST(RecordedClip, GoldenRecordReadsEveryFieldAndIgnoresUnknownKeys) {
    const auto clip = fromJSON<RecordedClip>(parsed(kGoldenFullRecord));
    ASSERT_TRUE(clip.hasValue()) << clip.error().description();
    EXPECT_EQ(clip->id(), kClipID);
    EXPECT_EQ(clip->sourceID(), 0x1800000000000002);
    EXPECT_EQ(clip->destinationID(), kDestinationID);
    EXPECT_EQ(clip->durationSeconds, 12.5);
    EXPECT_EQ(clip->chapterMarkers.size(), 1u);
    EXPECT_EQ(clip->multicamGroupID, uuid("99999999-8888-4777-8666-555555555555"));
    EXPECT_EQ(clip->multicamAngleIndex, 2);
    ASSERT_TRUE(clip->shotInfo);
    EXPECT_EQ(clip->shotInfo->clipName, "A001C003");
    EXPECT_EQ(clip->shotInfo->iso, 800);
    EXPECT_EQ(clip->shotInfo->cdlSlope, (std::vector<double>{1.1, 1, 0.9}));
    EXPECT_EQ(clip->shotInfo->lensAperture(), LensAperture::make(2.8, LensApertureKind::tStop));
    EXPECT_EQ(clip->omittedDestinations, "Backup (offline)");
    EXPECT_EQ(clip->episode, "Ep3");
    EXPECT_EQ(clip->isRehearsal, false);
    EXPECT_EQ(clip->isCircled, true);
    EXPECT_EQ(clip->rating, 4);
    EXPECT_EQ(clip->logicalTakeID, uuid("12345678-1234-4234-8234-123456789ABC"));
    EXPECT_EQ(clip->mediaID, uuid("87654321-4321-4321-8321-CBA987654321"));

    // Written back: the unknown key is gone, UUIDs are upper case, everything else reads the same.
    const QMJSON written = toJSON(*clip).value();
    EXPECT_FALSE(written.contains("futureKey"));
    EXPECT_EQ(written.at("destinationID"), "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    QMJSON expected = parsed(kGoldenFullRecord);
    expected.erase("futureKey");
    expected["destinationID"] = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE";
    EXPECT_EQ(written, expected);
    EXPECT_EQ(fromJSON<RecordedClip>(written).value(), *clip);
}

TEST(RecordedClip, FullRecordRoundTripsThroughIndentedText) {
    auto values = baseValues();
    values.multicamGroupID = kMarkerID;
    values.multicamAngleIndex = 0;
    values.shotInfo =
        ShotInfo{.cameraExposureTimeMicroseconds = 20833, .clipName = "c", .ndOpticalDensity = 0.6};
    values.logicalTakeID = kClipID;
    values.mediaID = kDestinationID;
    RecordedClip clip(values);
    clip.omittedDestinations = "";
    clip.episode = "";
    clip.isRehearsal = true;
    clip.isCircled = false;
    clip.rating = -3;
    const std::string text = qm_settings_json::dumpIndented(toJSON(clip).value()).value();
    EXPECT_EQ(fromJSON<RecordedClip>(parsed(text)).value(), clip);
}

TEST(RecordedClip, MissingOrNullOptionalKeysReadAsAbsent) {
    QMJSON json = parsed(kGoldenFullRecord);
    for (const char* key : {"multicamGroupID", "multicamAngleIndex", "shotInfo", "omittedDestinations",
                            "episode", "isRehearsal", "isCircled", "rating", "logicalTakeID", "mediaID"}) {
        QMJSON withoutKey = json;
        withoutKey.erase(key);
        QMJSON withNull = json;
        withNull[key] = nullptr;
        const auto a = fromJSON<RecordedClip>(withoutKey);
        const auto b = fromJSON<RecordedClip>(withNull);
        ASSERT_TRUE(a.hasValue()) << key;
        ASSERT_TRUE(b.hasValue()) << key;
        EXPECT_EQ(*a, *b) << key;
        EXPECT_NE(*a, fromJSON<RecordedClip>(json).value()) << key;
        EXPECT_FALSE(toJSON(*a).value().contains(key)) << key;
    }
}

TEST(RecordedClip, EveryRequiredKeyIsRequired) {
    const QMJSON json = parsed(kGoldenFullRecord);
    for (const char* key :
         {"id", "sourceID", "sourceName", "cameraLabel", "destinationID", "destinationName", "filePath",
          "startedAt", "endedAt", "durationSeconds", "scene", "shot", "take", "reel", "chapterMarkers",
          "presetName", "fileSizeBytes", "keywords", "isTestClip"}) {
        QMJSON missing = json;
        missing.erase(key);
        const auto result = fromJSON<RecordedClip>(missing);
        ASSERT_FALSE(result.hasValue()) << key;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{Kind::keyNotFound, key}));

        QMJSON null = json;
        null[key] = nullptr;
        const auto nullResult = fromJSON<RecordedClip>(null);
        ASSERT_FALSE(nullResult.hasValue()) << key;
        EXPECT_EQ(nullResult.error(), (ClipRecordDecodingError{Kind::typeMismatch, key}));
    }
}

TEST(RecordedClip, MalformedValuesFailTheWholeRecord) {
    struct Case {
        const char* key;
        QMJSON value;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {"take", "4", Kind::typeMismatch, "take"},
        {"take", 4.5, Kind::dataCorrupted, "take"},
        {"sourceID", 9.3e18, Kind::dataCorrupted, "sourceID"},
        {"sourceID", 18446744073709551615ull, Kind::dataCorrupted, "sourceID"},
        {"id", "not-a-uuid", Kind::dataCorrupted, "id"},
        {"id", "11111111222243338444555555555555", Kind::dataCorrupted, "id"},
        {"destinationID", 7, Kind::typeMismatch, "destinationID"},
        {"startedAt", "2024-01-01", Kind::typeMismatch, "startedAt"},
        {"durationSeconds", true, Kind::typeMismatch, "durationSeconds"},
        {"isTestClip", 0, Kind::typeMismatch, "isTestClip"},
        {"keywords", "night", Kind::typeMismatch, "keywords"},
        {"keywords", QMJSON::array({"a", 1}), Kind::typeMismatch, "keywords[1]"},
        {"chapterMarkers", QMJSON::object(), Kind::typeMismatch, "chapterMarkers"},
        {"chapterMarkers",
         parsed(R"([{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 1, "label": "M"}])"),
         Kind::keyNotFound, "chapterMarkers[0].note"},
        {"multicamGroupID", "group", Kind::dataCorrupted, "multicamGroupID"},
        {"multicamAngleIndex", "1", Kind::typeMismatch, "multicamAngleIndex"},
        {"rating", 4.5, Kind::dataCorrupted, "rating"},
        {"isCircled", "yes", Kind::typeMismatch, "isCircled"},
        {"episode", 3, Kind::typeMismatch, "episode"},
        {"mediaID", QMJSON::array(), Kind::typeMismatch, "mediaID"},
        {"shotInfo", "info", Kind::typeMismatch, "shotInfo"},
        {"shotInfo", parsed(R"({"cameraMake": "", "cameraModel": "", "timecode": "", "cdlEnabled": false,
            "cdlSlope": [1,1,1], "cdlOffset": [0,0,0], "cdlPower": [1,1,1], "cdlLift": [0,0,0], "cdlSaturation": 1,
            "cdlAmount": 1, "lutName": "", "inputColorSpace": "", "outputColorSpace": ""})"),
         Kind::keyNotFound, "shotInfo.clipName"},
    };
    for (const Case& c : cases) {
        QMJSON json = parsed(kGoldenFullRecord);
        json[c.key] = c.value;
        const auto result = fromJSON<RecordedClip>(json);
        ASSERT_FALSE(result.hasValue()) << c.key << " = " << c.value.dump();
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, c.path}))
            << c.key << " = " << c.value.dump();
    }
}

TEST(RecordedClip, ReadingKeepsTheStoredDurationEvenWhenNotPositive) {
    for (const double duration : {0.0, -4.0}) {
        QMJSON json = parsed(kGoldenFullRecord);
        json["durationSeconds"] = duration;
        EXPECT_EQ(fromJSON<RecordedClip>(json).value().durationSeconds, duration);
    }
}

TEST(RecordedClip, WholeNumbersWrittenAsFloatsReadAsIntegers) {
    QMJSON json = parsed(kGoldenFullRecord);
    json["take"] = 4.0;
    json["fileSizeBytes"] = 1e9;
    const auto clip = fromJSON<RecordedClip>(json);
    ASSERT_TRUE(clip.hasValue());
    EXPECT_EQ(clip->take, 4);
    EXPECT_EQ(clip->fileSizeBytes, 1000000000);
}

TEST(RecordedClip, HostileDocumentsFailAsValues) {
    for (const char* text : {"null", "[]", "\"clip\"", "42", "{}", R"({"id": {"id": {"id": []}}})"}) {
        const auto result = fromJSON<RecordedClip>(parsed(text));
        EXPECT_FALSE(result.hasValue()) << text;
    }
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_FALSE(qm_settings_json::parse(deep).hasValue());
}

TEST(RecordedClip, WritingFailsForNonFiniteNumbersAnywhereInTheRecord) {
    struct Case {
        const char* name;
        void (*change)(RecordedClip&);
        const char* path;
    };
    const Case cases[] = {
        {"duration", [](RecordedClip& c) { c.durationSeconds = std::nan(""); }, "durationSeconds"},
        {"marker", [](RecordedClip& c) { c.chapterMarkers.push_back(ChapterMarker(kMarkerID, INFINITY)); },
         "chapterMarkers[1].offsetSeconds"},
        {"shot info", [](RecordedClip& c) { c.shotInfo = ShotInfo{.cdlSaturation = std::nan("")}; },
         "shotInfo.cdlSaturation"},
        {"cdl list",
         [](RecordedClip& c) {
             c.shotInfo = ShotInfo{.cdlLift = {0, INFINITY, 0}};
         },
         "shotInfo.cdlLift"},
        {"evidence",
         [](RecordedClip& c) {
             c.shotInfo = ShotInfo{};
             c.shotInfo->reportHUDFields = QMShotReportEvidenceMap{
                 {"lens", QMShotReportEvidence("x", "hud", std::nullopt, NAN, std::nullopt, std::nullopt)}};
         },
         "shotInfo.reportHUDFields.lens.confidence"},
    };
    for (const Case& c : cases) {
        RecordedClip clip(baseValues());
        c.change(clip);
        const auto result = toJSON(clip);
        ASSERT_FALSE(result.hasValue()) << c.name;
        EXPECT_EQ(result.error(), ClipRecordEncodingError{c.path}) << c.name;
    }
}

TEST(RecordedClip, EqualityAndHashingCoverOptionalJudgement) {
    const RecordedClip base(baseValues());
    RecordedClip rated = base;
    rated.rating = 0;
    EXPECT_NE(rated, base);
    EXPECT_NE(std::hash<RecordedClip>{}(rated), std::hash<RecordedClip>{}(base));

    std::unordered_set<RecordedClip> set{base, RecordedClip(baseValues()), rated};
    EXPECT_EQ(set.size(), 2u);

    RecordedClip relinked = base;
    relinked.filePath = "/elsewhere.mov";
    EXPECT_NE(relinked, base);
    auto otherValues = baseValues();
    otherValues.sourceName = "Cam B";
    EXPECT_NE(RecordedClip(otherValues), base);
}

TEST(RecordedClip, ListsAreJSONArraysAndOneBadRecordFailsTheList) {
    auto secondValues = baseValues();
    secondValues.id = kMarkerID;
    const std::vector<RecordedClip> clips{RecordedClip(baseValues()), RecordedClip(secondValues)};
    const QMJSON array = SettingsJSONCoding<RecordedClip>::encodeArray(clips).value();
    ASSERT_TRUE(array.is_array());
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(SettingsJSONCoding<RecordedClip>::decodeArray(array).value(), clips);

    QMJSON damaged = array;
    damaged[1].erase("reel");
    EXPECT_EQ(SettingsJSONCoding<RecordedClip>::decodeArray(damaged).error(),
              (ClipRecordDecodingError{Kind::keyNotFound, "[1].reel"}));
    EXPECT_EQ(SettingsJSONCoding<RecordedClip>::decodeArray(parsed("{}")).error().kind, Kind::typeMismatch);
    EXPECT_TRUE(SettingsJSONCoding<RecordedClip>::decodeArray(parsed("[]")).value().empty());
}

} // namespace
