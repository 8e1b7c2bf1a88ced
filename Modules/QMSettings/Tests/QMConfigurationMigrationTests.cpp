#include "QMConfigurationTestSupport.h"

#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Naming/NamingToken.h>

using namespace qm_configuration_test;

namespace {

const std::string A = "00000000-0000-4000-8000-00000000000A";
const std::string B = "00000000-0000-4000-8000-00000000000B";
const std::string C = "00000000-0000-4000-8000-00000000000C";
const std::string D = "00000000-0000-4000-8000-00000000000D";

std::string fixtureName(std::int64_t version) {
    return version == 0 ? "configuration-no-version.json"
                        : "configuration-v" + std::to_string(version) + ".json";
}

std::optional<QMConfigurationStorageError> storageError(const QMJSON& json) {
    auto result = fromJSON<QMConfiguration>(json);
    if (result.hasValue() || result.error().storageError() == nullptr) {
        return std::nullopt;
    }
    return *result.error().storageError();
}

QMJSON withVersion(QMJSON json, std::int64_t version) {
    json["schemaVersion"] = version;
    return json;
}

// The destination as its own reader gives it, untouched by the document's migration.
void expectUnchanged(const SavedDestination& destination, const QMJSON& stored) {
    const auto alone = fromJSON<SavedDestination>(stored);
    ASSERT_TRUE(alone.hasValue()) << alone.error().description();
    EXPECT_EQ(toJSON(destination)->dump(), toJSON(*alone)->dump());
    EXPECT_EQ(destination.colorSpaceFieldPresent, alone->colorSpaceFieldPresent);
    EXPECT_EQ(destination, *alone);
}

} // namespace

// Every older version is read from its own golden file, migrated, and comes back as version 9.
// Version "0" stands for a file without "schemaVersion", which reads as version 1.
TEST(QMConfigurationMigration, EveryOlderVersionMigratesToTheCurrentOne) {
    for (std::int64_t version = 0; version <= 9; ++version) {
        SCOPED_TRACE(fixtureName(version));
        const QMJSON json =
            version == 9 ? withVersion(fixture("configuration-v8.json"), 9) : fixture(fixtureName(version));
        const QMConfiguration c = decoded(json);
        const std::int64_t effective = version == 0 ? 1 : version;
        EXPECT_EQ(c.schemaVersion, 9);
        ASSERT_EQ(c.sources.size(), 2u);
        ASSERT_EQ(c.destinations.size(), 4u);

        // Value guards of metadata stored without camera values are cleared at every version; the
        // reel and scene guards stay, and metadata with camera values keeps its guards.
        const SavedClipMetadata& legacy = c.sources[0].metadata;
        EXPECT_FALSE(legacy.v3ValueFieldsPresent);
        EXPECT_FALSE(legacy.userEditedFPS);
        EXPECT_FALSE(legacy.userEditedISO);
        EXPECT_FALSE(legacy.userEditedClipName);
        EXPECT_TRUE(legacy.userEditedReel);
        EXPECT_TRUE(legacy.userEditedScene);
        EXPECT_TRUE(c.sources[1].metadata.userEditedFPS);
        EXPECT_TRUE(c.sources[1].metadata.userEditedClipName);

        // Colour-space flags are derived for version 1 only.
        if (effective == 1) {
            EXPECT_EQ(c.destinations[0].colorSpace, "followInput");
            EXPECT_FALSE(c.destinations[0].colorSpaceExplicit);
            EXPECT_EQ(c.destinations[1].colorSpace, "rec2020");
            EXPECT_TRUE(c.destinations[1].colorSpaceExplicit);
            EXPECT_EQ(c.destinations[2].colorSpace, "rec709");
            EXPECT_FALSE(c.destinations[2].colorSpaceExplicit);
            EXPECT_EQ(c.destinations[3].colorSpace, "notAColorSpace");
            EXPECT_FALSE(c.destinations[3].colorSpaceExplicit);
        } else {
            for (std::size_t index = 0; index < c.destinations.size(); ++index) {
                expectUnchanged(c.destinations[index], json["destinations"][index]);
            }
        }

        // Versions 1 and 2 route an unrouted source to every enabled destination.
        const std::vector<std::string> expectedRouting =
            effective <= 2 ? std::vector<std::string>{A, C, D} : std::vector<std::string>{};
        EXPECT_EQ(c.sources[0].destinationIDs, expectedRouting);
        EXPECT_EQ(c.sources[1].destinationIDs, std::vector<std::string>{B});

        // Versions 1 to 3 stored DBB register masks only.
        const char* expectedAxis = effective <= 3 ? "dbb" : "userbits";
        EXPECT_EQ(c.sources[0].customRecordFlagMaskAxis, expectedAxis);
        EXPECT_EQ(c.sources[1].customRecordFlagMaskAxis, expectedAxis);

        // Everything else comes through as stored.
        EXPECT_EQ(c.name, "Day 12 Stage 4");
        EXPECT_FALSE(c.showSidebar);
        EXPECT_EQ(c.slate.episode, "105");
        EXPECT_EQ(c.primarySourceIDHex, "0000000000000002");
    }
}

TEST(QMConfigurationMigration, AMigratedDocumentIsWrittenAsTheCurrentVersion) {
    const QMConfiguration migrated = decoded(fixture("configuration-v1.json"));
    auto encoded = toJSON(migrated);
    ASSERT_TRUE(encoded.hasValue());
    EXPECT_EQ((*encoded)["schemaVersion"], 9);
    const QMConfiguration reread = decoded(*encoded);
    EXPECT_EQ(reread.sources[0].destinationIDs, migrated.sources[0].destinationIDs);
    EXPECT_EQ(reread.sources[0].customRecordFlagMaskAxis, "dbb");
    EXPECT_EQ(reread.destinations[1].colorSpaceExplicit, true);
}

TEST(QMConfigurationMigration, VersionsBelowOneAreRefused) {
    for (const std::int64_t version :
         {0LL, -3LL, static_cast<long long>(std::numeric_limits<std::int64_t>::min())}) {
        const auto error = storageError(withVersion(fixture("configuration-v1.json"), version));
        ASSERT_TRUE(error) << version;
        EXPECT_EQ(*error, QMConfigurationStorageError::schemaVersionBelowReadableFloor(version));
    }
    EXPECT_EQ(QMConfigurationStorageError::schemaVersionBelowReadableFloor(0).description(),
              "Configuration schema 0 is not a version Mirelvast ever wrote.");
}

TEST(QMConfigurationMigration, ANewerVersionIsKeptAsReadWithoutMigration) {
    for (const std::int64_t version : {10LL, 12LL}) {
        QMJSON json = withVersion(fixture("configuration-v1.json"), version);
        // Not checked either: the storage policy refuses such a file before decoding.
        json["destinations"][0]["userSetupTokensByMode"]["notAMode"] = QMJSON::array();
        const QMConfiguration c = decoded(json);
        EXPECT_EQ(c.schemaVersion, version);
        EXPECT_TRUE(c.sources[0].metadata.userEditedFPS);
        EXPECT_TRUE(c.sources[0].destinationIDs.empty());
        EXPECT_EQ(c.sources[0].customRecordFlagMaskAxis, "userbits");
        expectUnchanged(c.destinations[0], json["destinations"][0]);
    }
}

// The naming-token check runs from version 5 on; older versions never stored tokens it refuses.
TEST(QMConfigurationMigration, UnrestorableNamingTokensFailFromVersionFive) {
    struct Case {
        const char* name;
        const char* member;
        QMJSON value;
        bool restorable;
    };
    const Case cases[] = {
        {"unknown slate mode key", "userSetupTokensByMode",
         QMJSON::parse(R"({"notAMode": [{"kind": "scene"}]})"), false},
        {"every slate mode key", "userSetupTokensByMode",
         QMJSON::parse(
             R"({"standard": [], "drama": [], "arri": [], "test": [], "custom": [{"kind": "scene"}]})"),
         true},
        {"bad token under a mode", "userSetupTokensByMode",
         QMJSON::parse(R"({"arri": [{"kind": "noSuchKind"}]})"), false},
        {"timecode with unknown format", "nameFormat",
         QMJSON::parse(R"([{"kind": "timecode", "timecodeFormat": "HH-MM"}])"), false},
        {"timecode without format", "nameFormat", QMJSON::parse(R"([{"kind": "timecode"}])"), true},
        {"timecode with a format", "nameFormat",
         QMJSON::parse(R"([{"kind": "timecode", "timecodeFormat": "HH:MM:SS:FF"}])"), true},
        {"counter with unknown format", "nameFormat",
         QMJSON::parse(R"([{"kind": "counter", "counterFormat": "0000000"}])"), false},
        {"unknown kind", "nameFormat", QMJSON::parse(R"([{"kind": "noSuchKind"}])"), false},
        {"fixed name format with unknown kind", "fixedNameFormat",
         QMJSON::parse(R"([{"kind": "noSuchKind"}])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMJSON json = fixture("configuration-v6.json");
        json["destinations"][3][c.member] = c.value;
        for (const std::int64_t version : {5, 6, 9}) {
            const auto result = fromJSON<QMConfiguration>(withVersion(json, version));
            if (c.restorable) {
                EXPECT_TRUE(result.hasValue()) << version;
            } else {
                ASSERT_FALSE(result.hasValue()) << version;
                ASSERT_NE(result.error().storageError(), nullptr) << result.error().description();
                EXPECT_EQ(*result.error().storageError(), QMConfigurationStorageError::invalidDocument());
                EXPECT_EQ(result.error().description(),
                          "Configuration contains invalid or unbounded values.");
            }
        }
        // Older versions read, and what the storage check lets through reads back once written.
        for (const std::int64_t version : {1, 4}) {
            const auto result = fromJSON<QMConfiguration>(withVersion(json, version));
            ASSERT_TRUE(result.hasValue()) << version;
            if (QMConfigurationStoragePolicy::validate(*result)) {
                EXPECT_TRUE(fromJSON<QMConfiguration>(*toJSON(*result)).hasValue()) << version;
            }
        }
    }
}

// Versions 1 to 4 never checked naming tokens; migration brings them to what restoring makes of
// them, so that the version 9 document written from them is read again.
TEST(QMConfigurationMigration, LegacyNamingTokensBecomeRestorable) {
    const QMConfiguration migrated = decoded(fixture("configuration-v1-unrestorable-naming.json"));
    ASSERT_EQ(migrated.destinations.size(), 1u);
    const SavedDestination& destination = migrated.destinations[0];
    const SavedNamingToken defaultTimecode = NamingToken::timecode(TimecodeFormat::hhmmss).toSaved();
    EXPECT_EQ(destination.nameFormat,
              (SavedDestination::Tokens{SavedNamingToken{"scene", std::nullopt, std::nullopt, std::nullopt},
                                        defaultTimecode, NamingToken::counter(CounterFormat::d3).toSaved(),
                                        SavedNamingToken{"takeNumber", std::nullopt, "01", std::nullopt}}));
    ASSERT_EQ(destination.userSetupTokensByMode.size(), 1u);
    EXPECT_EQ(destination.userSetupTokensByMode.at("drama"),
              (SavedDestination::Tokens{SavedNamingToken{"episode", std::nullopt, std::nullopt, std::nullopt},
                                        defaultTimecode}));
    EXPECT_TRUE(QMConfigurationStoragePolicy::validate(migrated));

    const auto encoded = toJSON(migrated);
    ASSERT_TRUE(encoded.hasValue());
    const auto reread = fromJSON<QMConfiguration>(*encoded);
    ASSERT_TRUE(reread.hasValue()) << reread.error().description();
    EXPECT_EQ(*toJSON(*reread), *encoded);

    // The same tokens at a checked version are still refused.
    EXPECT_EQ(storageError(withVersion(fixture("configuration-v1-unrestorable-naming.json"), 5)),
              QMConfigurationStorageError::invalidDocument());
}

// Once migrated and written, a document reads back as the same current-version document.
TEST(QMConfigurationMigration, EveryMigratedFixtureReadsBackFromItsEncoding) {
    for (std::int64_t version = 0; version <= 9; ++version) {
        SCOPED_TRACE(fixtureName(version));
        const QMConfiguration migrated = decoded(fixture(fixtureName(version)));
        const auto encoded = toJSON(migrated);
        ASSERT_TRUE(encoded.hasValue());
        const QMConfiguration reread = decoded(*encoded);
        EXPECT_EQ(reread.schemaVersion, 9);
        EXPECT_EQ(reread.sources[0].destinationIDs, migrated.sources[0].destinationIDs);
        EXPECT_EQ(reread.destinations.size(), migrated.destinations.size());
        EXPECT_EQ(*toJSON(reread), *encoded);
    }
}
