#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/CloudDeliveryProjectSettings.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Settings = CloudDeliveryProjectSettings;
using Binding = CloudDeliveryDestinationBinding;
using Kind = ClipRecordDecodingError::Kind;

const std::optional<CloudDeliveryError> kPass;
const std::optional<CloudDeliveryError> kInvalidSettings =
    CloudDeliveryError(CloudDeliveryError::invalidSettings);
const std::optional<CloudDeliveryError> kInvalidRoute = CloudDeliveryError(CloudDeliveryError::invalidRoute);

CloudDeliveryRoute dropbox(std::string path = "/Dailies", bool enabled = true) {
    CloudDeliveryRoute route;
    route.provider = CloudDeliveryProvider::dropbox;
    route.enabled = enabled;
    route.displayName = "Dailies";
    route.accountID = "dbid:AAH4f99T0taONIb-OurWxbNQ6ywGRopQngc";
    route.folderPath = std::move(path);
    return route;
}

CloudDeliveryRoute googleDrive(bool enabled = true) {
    CloudDeliveryRoute route;
    route.provider = CloudDeliveryProvider::googleDrive;
    route.enabled = enabled;
    route.displayName = "Drive";
    route.accountID = "1234567890";
    route.folderID = "1A2b3C4d5E6f_-";
    return route;
}

CloudDeliveryRoute withRoles(CloudDeliveryRoute route, CloudDeliveryRoleSelection roles) {
    route.roles = roles;
    return route;
}

Binding bind(CloudDeliveryAssetRole role) {
    return Binding{QMUUID::random(), role};
}

Settings with(const std::function<void(Settings&)>& change) {
    Settings settings;
    change(settings);
    return settings;
}

std::optional<CloudDeliveryError> failure(const Settings& settings) {
    const auto result = settings.validateForStorage();
    if (result) {
        return std::nullopt;
    }
    return result.error();
}

std::vector<std::string> filters(std::size_t count) {
    std::vector<std::string> entries;
    for (std::size_t index = 0; index < count; ++index) {
        entries.push_back("source-" + std::to_string(index));
    }
    return entries;
}

std::vector<CloudDeliveryRoute> disabledRoutes(std::size_t count) {
    std::vector<CloudDeliveryRoute> routes;
    for (std::size_t index = 0; index < count; ++index) {
        routes.push_back(dropbox("/Folder" + std::to_string(index), false));
    }
    return routes;
}

} // namespace

TEST(CloudDeliveryProjectSettings, Limits) {
    EXPECT_EQ(Settings::maximumRoutes, 8u);
    EXPECT_EQ(Settings::maximumDestinationBindings, 64u);
    EXPECT_EQ(Settings::maximumSourceFilters, 64u);
    EXPECT_EQ(Settings::bandwidthLimitRange.lowerBound, 32'768);
    EXPECT_EQ(Settings::bandwidthLimitRange.upperBound, 107'374'182'400);
}

TEST(CloudDeliveryProjectSettings, StorageValidation) {
    struct Case {
        const char* label;
        Settings settings;
        std::optional<CloudDeliveryError> expected;
    };
    const Case cases[] = {
        {"default", Settings{}, kPass},
        {"enabled without route", with([](Settings& s) { s.enabled = true; }), kInvalidSettings},
        {"enabled route, no binding", with([](Settings& s) {
             s.enabled = true;
             s.routes = {dropbox()};
         }),
         kInvalidSettings},
        {"enabled original route and binding", with([](Settings& s) {
             s.enabled = true;
             s.routes = {dropbox()};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original)};
         }),
         kPass},
        {"both roles, only original bound", with([](Settings& s) {
             s.enabled = true;
             s.routes = {withRoles(dropbox(), CloudDeliveryRoleSelection::both)};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original)};
         }),
         kInvalidSettings},
        {"both roles, both bound", with([](Settings& s) {
             s.enabled = true;
             s.routes = {withRoles(dropbox(), CloudDeliveryRoleSelection::both)};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original),
                                   bind(CloudDeliveryAssetRole::proxy)};
         }),
         kPass},
        {"original route, both bound", with([](Settings& s) {
             s.enabled = true;
             s.routes = {dropbox()};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original),
                                   bind(CloudDeliveryAssetRole::proxy)};
         }),
         kPass},
        {"proxy route, only original bound", with([](Settings& s) {
             s.enabled = true;
             s.routes = {withRoles(dropbox(), CloudDeliveryRoleSelection::proxy)};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original)};
         }),
         kInvalidSettings},
        {"only disabled routes when enabled", with([](Settings& s) {
             s.enabled = true;
             s.routes = {dropbox("/Dailies", false)};
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original)};
         }),
         kInvalidSettings},
        {"two proxy bindings, disabled project", with([](Settings& s) {
             s.destinationRoles = {bind(CloudDeliveryAssetRole::proxy), bind(CloudDeliveryAssetRole::proxy)};
         }),
         kInvalidSettings},
        {"same destination twice", with([](Settings& s) {
             const QMUUID destination = QMUUID::random();
             s.destinationRoles = {Binding{destination, CloudDeliveryAssetRole::original},
                                   Binding{destination, CloudDeliveryAssetRole::proxy}};
         }),
         kInvalidSettings},
        {"three bindings", with([](Settings& s) {
             s.destinationRoles = {bind(CloudDeliveryAssetRole::original),
                                   bind(CloudDeliveryAssetRole::proxy),
                                   bind(CloudDeliveryAssetRole::original)};
         }),
         kInvalidSettings},
        {"65 bindings",
         with([](Settings& s) { s.destinationRoles.assign(65, bind(CloudDeliveryAssetRole::proxy)); }),
         kInvalidSettings},
        {"limit 32767", with([](Settings& s) { s.bandwidthLimitBytesPerSecond = 32'767; }), kInvalidSettings},
        {"limit 32768", with([](Settings& s) { s.bandwidthLimitBytesPerSecond = 32'768; }), kPass},
        {"limit 100 GiB", with([](Settings& s) { s.bandwidthLimitBytesPerSecond = 107'374'182'400; }), kPass},
        {"limit above 100 GiB", with([](Settings& s) { s.bandwidthLimitBytesPerSecond = 107'374'182'401; }),
         kInvalidSettings},
        {"negative limit", with([](Settings& s) { s.bandwidthLimitBytesPerSecond = -1; }), kInvalidSettings},
        {"eight disabled routes", with([](Settings& s) { s.routes = disabledRoutes(8); }), kPass},
        {"nine disabled routes", with([](Settings& s) { s.routes = disabledRoutes(9); }), kInvalidSettings},
        {"duplicate route id", with([](Settings& s) {
             s.routes = disabledRoutes(2);
             s.routes[1].id = s.routes[0].id;
         }),
         kInvalidSettings},
        {"64 filters", with([](Settings& s) { s.sourceIdentityFilter = filters(64); }), kPass},
        {"65 filters", with([](Settings& s) { s.sourceIdentityFilter = filters(65); }), kInvalidSettings},
        {"filters differing in case", with([](Settings& s) {
             s.sourceIdentityFilter = {"Cam-A", "cam-a"};
         }),
         kPass},
        {"duplicate filter", with([](Settings& s) {
             s.sourceIdentityFilter = {"Cam-A", "Cam-A"};
         }),
         kInvalidSettings},
        {"canonically equal filters", with([](Settings& s) {
             s.sourceIdentityFilter = {"Cam \xC3\xA9", "Cam e\xCC\x81"};
         }),
         kInvalidSettings},
        {"empty filter", with([](Settings& s) { s.sourceIdentityFilter = {""}; }), kInvalidSettings},
        {"name 256 bytes", with([](Settings& s) { s.name = std::string(256, 'n'); }), kPass},
        {"name 257 bytes", with([](Settings& s) { s.name = std::string(257, 'n'); }), kInvalidSettings},
        {"disabled drive route without folder", with([](Settings& s) {
             CloudDeliveryRoute route = googleDrive(false);
             route.folderID.reset();
             s.routes = {route};
         }),
         kPass},
        {"enabled drive route without folder", with([](Settings& s) {
             CloudDeliveryRoute route = googleDrive(true);
             route.folderID.reset();
             s.routes = {route};
         }),
         kInvalidRoute},
        {"disabled route with 300-byte name", with([](Settings& s) {
             CloudDeliveryRoute route = dropbox("/Dailies", false);
             route.displayName = std::string(300, 'x');
             s.routes = {route};
         }),
         kInvalidRoute},
        {"two enabled routes to one place", with([](Settings& s) {
             CloudDeliveryRoute other = withRoles(googleDrive(), CloudDeliveryRoleSelection::proxy);
             other.displayName = "Other";
             s.routes = {googleDrive(), other};
         }),
         kInvalidRoute},
        {"one of two to one place enabled", with([](Settings& s) {
             s.routes = {googleDrive(true), googleDrive(false)};
         }),
         kPass},
        {"dropbox paths differing in case", with([](Settings& s) {
             s.routes = {dropbox("/Dailies"), dropbox("/DAILIES")};
         }),
         kInvalidRoute},
        {"dropbox same path, different folder ids", with([](Settings& s) {
             CloudDeliveryRoute a = dropbox("/Dailies");
             a.folderID = "id:A";
             CloudDeliveryRoute b = dropbox("/dailies");
             b.folderID = "id:B";
             s.routes = {a, b};
         }),
         kInvalidRoute},
        {"dropbox different accounts", with([](Settings& s) {
             CloudDeliveryRoute other = dropbox("/Dailies");
             other.accountID = "dbid:other";
             s.routes = {dropbox("/Dailies"), other};
         }),
         kPass},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.settings), c.expected) << c.label;
    }
}

TEST(CloudDeliveryProjectSettings, RoleLookupIgnoresEverythingElse) {
    const Binding original = bind(CloudDeliveryAssetRole::original);
    const Binding proxy = bind(CloudDeliveryAssetRole::proxy);
    const Settings settings = with([&](Settings& s) {
        s.enabled = false;
        s.paused = true;
        s.destinationRoles = {original, proxy,
                              Binding{original.destinationID, CloudDeliveryAssetRole::proxy}};
    });
    EXPECT_EQ(settings.role(original.destinationID), CloudDeliveryAssetRole::original);
    EXPECT_EQ(settings.role(proxy.destinationID), CloudDeliveryAssetRole::proxy);
    EXPECT_EQ(settings.role(QMUUID::random()), std::nullopt);
}

TEST(CloudDeliveryProjectSettings, GoldenJSONAndRoundTrip) {
    Settings settings;
    settings.id = *QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    settings.name = "Show";
    EXPECT_EQ(toJSON(settings), QMJSON::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Show",
        "enabled":false,"routes":[],"destinationRoles":[],"sourceIdentityFilter":[],"paused":false})"));

    settings.enabled = true;
    settings.paused = true;
    settings.routes = {dropbox()};
    settings.destinationRoles = {
        Binding{*QMUUID::fromString("2D4F6A90-1111-4222-8333-944455556666"), CloudDeliveryAssetRole::proxy}};
    settings.sourceIdentityFilter = {"Cam-A"};
    settings.bandwidthLimitBytesPerSecond = 65'536;
    const QMJSON full = toJSON(settings);
    EXPECT_EQ(full["destinationRoles"],
              QMJSON::parse(R"([{"destinationID":"2D4F6A90-1111-4222-8333-944455556666","role":"proxy"}])"));
    EXPECT_EQ(full["bandwidthLimitBytesPerSecond"], 65'536);
    EXPECT_EQ(full["routes"][0], toJSON(settings.routes[0]));
    EXPECT_EQ(full["sourceIdentityFilter"], QMJSON::array({"Cam-A"}));

    for (const Settings& value : {Settings{}, settings}) {
        const auto decoded = fromJSON<Settings>(toJSON(value));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, value);
        EXPECT_EQ(std::hash<Settings>{}(*decoded), std::hash<Settings>{}(value));
    }

    // A null limit reads as none.
    QMJSON nullLimit = full;
    nullLimit["bandwidthLimitBytesPerSecond"] = nullptr;
    const auto decoded = fromJSON<Settings>(nullLimit);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bandwidthLimitBytesPerSecond, std::nullopt);
}

TEST(CloudDeliveryProjectSettings, DecodingFailures) {
    const QMJSON good = toJSON(with([](Settings& s) {
        s.routes = {dropbox()};
        s.destinationRoles = {bind(CloudDeliveryAssetRole::original)};
    }));
    for (const char* key :
         {"id", "name", "enabled", "routes", "destinationRoles", "sourceIdentityFilter", "paused"}) {
        QMJSON missing = good;
        missing.erase(key);
        const auto decoded = fromJSON<Settings>(missing);
        ASSERT_FALSE(decoded) << key;
        EXPECT_EQ(decoded.error().kind, Kind::keyNotFound) << key;
    }
    struct Case {
        const char* label;
        const char* key;
        QMJSON value;
    };
    const Case wrong[] = {
        {"limit a text", "bandwidthLimitBytesPerSecond", "1000000"},
        {"limit fractional", "bandwidthLimitBytesPerSecond", 1.5},
        {"paused a number", "paused", 1},
        {"filter of numbers", "sourceIdentityFilter", QMJSON::array({1})},
        {"bad route", "routes", QMJSON::array({QMJSON::object()})},
        {"unknown role", "destinationRoles",
         QMJSON::array(
             {QMJSON{{"destinationID", "2D4F6A90-1111-4222-8333-944455556666"}, {"role", "master"}}})},
        {"binding without id", "destinationRoles", QMJSON::array({QMJSON{{"role", "proxy"}}})},
        {"id not a uuid", "id", "x"},
    };
    for (const Case& c : wrong) {
        QMJSON broken = good;
        broken[c.key] = c.value;
        EXPECT_FALSE(fromJSON<Settings>(broken)) << c.label;
    }
    EXPECT_FALSE(fromJSON<Settings>(QMJSON::array()));

    // Decoding does not validate: settings that fail storage validation still decode.
    const Settings invalid = with([](Settings& s) { s.bandwidthLimitBytesPerSecond = 1; });
    const auto decoded = fromJSON<Settings>(toJSON(invalid));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, invalid);
}

TEST(CloudDeliveryProjectSettings, EqualityAndHashCoverEveryField) {
    const Settings base = with([](Settings& s) { s.name = "Show"; });
    const std::vector<std::function<void(Settings&)>> changes = {
        [](Settings& s) { s.id = QMUUID::random(); },
        [](Settings& s) { s.name = "Other"; },
        [](Settings& s) { s.enabled = true; },
        [](Settings& s) { s.routes = {dropbox()}; },
        [](Settings& s) { s.destinationRoles = {bind(CloudDeliveryAssetRole::proxy)}; },
        [](Settings& s) { s.sourceIdentityFilter = {"Cam-A"}; },
        [](Settings& s) { s.bandwidthLimitBytesPerSecond = 32'768; },
        [](Settings& s) { s.paused = true; },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        Settings changed = base;
        changes[index](changed);
        EXPECT_NE(changed, base) << index;
        EXPECT_NE(std::hash<Settings>{}(changed), std::hash<Settings>{}(base)) << index;
    }
    const Binding binding = bind(CloudDeliveryAssetRole::original);
    EXPECT_EQ(binding, (Binding{binding.destinationID, CloudDeliveryAssetRole::original}));
    EXPECT_NE(binding, (Binding{binding.destinationID, CloudDeliveryAssetRole::proxy}));
    EXPECT_NE(std::hash<Binding>{}(binding),
              std::hash<Binding>{}(Binding{binding.destinationID, CloudDeliveryAssetRole::proxy}));
}
