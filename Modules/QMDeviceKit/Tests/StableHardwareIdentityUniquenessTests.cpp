#include <QMDeviceKit/StableHardwareIdentity.h>
#include <gtest/gtest.h>
#include <unordered_map>

using namespace StableHardwareIdentity;

namespace {
using KeyMap = std::map<std::string, std::int64_t>;
}

TEST(StableHardwareIdentityUniqueness, EachUniqueKeyMapsToItsOnlyEndpoint) {
    const std::vector<Endpoint> endpoints{
        {1, "device:BMD:pid1a:topo2:sub0"},
        {2, "aja-card:00ff12:port:2"},
        {3, "not a key"},
    };
    EXPECT_EQ(uniqueRuntimeIDsByStableKey(endpoints),
              (KeyMap{{"device:BMD:pid1a:topo2:sub0", 1}, {"aja-card:00ff12:port:2", 2}}));
}

TEST(StableHardwareIdentityUniqueness, AKeyHeldTwiceInAnyFormIsDropped) {
    const std::vector<Endpoint> endpoints{
        {1, "device:BMD:pid1a:topo2:sub0"},
        {2, "DEVICE: bmd : pid1a : topo2 : sub0"},
        {3, "device:AJA:00ff12:ch1"},
    };
    EXPECT_EQ(uniqueRuntimeIDsByStableKey(endpoints), (KeyMap{{"device:AJA:00ff12:ch1", 3}}));
}

TEST(StableHardwareIdentityUniqueness, AnEndpointListedTwiceCountsTwice) {
    const std::vector<Endpoint> endpoints{{1, "device:AJA:00ff12:ch1"}, {1, "device:AJA:00ff12:ch1"}};
    EXPECT_TRUE(uniqueRuntimeIDsByStableKey(endpoints).empty());
}

TEST(StableHardwareIdentityUniqueness, ARuntimeIDUnderTwoKeysDropsBoth) {
    const std::vector<Endpoint> endpoints{
        {1, "device:AJA:00ff12:ch1"},
        {1, "device:AJA:00ff12:ch2"},
        {2, "device:AJA:00ff12:ch3"},
    };
    EXPECT_EQ(uniqueRuntimeIDsByStableKey(endpoints), (KeyMap{{"device:AJA:00ff12:ch3", 2}}));
}

TEST(StableHardwareIdentityUniqueness, StoredValuesResolveOnlyThroughUniqueKeys) {
    const std::vector<Endpoint> endpoints{
        {10, "device:BMD:pid1a:topo2:sub0"},
        {20, "aja-card:00ff12:port:1"},
        {30, "device:AJA:00ff12:ch1"},
        {31, "device:AJA:00ff12:ch1"},
    };
    const std::unordered_map<std::string, std::string> stored{
        {"DEVICE:bmd:pid1a:topo2:sub0", "feed A"}, // another accepted form of endpoint 10's key
        {"aja-card:00ff12:port:+1", "feed B"},
        {"device:AJA:00ff12:ch1", "ambiguous"},  // two endpoints hold it
        {"device:AJA:00ff12:ch9", "absent"},     // no endpoint holds it
        {"aja-card:card0:port:1", "index form"}, // never a key
        {"garbage", "garbage"},
    };
    const std::map<std::int64_t, std::string> resolved = resolveStableValues(stored, endpoints);
    EXPECT_EQ(resolved, (std::map<std::int64_t, std::string>{{10, "feed A"}, {20, "feed B"}}));
}

TEST(StableHardwareIdentityUniqueness, DuplicateStoredKeysResolveToOneOfTheirValues) {
    const std::vector<Endpoint> endpoints{{10, "device:AJA:00ff12:ch1"}};
    const std::map<std::string, int> stored{{"device:AJA:00ff12:ch1", 1}, {"device:aja:00ff12:ch1", 2}};
    const std::map<std::int64_t, int> resolved = resolveStableValues(stored, endpoints);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_TRUE(resolved.at(10) == 1 || resolved.at(10) == 2);
}
