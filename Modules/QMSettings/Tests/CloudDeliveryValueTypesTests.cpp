#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/CloudDeliveryRoles.h>
#include <QMSettings/Delivery/CloudDeliveryProvider.h>
#include <QMSettings/Delivery/CloudDeliveryRouteIdentity.h>
#include <QMSettings/Delivery/FrameIODestination.h>
#include <functional>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON json(std::string_view text) {
    auto parsed = qm_settings_json::parse(text);
    EXPECT_TRUE(parsed);
    return parsed ? *parsed : QMJSON{};
}

const std::string kUUID1 = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
const std::string kUUID2 = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

FrameIODestination validFrame() {
    return {kUUID1, kUUID2, "adobe:project-1", "adobe:folder@root"};
}

TEST(CloudDeliveryProvider, StoredNamesDisplayNamesAndOrder) {
    const auto all = CloudDeliveryProvider::allCases();
    ASSERT_EQ(all.size(), 3u);
    const std::tuple<CloudDeliveryProvider, const char*, const char*> cases[] = {
        {CloudDeliveryProvider::dropbox, "dropbox", "Dropbox"},
        {CloudDeliveryProvider::googleDrive, "googleDrive", "Google Drive"},
        {CloudDeliveryProvider::frameIO, "frameIO", "Frame.io"},
    };
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& [provider, raw, display] = cases[index];
        EXPECT_EQ(all[index], provider);
        EXPECT_EQ(provider.rawValue(), raw);
        EXPECT_EQ(provider.displayName(), display);
        EXPECT_EQ(CloudDeliveryProvider::fromRawValue(raw), provider);
    }
    EXPECT_EQ(CloudDeliveryProvider::fromRawValue("box"), std::nullopt);
    EXPECT_EQ(CloudDeliveryProvider::fromRawValue("Dropbox"), std::nullopt);
}

TEST(CloudDeliveryAssetRole, StoredNames) {
    const auto all = CloudDeliveryAssetRole::allCases();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rawValue(), "original");
    EXPECT_EQ(all[1].rawValue(), "proxy");
    EXPECT_EQ(CloudDeliveryAssetRole::fromRawValue("proxy"), CloudDeliveryAssetRole::proxy);
    EXPECT_EQ(CloudDeliveryAssetRole::fromRawValue("both"), std::nullopt);
}

TEST(CloudDeliveryRoleSelection, StoredNamesAndIncludes) {
    const auto all = CloudDeliveryRoleSelection::allCases();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].rawValue(), "original");
    EXPECT_EQ(all[1].rawValue(), "proxy");
    EXPECT_EQ(all[2].rawValue(), "both");
    EXPECT_EQ(CloudDeliveryRoleSelection::fromRawValue("all"), std::nullopt);

    const std::tuple<CloudDeliveryRoleSelection, CloudDeliveryAssetRole, bool> cases[] = {
        {CloudDeliveryRoleSelection::original, CloudDeliveryAssetRole::original, true},
        {CloudDeliveryRoleSelection::original, CloudDeliveryAssetRole::proxy, false},
        {CloudDeliveryRoleSelection::proxy, CloudDeliveryAssetRole::original, false},
        {CloudDeliveryRoleSelection::proxy, CloudDeliveryAssetRole::proxy, true},
        {CloudDeliveryRoleSelection::both, CloudDeliveryAssetRole::original, true},
        {CloudDeliveryRoleSelection::both, CloudDeliveryAssetRole::proxy, true},
    };
    for (const auto& [selection, role, expected] : cases) {
        EXPECT_EQ(selection.includes(role), expected) << selection.rawValue() << " " << role.rawValue();
    }
}

TEST(FrameIODestination, ValidWhenAllFourAreEntityIdentifiers) {
    EXPECT_TRUE(validFrame().isValid());
    const std::function<void(FrameIODestination&)> breaks[] = {
        [](FrameIODestination& f) { f.accountID = "account"; },
        [](FrameIODestination& f) { f.workspaceID = ""; },
        [](FrameIODestination& f) { f.projectID = "adobe:"; },
        [](FrameIODestination& f) { f.rootFolderID = "adobe:a/b"; },
    };
    for (const auto& change : breaks) {
        FrameIODestination frame = validFrame();
        change(frame);
        EXPECT_FALSE(frame.isValid());
    }
}

TEST(FrameIODestination, JSON) {
    const QMJSON golden = json(R"({"accountID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "workspaceID":"6f9619ff-8b86-d011-b42d-00c04fc964ff","projectID":"adobe:project-1",
        "rootFolderID":"adobe:folder@root"})");
    EXPECT_EQ(toJSON(validFrame()), golden);
    EXPECT_EQ(fromJSON<FrameIODestination>(golden).value(), validFrame());
    for (const char* key : {"accountID", "workspaceID", "projectID", "rootFolderID"}) {
        QMJSON missing = golden;
        missing.erase(key);
        EXPECT_EQ(fromJSON<FrameIODestination>(missing).error(),
                  (ClipRecordDecodingError{Kind::keyNotFound, key}));
    }
}

TEST(CloudDeliveryRouteIdentity, JSONRoundTripsAndLeavesAbsentMembersOut) {
    const CloudDeliveryRouteIdentity drive{CloudDeliveryProvider::googleDrive, "acct", "folder1", "drive1",
                                           std::nullopt};
    EXPECT_EQ(
        toJSON(drive),
        json(
            R"({"provider":"googleDrive","accountID":"acct","folderKey":"folder1","sharedDriveID":"drive1"})"));
    const CloudDeliveryRouteIdentity frame{CloudDeliveryProvider::frameIO, "acct", kUUID1, std::nullopt,
                                           validFrame()};
    const CloudDeliveryRouteIdentity dropbox{CloudDeliveryProvider::dropbox, "acct", "path:/day 1",
                                             std::nullopt, std::nullopt};
    EXPECT_EQ(toJSON(dropbox).size(), 3u);
    for (const auto& identity : {drive, frame, dropbox}) {
        const auto decoded = fromJSON<CloudDeliveryRouteIdentity>(toJSON(identity));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, identity);
    }
    const auto withNulls = fromJSON<CloudDeliveryRouteIdentity>(json(
        R"({"provider":"dropbox","accountID":"a","folderKey":"k","sharedDriveID":null,"frameDestination":null})"));
    ASSERT_TRUE(withNulls);
    EXPECT_EQ(withNulls->sharedDriveID, std::nullopt);
    EXPECT_EQ(withNulls->frameDestination, std::nullopt);

    const std::pair<const char*, ClipRecordDecodingError> refusals[] = {
        {R"({"accountID":"a","folderKey":"k"})", {Kind::keyNotFound, "provider"}},
        {R"({"provider":"box","accountID":"a","folderKey":"k"})", {Kind::dataCorrupted, "provider"}},
        {R"({"provider":"dropbox","folderKey":"k"})", {Kind::keyNotFound, "accountID"}},
        {R"({"provider":"dropbox","accountID":"a"})", {Kind::keyNotFound, "folderKey"}},
        {R"({"provider":"dropbox","accountID":"a","folderKey":"k","frameDestination":{}})",
         {Kind::keyNotFound, "frameDestination.accountID"}},
    };
    for (const auto& [text, error] : refusals) {
        const auto result = fromJSON<CloudDeliveryRouteIdentity>(json(text));
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error(), error) << text;
    }
}

TEST(CloudDeliveryRouteIdentity, TextsCompareByCanonicalEquivalenceWithCaseSignificant) {
    // "path:/café" with a precomposed é and with e plus a combining acute accent.
    const CloudDeliveryRouteIdentity composed{CloudDeliveryProvider::dropbox, "acct", "path:/caf\xC3\xA9",
                                              std::nullopt, std::nullopt};
    const CloudDeliveryRouteIdentity decomposed{CloudDeliveryProvider::dropbox, "acct", "path:/cafe\xCC\x81",
                                                std::nullopt, std::nullopt};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<CloudDeliveryRouteIdentity>{}(composed),
              std::hash<CloudDeliveryRouteIdentity>{}(decomposed));
    std::unordered_set<CloudDeliveryRouteIdentity> set{composed};
    EXPECT_EQ(set.count(decomposed), 1u);

    CloudDeliveryRouteIdentity upper = composed;
    upper.folderKey = "path:/CAF\xC3\x89";
    EXPECT_NE(upper, composed);

    // Every field takes part.
    const std::function<void(CloudDeliveryRouteIdentity&)> changes[] = {
        [](CloudDeliveryRouteIdentity& i) { i.provider = CloudDeliveryProvider::googleDrive; },
        [](CloudDeliveryRouteIdentity& i) { i.accountID = "other"; },
        [](CloudDeliveryRouteIdentity& i) { i.folderKey = "path:/other"; },
        [](CloudDeliveryRouteIdentity& i) { i.sharedDriveID = "drive"; },
        [](CloudDeliveryRouteIdentity& i) { i.frameDestination = validFrame(); },
    };
    for (const auto& change : changes) {
        CloudDeliveryRouteIdentity changed = composed;
        change(changed);
        EXPECT_NE(changed, composed);
    }
    // Hangul written as one syllable and as its jamo.
    CloudDeliveryRouteIdentity hangul = composed;
    hangul.sharedDriveID = "\xED\x95\x9C";
    CloudDeliveryRouteIdentity jamo = composed;
    jamo.sharedDriveID = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";
    EXPECT_EQ(hangul, jamo);
}

} // namespace
