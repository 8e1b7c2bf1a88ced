#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/CloudDeliveryRoute.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

using Route = CloudDeliveryRoute;
using Kind = ClipRecordDecodingError::Kind;

const std::string kUUID1 = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

QMJSON json(std::string_view text) {
    auto parsed = qm_settings_json::parse(text);
    EXPECT_TRUE(parsed);
    return parsed ? *parsed : QMJSON{};
}

FrameIODestination validFrame() {
    return {kUUID1, kUUID1, "adobe:project", "adobe:root"};
}

Route dropbox() {
    Route route;
    route.provider = CloudDeliveryProvider::dropbox;
    route.enabled = true;
    route.displayName = "Dailies";
    route.accountID = "dbid:AAH4f99T0taONIb-OurWxbNQ6ywGRopQngc";
    route.folderPath = "/Dailies";
    return route;
}

Route googleDrive() {
    Route route;
    route.provider = CloudDeliveryProvider::googleDrive;
    route.enabled = true;
    route.displayName = "Drive";
    route.accountID = "1234567890";
    route.folderID = "1A2b3C4d5E6f_-";
    return route;
}

Route frameIO() {
    Route route;
    route.provider = CloudDeliveryProvider::frameIO;
    route.enabled = true;
    route.displayName = "Review";
    route.accountID = "user@example.com";
    route.folderID = "adobe:folder-1";
    route.frameDestination = validFrame();
    return route;
}

Route with(Route route, const std::function<void(Route&)>& change) {
    change(route);
    return route;
}

std::string repeated(std::string_view unit, std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += unit;
    }
    return text;
}

struct RouteCase {
    const char* name;
    Route route;
    bool storable;
    bool valid;
};

class CloudDeliveryRouteChecks : public testing::TestWithParam<RouteCase> {};

TEST_P(CloudDeliveryRouteChecks, StoredFieldsThenProviderRules) {
    const RouteCase& testCase = GetParam();
    const auto stored = testCase.route.validateStoredFields();
    const auto full = testCase.route.validate();
    EXPECT_EQ(static_cast<bool>(stored), testCase.storable);
    EXPECT_EQ(static_cast<bool>(full), testCase.valid);
    for (const auto* result : {&stored, &full}) {
        if (!*result) {
            EXPECT_EQ(result->error(), CloudDeliveryError::invalidRoute);
            EXPECT_EQ(result->error().errorDescription(),
                      "Configure an exact cloud account and folder for each enabled route.");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Defaults, CloudDeliveryRouteChecks,
                         // The empty account of a new route is storable but not an opaque identifier.
                         testing::Values(RouteCase{"newRoute", Route{}, true, false}),
                         [](const testing::TestParamInfo<RouteCase>& testInfo) {
                             return testInfo.param.name;
                         });

INSTANTIATE_TEST_SUITE_P(
    Dropbox, CloudDeliveryRouteChecks,
    testing::Values(
        RouteCase{"path", dropbox(), true, true},
        RouteCase{"root", with(dropbox(), [](Route& r) { r.folderPath = "/"; }), true, true},
        RouteCase{"rootWithFolderID",
                  with(dropbox(),
                       [](Route& r) {
                           r.folderPath = "/";
                           r.folderID = "id:a4ayc_80_OEAAAAAAAAAXw";
                       }),
                  true, false},
        RouteCase{"pathWithFolderID",
                  with(dropbox(), [](Route& r) { r.folderID = "id:a4ayc_80_OEAAAAAAAAAXw"; }), true, true},
        RouteCase{"badFolderID", with(dropbox(), [](Route& r) { r.folderID = "a4ayc_80_OEAAAAAAAAAXw"; }),
                  true, false},
        // 256 bytes are storable display text but longer than a Dropbox identifier may be.
        RouteCase{"longFolderID",
                  with(dropbox(), [](Route& r) { r.folderID = "id:" + std::string(253, 'a'); }), true, false},
        RouteCase{"noPath", with(dropbox(), [](Route& r) { r.folderPath.reset(); }), true, false},
        RouteCase{"pathLeavesFolder", with(dropbox(), [](Route& r) { r.folderPath = "/Dailies/../Private"; }),
                  true, false},
        RouteCase{"pathTrailingSolidus", with(dropbox(), [](Route& r) { r.folderPath = "/Dailies/"; }), true,
                  false},
        RouteCase{"relativePath", with(dropbox(), [](Route& r) { r.folderPath = "Dailies"; }), true, false},
        RouteCase{"sharedDrive", with(dropbox(), [](Route& r) { r.sharedDriveID = "drive"; }), true, false},
        RouteCase{"validFrameDestination",
                  with(dropbox(), [](Route& r) { r.frameDestination = validFrame(); }), true, false},
        RouteCase{"invalidFrameDestination",
                  with(dropbox(),
                       [](Route& r) {
                           r.frameDestination = FrameIODestination{"a", "b", "c", "d"};
                       }),
                  false, false},
        RouteCase{"invalidFrameDestinationDisabled",
                  with(dropbox(),
                       [](Route& r) {
                           r.enabled = false;
                           r.frameDestination = FrameIODestination{"a", "b", "c", "d"};
                       }),
                  false, false},
        RouteCase{"accountWithSpace", with(dropbox(), [](Route& r) { r.accountID = "db id"; }), true, false},
        RouteCase{"accountWithQuote", with(dropbox(), [](Route& r) { r.accountID = "db\"id"; }), true, false},
        RouteCase{"accountAtLimit", with(dropbox(), [](Route& r) { r.accountID = std::string(256, 'a'); }),
                  true, true},
        RouteCase{"accountOverLimit", with(dropbox(), [](Route& r) { r.accountID = std::string(257, 'a'); }),
                  false, false}),
    [](const testing::TestParamInfo<RouteCase>& testInfo) { return testInfo.param.name; });

INSTANTIATE_TEST_SUITE_P(
    GoogleDrive, CloudDeliveryRouteChecks,
    testing::Values(
        RouteCase{"folder", googleDrive(), true, true},
        RouteCase{"sharedDrive", with(googleDrive(), [](Route& r) { r.sharedDriveID = "0ABcdEFgh"; }), true,
                  true},
        RouteCase{"badSharedDrive", with(googleDrive(), [](Route& r) { r.sharedDriveID = "root"; }), true,
                  false},
        RouteCase{"rootAlias", with(googleDrive(), [](Route& r) { r.folderID = "root"; }), true, false},
        RouteCase{"appDataAlias", with(googleDrive(), [](Route& r) { r.folderID = "appDataFolder"; }), true,
                  false},
        RouteCase{"noFolderID", with(googleDrive(), [](Route& r) { r.folderID.reset(); }), true, false},
        RouteCase{"withPath", with(googleDrive(), [](Route& r) { r.folderPath = "/Dailies"; }), true, false},
        RouteCase{"withFrameDestination",
                  with(googleDrive(), [](Route& r) { r.frameDestination = validFrame(); }), true, false},
        RouteCase{"folderIDWithSolidus", with(googleDrive(), [](Route& r) { r.folderID = "abc/../def"; }),
                  true, false}),
    [](const testing::TestParamInfo<RouteCase>& testInfo) { return testInfo.param.name; });

INSTANTIATE_TEST_SUITE_P(
    FrameIO, CloudDeliveryRouteChecks,
    testing::Values(
        RouteCase{"destination", frameIO(), true, true},
        RouteCase{"uuidFolder", with(frameIO(), [](Route& r) { r.folderID = kUUID1; }), true, true},
        RouteCase{"noFolderID", with(frameIO(), [](Route& r) { r.folderID.reset(); }), true, false},
        RouteCase{"badFolderID", with(frameIO(), [](Route& r) { r.folderID = "folder 1"; }), true, false},
        RouteCase{"noDestination", with(frameIO(), [](Route& r) { r.frameDestination.reset(); }), true,
                  false},
        RouteCase{"badAccount", with(frameIO(), [](Route& r) { r.frameDestination->accountID = "x"; }), false,
                  false},
        RouteCase{"badWorkspace", with(frameIO(), [](Route& r) { r.frameDestination->workspaceID = "x"; }),
                  false, false},
        RouteCase{"badProject", with(frameIO(), [](Route& r) { r.frameDestination->projectID = "x"; }), false,
                  false},
        RouteCase{"badRootFolder", with(frameIO(), [](Route& r) { r.frameDestination->rootFolderID = "x"; }),
                  false, false},
        RouteCase{"withPath", with(frameIO(), [](Route& r) { r.folderPath = "/Dailies"; }), true, false},
        RouteCase{"withSharedDrive", with(frameIO(), [](Route& r) { r.sharedDriveID = "drive"; }), true,
                  false}),
    [](const testing::TestParamInfo<RouteCase>& testInfo) { return testInfo.param.name; });

// Sets one of the byte-limited texts.
struct LimitedText {
    const char* name;
    std::size_t limit;
    std::function<void(Route&, const std::string&)> set;
};

TEST(CloudDeliveryRoute, StoredTextLimitsCountUTF8Bytes) {
    const LimitedText texts[] = {
        {"displayName", 256, [](Route& r, const std::string& t) { r.displayName = t; }},
        {"accountID", 256, [](Route& r, const std::string& t) { r.accountID = t; }},
        {"folderPath", 1024, [](Route& r, const std::string& t) { r.folderPath = t; }},
        {"folderID", 256, [](Route& r, const std::string& t) { r.folderID = t; }},
        {"sharedDriveID", 256, [](Route& r, const std::string& t) { r.sharedDriveID = t; }},
    };
    for (const LimitedText& text : texts) {
        Route route;
        text.set(route, std::string(text.limit, 'a'));
        EXPECT_TRUE(route.validateStoredFields()) << text.name;
        text.set(route, std::string(text.limit + 1, 'a'));
        EXPECT_FALSE(route.validateStoredFields()) << text.name;
        text.set(route, "tab\tinside");
        EXPECT_FALSE(route.validateStoredFields()) << text.name;
        text.set(route, "c1 \xC2\x9F inside");
        EXPECT_FALSE(route.validateStoredFields()) << text.name;
    }
    Route route;
    route.displayName = repeated("\xE3\x81\x82", 85); // 255 bytes
    EXPECT_TRUE(route.validateStoredFields());
    route.displayName = repeated("\xE3\x81\x82", 86); // 258 bytes
    EXPECT_FALSE(route.validateStoredFields());
}

TEST(CloudDeliveryRoute, ChecksChangeNothing) {
    const Route original = with(dropbox(), [](Route& r) { r.folderPath = " /Padded "; });
    Route copy = original;
    EXPECT_FALSE(copy.validate());
    EXPECT_TRUE(copy.validateStoredFields());
    EXPECT_EQ(copy, original);
}

TEST(CloudDeliveryRoute, NewRouteDefaults) {
    const Route a;
    const Route b;
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.provider, CloudDeliveryProvider::dropbox);
    EXPECT_FALSE(a.enabled);
    EXPECT_TRUE(a.displayName.empty());
    EXPECT_TRUE(a.accountID.empty());
    EXPECT_EQ(a.folderPath, std::nullopt);
    EXPECT_EQ(a.folderID, std::nullopt);
    EXPECT_EQ(a.sharedDriveID, std::nullopt);
    EXPECT_EQ(a.frameDestination, std::nullopt);
    EXPECT_EQ(a.roles, CloudDeliveryRoleSelection::original);
    EXPECT_EQ(Route::maximumAccountIDBytes, 256u);
}

TEST(CloudDeliveryRoute, Identity) {
    const CloudDeliveryRouteIdentity byPath =
        with(dropbox(), [](Route& r) { r.folderPath = "/Day 1/A-Cam"; }).identity();
    EXPECT_EQ(byPath.provider, CloudDeliveryProvider::dropbox);
    EXPECT_EQ(byPath.accountID, dropbox().accountID);
    EXPECT_EQ(byPath.folderKey, "path:/day 1/a-cam");
    EXPECT_EQ(byPath.sharedDriveID, std::nullopt);
    EXPECT_EQ(byPath.frameDestination, std::nullopt);

    EXPECT_EQ(with(dropbox(), [](Route& r) { r.folderPath.reset(); }).identity().folderKey, "path:");
    EXPECT_EQ(with(dropbox(), [](Route& r) { r.folderPath = "/\xC3\x84RZTE/\xCE\xA3"; }).identity().folderKey,
              "path:/\xC3\xA4rzte/\xCF\x83");
    EXPECT_EQ(with(dropbox(), [](Route& r) { r.folderPath = "/Dailies"; }).identity(),
              with(dropbox(), [](Route& r) { r.folderPath = "/dailies"; }).identity());

    const Route withID = with(dropbox(), [](Route& r) { r.folderID = "id:abc"; });
    EXPECT_EQ(withID.identity().folderKey, "id:abc");
    EXPECT_EQ(with(withID, [](Route& r) { r.folderPath = "/Elsewhere"; }).identity(), withID.identity());
    // A stray shared drive or Frame.io destination on a Dropbox route is not part of its identity.
    EXPECT_EQ(with(withID,
                   [](Route& r) {
                       r.sharedDriveID = "d";
                       r.frameDestination = validFrame();
                   })
                  .identity(),
              withID.identity());

    const CloudDeliveryRouteIdentity drive =
        with(googleDrive(), [](Route& r) { r.sharedDriveID = "0AB"; }).identity();
    EXPECT_EQ(drive.folderKey, googleDrive().folderID);
    EXPECT_EQ(drive.sharedDriveID, std::optional<std::string>("0AB"));
    EXPECT_EQ(with(googleDrive(), [](Route& r) { r.folderID.reset(); }).identity().folderKey, "");

    const CloudDeliveryRouteIdentity frame = frameIO().identity();
    EXPECT_EQ(frame.folderKey, "adobe:folder-1");
    EXPECT_EQ(frame.frameDestination, validFrame());
    EXPECT_EQ(frame.sharedDriveID, std::nullopt);

    // Label, switch, id and roles never change the identity; account and folder do.
    const Route base = dropbox();
    const std::function<void(Route&)> same[] = {
        [](Route& r) { r.displayName = "Renamed"; },
        [](Route& r) { r.enabled = false; },
        [](Route& r) { r.id = QMUUID::random(); },
        [](Route& r) { r.roles = CloudDeliveryRoleSelection::both; },
    };
    for (const auto& change : same) {
        EXPECT_EQ(with(base, change).identity(), base.identity());
    }
    EXPECT_NE(with(base, [](Route& r) { r.accountID = "other"; }).identity(), base.identity());
    EXPECT_NE(with(base, [](Route& r) { r.folderPath = "/Other"; }).identity(), base.identity());
    EXPECT_NE(with(base, [](Route& r) { r.provider = CloudDeliveryProvider::googleDrive; }).identity(),
              base.identity());
}

constexpr std::string_view kGoldenRoute = R"({
    "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
    "provider": "frameIO",
    "enabled": true,
    "displayName": "Review",
    "accountID": "user@example.com",
    "folderPath": "/unused",
    "folderID": "adobe:folder-1",
    "sharedDriveID": "drive",
    "frameDestination": {"accountID": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                         "workspaceID": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                         "projectID": "adobe:project", "rootFolderID": "adobe:root"},
    "roles": "both"
})";

TEST(CloudDeliveryRouteJSON, GoldenDecodesEveryField) {
    const auto decoded = fromJSON<Route>(json(kGoldenRoute));
    ASSERT_TRUE(decoded) << decoded.error().description();
    EXPECT_EQ(decoded->id.uuidString(), kUUID1);
    EXPECT_EQ(decoded->provider, CloudDeliveryProvider::frameIO);
    EXPECT_TRUE(decoded->enabled);
    EXPECT_EQ(decoded->displayName, "Review");
    EXPECT_EQ(decoded->accountID, "user@example.com");
    EXPECT_EQ(decoded->folderPath, std::optional<std::string>("/unused"));
    EXPECT_EQ(decoded->folderID, std::optional<std::string>("adobe:folder-1"));
    EXPECT_EQ(decoded->sharedDriveID, std::optional<std::string>("drive"));
    EXPECT_EQ(decoded->frameDestination, validFrame());
    EXPECT_EQ(decoded->roles, CloudDeliveryRoleSelection::both);
    EXPECT_EQ(toJSON(*decoded), json(kGoldenRoute));
}

TEST(CloudDeliveryRouteJSON, RoundTripsAndOmitsAbsentMembers) {
    for (const Route& route : {Route{}, dropbox(), googleDrive(), frameIO()}) {
        const auto reparsed = qm_settings_json::parse(qm_settings_json::dumpIndented(toJSON(route)).value());
        ASSERT_TRUE(reparsed);
        const auto decoded = fromJSON<Route>(*reparsed);
        ASSERT_TRUE(decoded) << decoded.error().description();
        EXPECT_EQ(*decoded, route);
        EXPECT_EQ(std::hash<Route>{}(*decoded), std::hash<Route>{}(route));
    }
    const QMJSON written = toJSON(Route{});
    EXPECT_EQ(written.size(), 6u);
    for (const char* key : {"folderPath", "folderID", "sharedDriveID", "frameDestination"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
}

TEST(CloudDeliveryRouteJSON, MissingAndNullOptionalsReadAsAbsent) {
    QMJSON document = json(kGoldenRoute);
    document.erase("folderID");
    EXPECT_EQ(fromJSON<Route>(document)->folderID, std::nullopt);
    document["folderID"] = nullptr;
    document["frameDestination"] = nullptr;
    const auto decoded = fromJSON<Route>(document);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->folderID, std::nullopt);
    EXPECT_EQ(decoded->frameDestination, std::nullopt);
}

TEST(CloudDeliveryRouteJSON, RefusesMissingRequiredMembersWrongTypesAndUnknownNames) {
    for (const char* key : {"id", "provider", "enabled", "displayName", "accountID", "roles"}) {
        QMJSON document = json(kGoldenRoute);
        document.erase(key);
        const auto result = fromJSON<Route>(document);
        ASSERT_FALSE(result) << key;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{Kind::keyNotFound, key}));
    }
    const std::tuple<const char*, QMJSON, ClipRecordDecodingError> cases[] = {
        {"roles", "all", {Kind::dataCorrupted, "roles"}},
        {"provider", "box", {Kind::dataCorrupted, "provider"}},
        {"enabled", 1, {Kind::typeMismatch, "enabled"}},
        {"id", "E621E1F8C36C495A93FC0C247A3E6E5F", {Kind::dataCorrupted, "id"}},
        {"folderPath", false, {Kind::typeMismatch, "folderPath"}},
        {"frameDestination", "adobe:x", {Kind::typeMismatch, "frameDestination"}},
        {"frameDestination", QMJSON{{"accountID", "a"}}, {Kind::keyNotFound, "frameDestination.workspaceID"}},
    };
    for (const auto& [key, value, error] : cases) {
        QMJSON document = json(kGoldenRoute);
        document[key] = value;
        const auto result = fromJSON<Route>(document);
        ASSERT_FALSE(result) << key;
        EXPECT_EQ(result.error(), error) << key << " " << result.error().description();
    }
}

TEST(CloudDeliveryRoute, EqualityAndHashCoverEveryField) {
    const Route base = frameIO();
    std::unordered_set<Route> set{base};
    EXPECT_EQ(set.count(base), 1u);
    const std::function<void(Route&)> changes[] = {
        [](Route& r) { r.id = QMUUID::random(); },
        [](Route& r) { r.provider = CloudDeliveryProvider::dropbox; },
        [](Route& r) { r.enabled = false; },
        [](Route& r) { r.displayName = "x"; },
        [](Route& r) { r.accountID = "x"; },
        [](Route& r) { r.folderPath = "/"; },
        [](Route& r) { r.folderID.reset(); },
        [](Route& r) { r.sharedDriveID = ""; },
        [](Route& r) { r.frameDestination->projectID = "adobe:other"; },
        [](Route& r) { r.roles = CloudDeliveryRoleSelection::proxy; },
    };
    for (const auto& change : changes) {
        EXPECT_NE(with(base, change), base);
    }
}

} // namespace
