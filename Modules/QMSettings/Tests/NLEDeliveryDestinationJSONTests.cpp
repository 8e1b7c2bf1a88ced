#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <gtest/gtest.h>

namespace {

using Destination = NLEDeliveryDestination;
using Kind = ClipRecordDecodingError::Kind;

QMJSON json(std::string_view text) {
    auto parsed = qm_settings_json::parse(text);
    EXPECT_TRUE(parsed);
    return parsed ? *parsed : QMJSON{};
}

// Written from the field list: every member present.
constexpr std::string_view kFullDestination = R"({
    "id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    "kind": "avidMediaComposer",
    "displayName": "Avid Dailies",
    "projectIdentifier": "Show",
    "projectPath": "/Users/me/Show.prproj",
    "binIdentifier": "Day 1",
    "enabled": true,
    "keywordPrefix": "KW",
    "eventNameTemplate": "{date}",
    "keywordTemplate": "{scene},{take}",
    "preferredFinalCutEdition": "subscription",
    "libraryBookmarkData": "AQID",
    "finalCutVideoRole": "Video",
    "finalCutAudioRole": "Dialogue.Boom",
    "avidDeliveryMode": "preparedDelivery",
    "avidOutputDirectoryPath": "/Volumes/Out",
    "avidOutputDirectoryBookmarkData": "BAUG",
    "avidOutputDirectoryIdentity": {"device": 16777220, "inode": 42},
    "resolveDeliveryMode": "preparedScript",
    "resolveBinding": {"protocolVersion": 1, "projectID": "P", "projectName": "Show", "folderID": "F",
                       "folderName": "Dailies", "database": {"DbType": "Disk"}},
    "resolveApplicationPath": "/Applications/DaVinci Resolve.app",
    "resolveOutputDirectoryPath": "/Volumes/Resolve",
    "resolveOutputDirectoryBookmarkData": "Bwg=",
    "resolveOutputDirectoryIdentity": {"device": 1, "inode": 2}
})";

constexpr std::string_view kMinimalDestination = R"({
    "id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    "kind": "finalCutPro",
    "displayName": "",
    "projectIdentifier": "",
    "binIdentifier": "",
    "enabled": false,
    "keywordPrefix": ""
})";

const char* const kRequiredKeys[] = {
    "id", "kind", "displayName", "projectIdentifier", "binIdentifier", "enabled", "keywordPrefix"};

TEST(NLEDeliveryDestinationJSON, GoldenDecodesEveryField) {
    const auto decoded = fromJSON<Destination>(json(kFullDestination));
    ASSERT_TRUE(decoded) << decoded.error().description();
    const Destination& d = *decoded;
    EXPECT_EQ(d.id.uuidString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(d.kind, NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(d.displayName, "Avid Dailies");
    EXPECT_EQ(d.projectIdentifier, "Show");
    EXPECT_EQ(d.projectPath, std::optional<std::string>("/Users/me/Show.prproj"));
    EXPECT_EQ(d.binIdentifier, "Day 1");
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.keywordPrefix, "KW");
    EXPECT_EQ(d.eventNameTemplate, std::optional<std::string>("{date}"));
    EXPECT_EQ(d.keywordTemplate, std::optional<std::string>("{scene},{take}"));
    EXPECT_EQ(d.preferredFinalCutEdition, FinalCutEdition::subscription);
    EXPECT_EQ(d.libraryBookmarkData, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(d.finalCutVideoRole, std::optional<std::string>("Video"));
    EXPECT_EQ(d.finalCutAudioRole, std::optional<std::string>("Dialogue.Boom"));
    EXPECT_EQ(d.avidDeliveryMode, NLEAvidDeliveryMode::preparedDelivery);
    EXPECT_EQ(d.avidOutputDirectoryPath, std::optional<std::string>("/Volumes/Out"));
    EXPECT_EQ(d.avidOutputDirectoryBookmarkData, (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_EQ(d.avidOutputDirectoryIdentity, (NLEAvidOutputDirectoryIdentity{16777220, 42}));
    EXPECT_EQ(d.resolveDeliveryMode, NLEResolveDeliveryMode::preparedScript);
    EXPECT_EQ(d.resolveBinding, (NLEResolveBinding{1, "P", "Show", "F", "Dailies", {{"DbType", "Disk"}}}));
    EXPECT_EQ(d.resolveApplicationPath, std::optional<std::string>("/Applications/DaVinci Resolve.app"));
    EXPECT_EQ(d.resolveOutputDirectoryPath, std::optional<std::string>("/Volumes/Resolve"));
    EXPECT_EQ(d.resolveOutputDirectoryBookmarkData, (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(d.resolveOutputDirectoryIdentity, (NLEResolveOutputDirectoryIdentity{1, 2}));
    // The writer produces exactly the golden members.
    EXPECT_EQ(toJSON(d), json(kFullDestination));
}

TEST(NLEDeliveryDestinationJSON, MinimalFormHasOnlyRequiredMembers) {
    const auto decoded = fromJSON<Destination>(json(kMinimalDestination));
    ASSERT_TRUE(decoded) << decoded.error().description();
    const QMJSON written = toJSON(*decoded);
    EXPECT_EQ(written, json(kMinimalDestination));
    EXPECT_EQ(written.size(), std::size(kRequiredKeys));
    EXPECT_EQ(decoded->projectPath, std::nullopt);
    EXPECT_EQ(decoded->avidOutputDirectoryIdentity, std::nullopt);
}

TEST(NLEDeliveryDestinationJSON, RoundTrips) {
    Destination made;
    made.kind = NLEDeliveryTarget::premierePro;
    made.displayName = "Premi\xC3\xA8re \xF0\x9F\x8E\xAC";
    made.projectIdentifier = "GUID";
    made.projectPath = "";
    made.binIdentifier = "Dailies/Camera A";
    made.libraryBookmarkData = std::vector<std::uint8_t>{};
    made.finalCutVideoRole = "";
    for (const Destination& destination :
         {made, Destination{}, *fromJSON<Destination>(json(kFullDestination)),
          *fromJSON<Destination>(json(kMinimalDestination))}) {
        const auto text = qm_settings_json::dumpIndented(toJSON(destination)).value();
        const auto reparsed = qm_settings_json::parse(text);
        ASSERT_TRUE(reparsed);
        const auto decoded = fromJSON<Destination>(*reparsed);
        ASSERT_TRUE(decoded) << decoded.error().description();
        EXPECT_EQ(*decoded, destination);
        EXPECT_EQ(std::hash<Destination>{}(*decoded), std::hash<Destination>{}(destination));
    }
}

TEST(NLEDeliveryDestinationJSON, NullOptionalsReadAsAbsentAndAreNeverWritten) {
    QMJSON withNulls = json(kMinimalDestination);
    withNulls["projectPath"] = nullptr;
    withNulls["avidOutputDirectoryIdentity"] = nullptr;
    withNulls["libraryBookmarkData"] = nullptr;
    const auto decoded = fromJSON<Destination>(withNulls);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->projectPath, std::nullopt);
    EXPECT_EQ(decoded->libraryBookmarkData, std::nullopt);
    EXPECT_EQ(toJSON(*decoded), json(kMinimalDestination));
}

TEST(NLEDeliveryDestinationJSON, EveryRequiredMemberMustBePresent) {
    for (const char* key : kRequiredKeys) {
        QMJSON missing = json(kMinimalDestination);
        missing.erase(key);
        const auto result = fromJSON<Destination>(missing);
        ASSERT_FALSE(result) << key;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{Kind::keyNotFound, key}));
    }
}

TEST(NLEDeliveryDestinationJSON, RefusesWrongTypesAndUnknownNames) {
    const std::tuple<const char*, QMJSON, ClipRecordDecodingError> cases[] = {
        {"kind", "resolve", {Kind::dataCorrupted, "kind"}},
        {"kind", 0, {Kind::typeMismatch, "kind"}},
        {"id", "not-a-uuid", {Kind::dataCorrupted, "id"}},
        {"enabled", "true", {Kind::typeMismatch, "enabled"}},
        {"displayName", nullptr, {Kind::typeMismatch, "displayName"}},
        {"projectPath", 5, {Kind::typeMismatch, "projectPath"}},
        {"preferredFinalCutEdition", "studio", {Kind::dataCorrupted, "preferredFinalCutEdition"}},
        {"avidDeliveryMode", "manual", {Kind::dataCorrupted, "avidDeliveryMode"}},
        {"resolveDeliveryMode", "AUTOMATIC", {Kind::dataCorrupted, "resolveDeliveryMode"}},
        {"libraryBookmarkData", "not base64!", {Kind::dataCorrupted, "libraryBookmarkData"}},
        {"libraryBookmarkData", QMJSON::array({1, 2}), {Kind::typeMismatch, "libraryBookmarkData"}},
        {"avidOutputDirectoryIdentity",
         QMJSON{{"device", 1}},
         {Kind::keyNotFound, "avidOutputDirectoryIdentity.inode"}},
        {"resolveBinding", QMJSON::object(), {Kind::keyNotFound, "resolveBinding.protocolVersion"}},
    };
    for (const auto& [key, value, error] : cases) {
        QMJSON document = json(kMinimalDestination);
        document[key] = value;
        const auto result = fromJSON<Destination>(document);
        ASSERT_FALSE(result) << key << " " << value.dump();
        EXPECT_EQ(result.error(), error) << key << " " << result.error().description();
    }
    EXPECT_EQ(fromJSON<Destination>(json("[]")).error(), (ClipRecordDecodingError{Kind::typeMismatch, ""}));
}

TEST(NLEDeliveryDestinationJSON, UnknownMembersAreIgnored) {
    QMJSON document = json(kMinimalDestination);
    document["futureOption"] = true;
    EXPECT_TRUE(fromJSON<Destination>(document));
}

} // namespace
