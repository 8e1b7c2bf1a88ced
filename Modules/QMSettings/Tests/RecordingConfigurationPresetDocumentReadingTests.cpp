#include "RecordingConfigurationPresetTestSupport.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace recording_preset_test_support;
using Document = RecordingConfigurationPresetDocument;
using Error = RecordingConfigurationPresetError;
using DecodeKind = SavedRecordDecodingError::Kind;

// A stored file of the current schema: one source on the user-bits axis recording to one destination.
QMJSON storedFile() {
    Source source = liveSource();
    source.destinationIDs = {destinationA};
    source.recordFlagPreset = RecordFlagPreset::customMask;
    source.customRecordFlagMask = 0x40;
    return toJSON(Document::capture("Stage", {source}, {liveDestination(destinationA, "Main")}, presetID,
                                    QMDate::fromUnixSeconds(1700000000))
                      .value());
}

QMJSON withoutAudioEncoding(QMJSON file) {
    for (QMJSON& destination : file["destinations"]) {
        destination["settings"].erase("audioCodec");
        destination["settings"].erase("audioSampleRate");
        destination["settings"].erase("audioBitrateKbps");
    }
    return file;
}

const RecordingConfigurationPresetError*
presetErrorOf(const QMExpected<Document, RecordingConfigurationPresetFailure>& result) {
    return result ? nullptr : result.error().presetError();
}

TEST(RecordingConfigurationPresetDocumentReading, WritesTheSixMembers) {
    const QMJSON file = storedFile();
    EXPECT_EQ(file.size(), 6U);
    EXPECT_EQ(file["schemaVersion"], 3);
    EXPECT_EQ(file["id"], "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(file["name"], "Stage");
    EXPECT_EQ(file["createdAt"], "2023-11-14T22:13:20Z");
    EXPECT_EQ(file["sources"].size(), 1U);
    EXPECT_EQ(file["destinations"].size(), 1U);
    const auto decoded = fromJSON<Document>(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toJSON(*decoded), file);
}

TEST(RecordingConfigurationPresetDocumentReading, UnsupportedSchemaVersions) {
    for (const std::int64_t version : {0LL, 4LL, -1LL, 100LL}) {
        QMJSON file = storedFile();
        file["schemaVersion"] = version;
        // The version is checked before anything else is read.
        file.erase("id");
        const auto decoded = fromJSON<Document>(file);
        const auto* error = presetErrorOf(decoded);
        ASSERT_NE(error, nullptr) << version;
        EXPECT_EQ(*error, Error::unsupportedSchema(version));
    }
    QMJSON four = storedFile();
    four["schemaVersion"] = 4;
    EXPECT_EQ(fromJSON<Document>(four).error().errorDescription(),
              "Recording preset schema 4 is not supported by this version of Mirelvast.");
}

TEST(RecordingConfigurationPresetDocumentReading, SchemaVersionTable) {
    const std::string missingAudio = "schema 2 destination is missing audio encoding fields";
    const struct {
        std::int64_t version;
        bool withAudioEncoding;
        const char* storedAxis;
        std::string expected;
        const char* readAxis;
    } cases[] = {
        {1, true, "userbits", "<passed>", "dbb"},      {2, true, "userbits", "<passed>", "dbb"},
        {3, true, "userbits", "<passed>", "userbits"}, {3, true, "dbb", "<passed>", "dbb"},
        {3, true, nullptr, "<passed>", "dbb"},         {1, true, "anything", "<passed>", "dbb"},
        {3, true, "anything", "<passed>", "anything"}, {1, false, "userbits", "<passed>", "dbb"},
        {2, false, "userbits", missingAudio, nullptr}, {3, false, "userbits", missingAudio, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.withAudioEncoding ? " with audio" : " without audio"));
        QMJSON file = c.withAudioEncoding ? storedFile() : withoutAudioEncoding(storedFile());
        file["schemaVersion"] = c.version;
        QMJSON& automation = file["sources"][0]["settings"]["automation"];
        if (c.storedAxis == nullptr) {
            automation.erase("customRecordFlagMaskAxis");
        } else {
            automation["customRecordFlagMaskAxis"] = c.storedAxis;
        }
        const auto decoded = fromJSON<Document>(file);
        if (c.expected != "<passed>") {
            const auto* error = presetErrorOf(decoded);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->reason(), c.expected);
            continue;
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->schemaVersion(), 3);
        EXPECT_EQ(decoded->sources()[0].settings.automation.customRecordFlagMaskAxis, c.readAxis);
        EXPECT_TRUE(decoded->destinations()[0].settings.audioEncodingFieldsPresent);
        // Whatever was read is written as schema 3 with every audio key.
        const QMJSON written = toJSON(*decoded);
        EXPECT_EQ(written["schemaVersion"], 3);
        EXPECT_TRUE(written["destinations"][0]["settings"].contains("audioCodec"));
        const auto again = fromJSON<Document>(written);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *decoded);
    }
}

TEST(RecordingConfigurationPresetDocumentReading, SchemaOneDestinationsGetAudioDefaults) {
    QMJSON file = withoutAudioEncoding(storedFile());
    file["schemaVersion"] = 1;
    file["destinations"][0]["settings"]["audioTracks"] = QMJSON::array();
    const auto decoded = fromJSON<Document>(file, [](std::string_view) { return std::string("Mono"); });
    ASSERT_TRUE(decoded);
    const auto& settings = decoded->destinations()[0].settings;
    ASSERT_EQ(settings.audioTracks.size(), 1U);
    EXPECT_EQ(settings.audioTracks[0].name, "Mono");
    EXPECT_EQ(settings.audioTracks[0].channels, 1);
    EXPECT_EQ(settings.audioCodec, "lpcm24");
    EXPECT_EQ(settings.audioSampleRate, 48000);
    EXPECT_EQ(settings.audioBitrateKbps, 256);
    EXPECT_TRUE(settings.audioEncodingFieldsPresent);
}

TEST(RecordingConfigurationPresetDocumentReading, ManualBitRateIsNormalisedBeforeValidation) {
    for (const std::int64_t stored : {0LL, -3LL, 401LL, 100000LL}) {
        QMJSON file = storedFile();
        file["destinations"][0]["settings"]["manualBitrateMbps"] = stored;
        const auto decoded = fromJSON<Document>(file);
        ASSERT_TRUE(decoded) << stored;
        EXPECT_EQ(decoded->destinations()[0].settings.manualBitrateMbps, 50) << stored;
    }
    QMJSON file = storedFile();
    file["destinations"][0]["settings"]["manualBitrateMbps"] = 400;
    EXPECT_EQ(fromJSON<Document>(file)->destinations()[0].settings.manualBitrateMbps, 400);
}

TEST(RecordingConfigurationPresetDocumentReading, DecodingErrorsPassThroughUnchanged) {
    const struct {
        const char* name;
        void (*change)(QMJSON&);
        DecodeKind kind;
        const char* path;
    } cases[] = {
        {"no version", [](QMJSON& j) { j.erase("schemaVersion"); }, DecodeKind::keyNotFound, "schemaVersion"},
        {"version as text", [](QMJSON& j) { j["schemaVersion"] = "3"; }, DecodeKind::typeMismatch,
         "schemaVersion"},
        {"fractional version", [](QMJSON& j) { j["schemaVersion"] = 2.5; }, DecodeKind::dataCorrupted,
         "schemaVersion"},
        {"no id", [](QMJSON& j) { j.erase("id"); }, DecodeKind::keyNotFound, "id"},
        {"bad id", [](QMJSON& j) { j["id"] = "0123"; }, DecodeKind::dataCorrupted, "id"},
        {"no name", [](QMJSON& j) { j.erase("name"); }, DecodeKind::keyNotFound, "name"},
        {"name as number", [](QMJSON& j) { j["name"] = 1; }, DecodeKind::typeMismatch, "name"},
        {"no date", [](QMJSON& j) { j.erase("createdAt"); }, DecodeKind::keyNotFound, "createdAt"},
        {"date as seconds", [](QMJSON& j) { j["createdAt"] = 721692800; }, DecodeKind::typeMismatch,
         "createdAt"},
        {"fractional date", [](QMJSON& j) { j["createdAt"] = "2023-11-14T22:13:20.500Z"; },
         DecodeKind::dataCorrupted, "createdAt"},
        {"no sources", [](QMJSON& j) { j.erase("sources"); }, DecodeKind::keyNotFound, "sources"},
        {"sources not a list", [](QMJSON& j) { j["sources"] = QMJSON::object(); }, DecodeKind::typeMismatch,
         "sources"},
        {"source entry broken", [](QMJSON& j) { j["sources"][0]["identity"].erase("deviceName"); },
         DecodeKind::keyNotFound, "sources[0].identity.deviceName"},
        {"no destinations", [](QMJSON& j) { j.erase("destinations"); }, DecodeKind::keyNotFound,
         "destinations"},
        {"null destinations", [](QMJSON& j) { j["destinations"] = nullptr; }, DecodeKind::valueNotFound,
         "destinations"},
        {"destination entry broken", [](QMJSON& j) { j["destinations"][0]["settings"]["rotation"] = "0"; },
         DecodeKind::typeMismatch, "destinations[0].settings.rotation"},
        {"sources read before destinations",
         [](QMJSON& j) {
             j.erase("destinations");
             j["sources"][0].erase("settings");
         },
         DecodeKind::keyNotFound, "sources[0].settings"},
    };
    for (const auto& c : cases) {
        QMJSON file = storedFile();
        c.change(file);
        const auto decoded = fromJSON<Document>(file);
        ASSERT_FALSE(decoded) << c.name;
        const auto* error = decoded.error().decodingError();
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->kind, c.kind) << c.name;
        EXPECT_EQ(error->codingPath, c.path) << c.name;
    }
    EXPECT_NE(fromJSON<Document>(QMJSON::array()).error().decodingError(), nullptr);
}

TEST(RecordingConfigurationPresetDocumentReading, RulesOfTheReadDocumentAreChecked) {
    const struct {
        const char* name;
        void (*change)(QMJSON&);
        std::string expected;
    } cases[] = {
        {"name of spaces is kept", [](QMJSON& j) { j["name"] = "   "; }, "<passed>"},
        {"empty name", [](QMJSON& j) { j["name"] = ""; }, "name must contain 1...128 characters"},
        {"nothing stored",
         [](QMJSON& j) {
             j["sources"] = QMJSON::array();
             j["destinations"] = QMJSON::array();
         },
         "at least one source or destination is required"},
        {"date beyond the supported range", [](QMJSON& j) { j["createdAt"] = "9999-01-01T00:00:00Z"; },
         "creation date is outside the supported range"},
        {"growing proxy mode",
         [](QMJSON& j) { j["destinations"][0]["settings"]["editWhileIngest"] = "GrowingProxyV1"; },
         "destination edit-while-ingest mode is not available in this build"},
        {"unknown mode", [](QMJSON& j) { j["destinations"][0]["settings"]["editWhileIngest"] = "Turbo"; },
         "destination codec or recording value is unsupported"},
        {"classic loop and new file",
         [](QMJSON& j) {
             j["destinations"][0]["settings"]["classicLoop"] = true;
             j["destinations"][0]["settings"]["classicCreateNewFileAtDuration"] = true;
         },
         "destination Classic or audio-track value is invalid"},
        {"classic duration 30", [](QMJSON& j) { j["destinations"][0]["settings"]["classicDuration"] = 30; },
         "destination Classic or audio-track value is invalid"},
        {"partial audio encoding",
         [](QMJSON& j) { j["destinations"][0]["settings"].erase("audioBitrateKbps"); },
         "destination audio encoding fields must be all present or all absent"},
        {"reference to a missing destination",
         [](QMJSON& j) {
             j["sources"][0]["settings"]["destinationIDs"][0] = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";
         },
         "source Cam A refers to a destination not stored in this preset"},
        {"runtime identifier text",
         [](QMJSON& j) { j["sources"][0]["identity"]["runtimeIDHex"] = "not hex"; },
         "source runtime id is not a valid 64-bit hex value"},
    };
    for (const auto& c : cases) {
        QMJSON file = storedFile();
        c.change(file);
        const auto decoded = fromJSON<Document>(file);
        if (c.expected == "<passed>") {
            EXPECT_TRUE(decoded) << c.name;
            continue;
        }
        const auto* error = presetErrorOf(decoded);
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->kind(), Error::Kind::invalidDocument) << c.name;
        EXPECT_EQ(error->reason(), c.expected) << c.name;
    }
}

TEST(RecordingConfigurationPresetDocumentReading, DatesWithAnOffsetAreReadAsTheirInstant) {
    QMJSON file = storedFile();
    file["createdAt"] = "2023-11-15T07:13:20+09:00";
    const auto decoded = fromJSON<Document>(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->createdAt(), QMDate::fromUnixSeconds(1700000000));
    EXPECT_EQ(toJSON(*decoded)["createdAt"], "2023-11-14T22:13:20Z");
}

TEST(RecordingConfigurationPresetDocumentReading, UnknownKeysAreIgnoredAndNotWrittenBack) {
    const QMJSON clean = storedFile();
    QMJSON file = clean;
    file["comment"] = "from a newer build";
    file["sources"][0]["extra"] = 1;
    file["sources"][0]["settings"]["metadata"]["extra"] = QMJSON::array();
    file["sources"][0]["settings"]["automation"]["extra"] = false;
    file["destinations"][0]["extra"] = "x";
    file["destinations"][0]["settings"]["extra"] = 2;
    file["destinations"][0]["settings"]["audioTracks"][0]["extra"] = 3;
    file["destinations"][0]["settings"]["audioTracks"][0]["routes"][0]["extra"] = 4;
    const auto decoded = fromJSON<Document>(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, fromJSON<Document>(clean).value());
    EXPECT_EQ(toJSON(*decoded), clean);
}

} // namespace
