#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Settings = NLEDeliveryProjectSettings;
using ValidationError = NLEDeliveryProjectSettings::ValidationError;
using RuleError = NLEFinalCutProNaming::RuleError;

const ValidationError kInvalidDestination = NLEDeliveryError::invalidDestination();

NLEDeliveryDestination finalCut(bool enabled = true) {
    NLEDeliveryDestination destination;
    destination.kind = NLEDeliveryTarget::finalCutPro;
    destination.displayName = "Library";
    destination.projectIdentifier = "/Users/me/Show.fcpbundle";
    destination.binIdentifier = "Day 1";
    destination.enabled = enabled;
    return destination;
}

NLEDeliveryDestination premiere(bool enabled = true) {
    NLEDeliveryDestination destination;
    destination.kind = NLEDeliveryTarget::premierePro;
    destination.projectIdentifier = "2D4F6A90-1111-4222-8333-944455556666";
    destination.projectPath = "/Users/me/Show.prproj";
    destination.binIdentifier = "Dailies/Camera A";
    destination.enabled = enabled;
    return destination;
}

NLEDeliveryDestination resolve(bool enabled = true) {
    NLEDeliveryDestination destination;
    destination.kind = NLEDeliveryTarget::daVinciResolve;
    destination.enabled = enabled;
    return destination;
}

Settings with(const std::function<void(Settings&)>& change) {
    Settings settings;
    settings.name = "Show";
    change(settings);
    return settings;
}

std::optional<ValidationError> failure(const Settings& settings) {
    const auto result = settings.validateForStorage();
    if (result) {
        return std::nullopt;
    }
    return result.error();
}

std::string threeByteCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\xE2\x82\xAC"; // euro sign
    }
    return text;
}

} // namespace

TEST(NLEDeliveryProjectSettings, StorageValidation) {
    struct Case {
        const char* label;
        Settings settings;
        std::optional<ValidationError> expected;
    };
    const Case cases[] = {
        {"default", Settings{}, std::nullopt},
        {"name 256 bytes", with([](Settings& s) { s.name = std::string(256, 'n'); }), std::nullopt},
        {"name 257 bytes", with([](Settings& s) { s.name = std::string(257, 'n'); }), kInvalidDestination},
        {"name 85 three-byte", with([](Settings& s) { s.name = threeByteCharacters(85); }), std::nullopt},
        {"name 86 three-byte", with([](Settings& s) { s.name = threeByteCharacters(86); }),
         kInvalidDestination},
        {"name with line feed", with([](Settings& s) { s.name = "Show\nDay 2"; }), std::nullopt},
        {"32 destinations", with([](Settings& s) {
             for (int i = 0; i < 32; ++i) {
                 s.destinations.push_back(i % 2 == 0 ? finalCut() : premiere(false));
             }
         }),
         std::nullopt},
        {"33 with a disabled one", with([](Settings& s) {
             for (int i = 0; i < 32; ++i) {
                 s.destinations.push_back(finalCut());
             }
             s.destinations.push_back(finalCut(false));
         }),
         kInvalidDestination},
        {"33 with a resolve one", with([](Settings& s) {
             for (int i = 0; i < 32; ++i) {
                 s.destinations.push_back(finalCut());
             }
             s.destinations.push_back(resolve());
         }),
         kInvalidDestination},
        {"duplicate ids, both disabled", with([](Settings& s) {
             s.destinations = {finalCut(false), premiere(false)};
             s.destinations[1].id = s.destinations[0].id;
         }),
         kInvalidDestination},
        {"disabled final cut without project", with([](Settings& s) {
             s.destinations = {finalCut(false)};
             s.destinations[0].projectIdentifier.clear();
         }),
         std::nullopt},
        {"enabled final cut without project", with([](Settings& s) {
             s.destinations = {finalCut(true)};
             s.destinations[0].projectIdentifier.clear();
         }),
         kInvalidDestination},
        {"disabled final cut with unknown token", with([](Settings& s) {
             s.destinations = {finalCut(false)};
             s.destinations[0].eventNameTemplate = "{nosuchtoken}";
         }),
         ValidationError(RuleError::unknownToken("nosuchtoken"))},
        {"enabled resolve whatever it holds", with([](Settings& s) {
             s.destinations = {resolve(true)};
             s.destinations[0].displayName = std::string(5000, 'x');
         }),
         std::nullopt},
        {"valid mix", with([](Settings& s) {
             s.enabled = true;
             s.destinations = {finalCut(), premiere(), resolve(false)};
         }),
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.settings), c.expected) << c.label;
    }
}

TEST(NLEDeliveryProjectSettings, LiveImportSwitches) {
    struct Case {
        const char* label;
        std::optional<bool> finalCut, premiere, resolve;
        bool wantsFinalCut, wantsPremiere, wantsAny;
    };
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, false, false, false},
        {"false", false, false, false, false, false, false},
        {"only resolve", std::nullopt, std::nullopt, true, false, false, false},
        {"final cut", true, std::nullopt, std::nullopt, true, false, true},
        {"premiere", std::nullopt, true, std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.finalCutLiveImportEnabled = c.finalCut;
        settings.premiereLiveImportEnabled = c.premiere;
        settings.resolveLiveImportEnabled = c.resolve;
        EXPECT_EQ(settings.wantsFinalCutLiveImport(), c.wantsFinalCut) << c.label;
        EXPECT_EQ(settings.wantsLiveImport(NLEDeliveryTarget::finalCutPro), c.wantsFinalCut) << c.label;
        EXPECT_EQ(settings.wantsLiveImport(NLEDeliveryTarget::premierePro), c.wantsPremiere) << c.label;
        EXPECT_FALSE(settings.wantsLiveImport(NLEDeliveryTarget::avidMediaComposer)) << c.label;
        EXPECT_FALSE(settings.wantsLiveImport(NLEDeliveryTarget::daVinciResolve)) << c.label;
        EXPECT_EQ(settings.wantsAnyLiveImport(), c.wantsAny) << c.label;
    }
    // Only the switches count: no Premiere destination is needed.
    const Settings noDestinations = with([](Settings& s) { s.premiereLiveImportEnabled = true; });
    EXPECT_TRUE(noDestinations.wantsAnyLiveImport());
}

TEST(NLEDeliveryProjectSettings, OnlyRetiredResolveDelivery) {
    struct Case {
        const char* label;
        bool enabled;
        std::vector<NLEDeliveryDestination> destinations;
        bool expected;
    };
    const Case cases[] = {
        {"disabled project", false, {resolve(true)}, false},
        {"nothing enabled", true, {resolve(false), finalCut(false)}, false},
        {"no destinations", true, {}, false},
        {"resolve beside disabled final cut", true, {resolve(true), finalCut(false)}, true},
        {"resolve beside enabled premiere", true, {resolve(true), premiere(true)}, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.enabled = c.enabled;
        settings.destinations = c.destinations;
        EXPECT_EQ(settings.hasOnlyRetiredResolveDelivery(), c.expected) << c.label;
    }
}

TEST(NLEDeliveryProjectSettings, RemovingResolveDelivery) {
    const QMUUID recordingDestination = QMUUID::random();
    Settings only = with([&](Settings& s) {
        s.enabled = true;
        s.destinations = {resolve(true)};
        s.resolveLiveImportEnabled = true;
        s.finalCutLaunchIfNeeded = true;
        s.importRecordingDestinationID = recordingDestination;
    });
    const Settings original = only;
    const Settings removed = only.removingResolveDelivery();
    EXPECT_TRUE(removed.destinations.empty());
    EXPECT_TRUE(removed.enabled);
    EXPECT_EQ(removed.resolveLiveImportEnabled, std::nullopt);
    EXPECT_EQ(removed.finalCutLaunchIfNeeded, true);
    EXPECT_EQ(removed.importRecordingDestinationID, recordingDestination);
    EXPECT_EQ(removed.id, original.id);
    EXPECT_EQ(only, original);

    const NLEDeliveryDestination a = finalCut(), b = premiere(false);
    const Settings mixed = with([&](Settings& s) { s.destinations = {resolve(false), a, resolve(true), b}; });
    EXPECT_EQ(mixed.removingResolveDelivery().destinations, (std::vector<NLEDeliveryDestination>{a, b}));
}

TEST(NLEDeliveryProjectSettings, GoldenJSONAndRoundTrip) {
    Settings settings;
    settings.id = *QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    settings.name = "Show";
    settings.enabled = true;
    const QMJSON bare = toJSON(settings);
    EXPECT_EQ(bare,
              QMJSON::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Show","enabled":true,
                                      "destinations":[]})"));

    settings.destinations = {finalCut(), resolve(false)};
    settings.finalCutLiveImportEnabled = true;
    settings.premiereLiveImportEnabled = false;
    settings.resolveLiveImportEnabled = true;
    settings.finalCutLaunchIfNeeded = false;
    settings.importRecordingDestinationID = *QMUUID::fromString("2D4F6A90-1111-4222-8333-944455556666");
    const QMJSON full = toJSON(settings);
    EXPECT_EQ(full["finalCutLiveImportEnabled"], true);
    EXPECT_EQ(full["premiereLiveImportEnabled"], false);
    EXPECT_EQ(full["resolveLiveImportEnabled"], true);
    EXPECT_EQ(full["finalCutLaunchIfNeeded"], false);
    EXPECT_EQ(full["importRecordingDestinationID"], "2D4F6A90-1111-4222-8333-944455556666");
    EXPECT_EQ(full["destinations"].size(), 2u);
    EXPECT_EQ(full["destinations"][0], toJSON(settings.destinations[0]));

    for (const Settings& value : {Settings{}, settings}) {
        const auto decoded = fromJSON<Settings>(toJSON(value));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, value);
        EXPECT_EQ(std::hash<Settings>{}(*decoded), std::hash<Settings>{}(value));
    }
}

TEST(NLEDeliveryProjectSettings, DecodingFailuresAndOptionalKeys) {
    Settings settings = with([](Settings& s) { s.destinations = {finalCut()}; });
    const QMJSON good = toJSON(settings);

    for (const char* key : {"id", "name", "enabled", "destinations"}) {
        QMJSON missing = good;
        missing.erase(key);
        const auto decoded = fromJSON<Settings>(missing);
        ASSERT_FALSE(decoded) << key;
        EXPECT_EQ(decoded.error().kind, ClipRecordDecodingError::Kind::keyNotFound) << key;
    }
    struct Case {
        const char* label;
        const char* key;
        QMJSON value;
    };
    const Case wrong[] = {
        {"id not a uuid", "id", "nope"},
        {"name a number", "name", 1},
        {"enabled a text", "enabled", "yes"},
        {"destinations an object", "destinations", QMJSON::object()},
        {"bad destination", "destinations", QMJSON::array({QMJSON::object()})},
        {"switch a text", "finalCutLaunchIfNeeded", "true"},
        {"recording destination not a uuid", "importRecordingDestinationID", "x"},
    };
    for (const Case& c : wrong) {
        QMJSON broken = good;
        broken[c.key] = c.value;
        EXPECT_FALSE(fromJSON<Settings>(broken)) << c.label;
    }
    EXPECT_FALSE(fromJSON<Settings>(QMJSON::array()));
    EXPECT_FALSE(fromJSON<Settings>(QMJSON("text")));

    // A missing switch decodes as absent and is not written back.
    const auto decoded = fromJSON<Settings>(good);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->finalCutLaunchIfNeeded, std::nullopt);
    EXPECT_FALSE(toJSON(*decoded).contains("finalCutLaunchIfNeeded"));
}

TEST(NLEDeliveryProjectSettings, EqualityAndHashCoverEveryField) {
    const Settings base = with([](Settings& s) { s.destinations = {finalCut()}; });
    const std::vector<std::function<void(Settings&)>> changes = {
        [](Settings& s) { s.id = QMUUID::random(); },
        [](Settings& s) { s.name = "Other"; },
        [](Settings& s) { s.enabled = true; },
        [](Settings& s) { s.destinations.clear(); },
        [](Settings& s) { s.finalCutLiveImportEnabled = false; },
        [](Settings& s) { s.premiereLiveImportEnabled = true; },
        [](Settings& s) { s.resolveLiveImportEnabled = false; },
        [](Settings& s) { s.finalCutLaunchIfNeeded = true; },
        [](Settings& s) { s.importRecordingDestinationID = QMUUID::random(); },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        Settings changed = base;
        changes[index](changed);
        EXPECT_NE(changed, base) << index;
        EXPECT_NE(std::hash<Settings>{}(changed), std::hash<Settings>{}(base)) << index;
    }
    const Settings copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(std::hash<Settings>{}(copy), std::hash<Settings>{}(base));
}
