#include "RecordingConfigurationPresetTestSupport.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace recording_preset_test_support;
using Identity = RecordingConfigurationPresetSourceIdentity;
using Settings = RecordingConfigurationPresetSourceSettings;
using Entry = RecordingConfigurationPresetSource;
using DecodeKind = SavedRecordDecodingError::Kind;
using Reason = AutoRecordTriggerModeLanding::Reason;

Identity validIdentity() {
    return Identity("00000000000000ff", "AJA:1234567:ch1", "AJA Io 4K", "Cam A");
}

Source richSource() {
    Source source = liveSource();
    source.destinationIDs = {destinationB, destinationA, destinationC};
    source.metadata.scene = "12A";
    source.metadata.shot = "3";
    source.metadata.cameraLabel = "A";
    source.metadata.cameraLabelLocked = true;
    source.metadata.iso = 800;
    source.metadata.lensFocalMM = 35.0;
    source.preRecordSeconds = 5;
    source.autoRecordTriggerMode = AutoRecordTriggerMode::hudRec;
    source.recordFlagPreset = RecordFlagPreset::customMask;
    source.customRecordFlagMask = 0x30;
    source.hudRecROILeft = 0.1;
    source.hudRecROIRight = 0.2;
    source.hudRecROITop = 0.05;
    source.hudRecROIBottom = 0.5;
    source.hudRecROILockedSignature = "1920x1080";
    return source;
}

TEST(RecordingConfigurationPresetSourceIdentity, CaptureFormatsRuntimeIDAndNormalisesUID) {
    const struct {
        std::int64_t id;
        const char* uid;
        const char* hex;
        const char* storedUID;
    } cases[] = {
        {0x1000000000000002, " aja : 1234567 : ch1 ", "1000000000000002", "AJA:1234567:ch1"},
        {-1, "bmd:pid1:grp2:topo3:sub0", "ffffffffffffffff", "BMD:pid1:grp2:topo3:sub0"},
        {0x2a, "uvc:usb-0000:00:14.0-1", "000000000000002a", ""},
        {0, "", "0000000000000000", ""},
    };
    for (const auto& c : cases) {
        Source source = liveSource(c.id, c.uid, "Device", "Shown");
        const Identity identity(source);
        EXPECT_EQ(identity.runtimeIDHex, c.hex) << c.uid;
        EXPECT_EQ(identity.deviceUID, c.storedUID) << c.uid;
        EXPECT_EQ(identity.deviceName, "Device");
        EXPECT_EQ(identity.displayName, "Shown");
        EXPECT_EQ(identity.runtimeID(), c.id);
        EXPECT_TRUE(identity.validate()) << c.uid;
    }
}

TEST(RecordingConfigurationPresetSourceIdentity, RuntimeIDParsesHexadecimalDigitsOnly) {
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"0000000000000001", 1},
        {"ffffffffffffffff", -1},
        {"FFFFFFFFFFFFFFFF", -1},
        {"7fffffffffffffff", INT64_MAX},
        {"8000000000000000", INT64_MIN},
        {"2A", 42},
        {"", std::nullopt},
        {"000000000000000g", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"0x1", std::nullopt},
        {"10000000000000000", std::nullopt},
        {"00000000000000000001", 1},
    };
    for (const auto& c : cases) {
        Identity identity = validIdentity();
        identity.runtimeIDHex = c.text;
        EXPECT_EQ(identity.runtimeID(), c.expected) << c.text;
    }
}

TEST(RecordingConfigurationPresetSourceIdentity, ValidationRulesInOrder) {
    const std::string runtimeText = "source runtime id is not a valid 64-bit hex value";
    const std::string identityText = "source identity text is invalid";
    const std::string uidText = "source device UID is malformed";
    const struct {
        const char* name;
        void (*change)(Identity&);
        std::string expected;
    } cases[] = {
        {"valid", [](Identity&) {}, "<passed>"},
        {"sixteen digits", [](Identity& i) { i.runtimeIDHex = "0123456789abcdef"; }, "<passed>"},
        {"seventeen characters", [](Identity& i) { i.runtimeIDHex = "00000000000000001"; }, runtimeText},
        {"empty runtime id", [](Identity& i) { i.runtimeIDHex = ""; }, runtimeText},
        {"non-hex letter", [](Identity& i) { i.runtimeIDHex = "000000000000000z"; }, runtimeText},
        {"runtime before name",
         [](Identity& i) {
             i.runtimeIDHex = "x";
             i.deviceName = "";
         },
         runtimeText},
        {"empty device name", [](Identity& i) { i.deviceName = ""; }, identityText},
        {"device name of spaces", [](Identity& i) { i.deviceName = "  \t\n "; }, identityText},
        {"device name of 513", [](Identity& i) { i.deviceName = std::string(513, 'd'); }, identityText},
        {"device name of 512", [](Identity& i) { i.deviceName = std::string(512, 'd'); }, "<passed>"},
        {"display name of 512", [](Identity& i) { i.displayName = std::string(512, 'n'); }, "<passed>"},
        {"display name of 513", [](Identity& i) { i.displayName = std::string(513, 'n'); }, identityText},
        {"empty display name", [](Identity& i) { i.displayName = ""; }, "<passed>"},
        {"text before UID",
         [](Identity& i) {
             i.deviceName = "";
             i.deviceUID = "nonsense";
         },
         identityText},
        {"malformed UID", [](Identity& i) { i.deviceUID = "uvc:camera"; }, uidText},
        {"UID with an empty field", [](Identity& i) { i.deviceUID = "AJA::ch1"; }, uidText},
        {"empty UID", [](Identity& i) { i.deviceUID = ""; }, "<passed>"},
        {"normalisable UID kept as stored", [](Identity& i) { i.deviceUID = "aja: 99 :ch2"; }, "<passed>"},
    };
    for (const auto& c : cases) {
        Identity identity = validIdentity();
        c.change(identity);
        EXPECT_EQ(reasonOf(identity.validate()), c.expected) << c.name;
    }
}

TEST(RecordingConfigurationPresetSourceIdentity, NamesCountUserPerceivedCharacters) {
    Identity identity = validIdentity();
    std::string name;
    for (int index = 0; index < 512; ++index) {
        name += "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up with a skin tone: one character
    }
    identity.displayName = name;
    EXPECT_TRUE(identity.validate());
    identity.displayName += "e\xCC\x81";
    EXPECT_FALSE(identity.validate());
}

TEST(RecordingConfigurationPresetSourceIdentity, JSONRoundTripAndRequiredKeys) {
    const Identity identity = validIdentity();
    const QMJSON json = toJSON(identity);
    EXPECT_EQ(json, QMJSON::parse(R"({"deviceName":"AJA Io 4K","deviceUID":"AJA:1234567:ch1",)"
                                  R"("displayName":"Cam A","runtimeIDHex":"00000000000000ff"})"));
    const auto decoded = fromJSON<Identity>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, identity);

    for (const char* key : {"runtimeIDHex", "deviceUID", "deviceName", "displayName"}) {
        QMJSON missing = json;
        missing.erase(key);
        const auto refused = fromJSON<Identity>(missing, "sources[0].identity");
        ASSERT_FALSE(refused) << key;
        EXPECT_EQ(refused.error().kind, DecodeKind::keyNotFound) << key;
        EXPECT_EQ(refused.error().codingPath, std::string("sources[0].identity.") + key);
        QMJSON mistyped = json;
        mistyped[key] = 7;
        EXPECT_EQ(fromJSON<Identity>(mistyped).error().kind, DecodeKind::typeMismatch) << key;
    }
    EXPECT_EQ(fromJSON<Identity>(QMJSON::array()).error().kind, DecodeKind::typeMismatch);
}

TEST(RecordingConfigurationPresetSourceSettings, CaptureSortsDestinationsAndTakesBothBlocks) {
    const Source source = richSource();
    const Settings settings(source);
    const std::vector<QMUUID> expected{destinationC, destinationA, destinationB};
    EXPECT_EQ(settings.destinationIDs, expected);
    EXPECT_EQ(settings.metadata, RecordingConfigurationPresetMetadata(source.metadata));
    EXPECT_EQ(settings.automation, RecordingConfigurationPresetAutomation(source));
    EXPECT_EQ(settings.automation.customRecordFlagMaskAxis, RecordFlagCustomMaskAxis::current().rawValue());
    EXPECT_TRUE(settings.validate());
}

TEST(RecordingConfigurationPresetSourceSettings, ValidationRulesInOrder) {
    const struct {
        const char* name;
        void (*change)(Settings&);
        std::string expected;
    } cases[] = {
        {"valid", [](Settings&) {}, "<passed>"},
        {"repeated destination",
         [](Settings& s) {
             s.destinationIDs = {destinationA, destinationB, destinationA};
         },
         "source destination assignment contains duplicates"},
        {"duplicates before metadata",
         [](Settings& s) {
             s.destinationIDs = {destinationA, destinationA};
             s.metadata.reelNumber = -1;
         },
         "source destination assignment contains duplicates"},
        {"metadata range", [](Settings& s) { s.metadata.reelNumber = -1; },
         "metadata text or numeric value exceeds the supported range"},
        {"metadata before automation",
         [](Settings& s) {
             s.metadata.userEditedCameraLabel = true;
             s.metadata.cameraLabelLocked = false;
             s.automation.preRecordSeconds = 31;
         },
         "metadata camera-label lock contradicts its manual-edit bit"},
        {"automation range", [](Settings& s) { s.automation.preRecordSeconds = 31; },
         "source automation value is out of range or unsupported"},
    };
    for (const auto& c : cases) {
        Settings settings(richSource());
        c.change(settings);
        EXPECT_EQ(reasonOf(settings.validate()), c.expected) << c.name;
    }
}

TEST(RecordingConfigurationPresetSource, EntryValidatesIdentityBeforeSettings) {
    Entry entry(richSource());
    EXPECT_TRUE(entry.validate());
    entry.settings.destinationIDs = {destinationA, destinationA};
    EXPECT_EQ(reasonOf(entry.validate()), "source destination assignment contains duplicates");
    entry.identity.deviceName = " ";
    EXPECT_EQ(reasonOf(entry.validate()), "source identity text is invalid");
}

TEST(RecordingConfigurationPresetSource, JSONRoundTripsAndRefusesMissingParts) {
    const Entry entry(richSource());
    const QMJSON json = toJSON(entry);
    ASSERT_TRUE(json.contains("identity"));
    ASSERT_TRUE(json.contains("settings"));
    EXPECT_EQ(
        json["settings"]["destinationIDs"],
        QMJSON::parse(R"(["0000000A-0000-0000-0000-000000000000","11111111-2222-3333-4444-555555555555",)"
                      R"("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"])"));
    const auto decoded = fromJSON<Entry>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entry);

    Entry empty;
    const auto emptyDecoded = fromJSON<Entry>(toJSON(empty));
    ASSERT_TRUE(emptyDecoded);
    EXPECT_EQ(*emptyDecoded, empty);

    const struct {
        const char* name;
        void (*change)(QMJSON&);
        DecodeKind kind;
        const char* path;
    } cases[] = {
        {"no identity", [](QMJSON& j) { j.erase("identity"); }, DecodeKind::keyNotFound, "s.identity"},
        {"null settings", [](QMJSON& j) { j["settings"] = nullptr; }, DecodeKind::valueNotFound,
         "s.settings"},
        {"settings not an object", [](QMJSON& j) { j["settings"] = "x"; }, DecodeKind::typeMismatch,
         "s.settings"},
        {"no destination list", [](QMJSON& j) { j["settings"].erase("destinationIDs"); },
         DecodeKind::keyNotFound, "s.settings.destinationIDs"},
        {"bad destination id", [](QMJSON& j) { j["settings"]["destinationIDs"][1] = "not-a-uuid"; },
         DecodeKind::dataCorrupted, "s.settings.destinationIDs[1]"},
        {"no metadata", [](QMJSON& j) { j["settings"].erase("metadata"); }, DecodeKind::keyNotFound,
         "s.settings.metadata"},
        {"metadata member missing", [](QMJSON& j) { j["settings"]["metadata"].erase("scene"); },
         DecodeKind::keyNotFound, "s.settings.metadata.scene"},
        {"no automation", [](QMJSON& j) { j["settings"].erase("automation"); }, DecodeKind::keyNotFound,
         "s.settings.automation"},
        {"automation mistyped", [](QMJSON& j) { j["settings"]["automation"]["customRecordFlagMask"] = -1; },
         DecodeKind::dataCorrupted, "s.settings.automation.customRecordFlagMask"},
        {"identity member mistyped", [](QMJSON& j) { j["identity"]["deviceName"] = false; },
         DecodeKind::typeMismatch, "s.identity.deviceName"},
    };
    for (const auto& c : cases) {
        QMJSON changed = json;
        c.change(changed);
        const auto refused = fromJSON<Entry>(changed, "s");
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error().kind, c.kind) << c.name;
        EXPECT_EQ(refused.error().codingPath, c.path) << c.name;
    }
}

TEST(RecordingConfigurationPresetSource, UnknownKeysAreIgnoredAndNotWrittenBack) {
    const Entry entry(richSource());
    QMJSON json = toJSON(entry);
    json["future"] = 1;
    json["identity"]["extra"] = "x";
    json["settings"]["extra"] = true;
    const auto decoded = fromJSON<Entry>(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entry);
    EXPECT_EQ(toJSON(*decoded), toJSON(entry));
}

TEST(RecordingConfigurationPresetSourceSettings, ApplyingSetsCarriedGroupsAndKeepsTheRest) {
    const Settings stored(richSource());
    Source live = liveSource();
    live.destinationIDs = {destinationB};
    live.metadata.ndOpticalDensity = 0.9;
    live.metadata.userEditedNDOpticalDensity = true;
    live.metadata.sdiAutoClipName = "A001C002";
    live.metadata.sdiAutoClipNameEpoch = 7;
    live.metadata.reportNDOpticalDensity = 1.2;
    live.autoRecordStopDelaySeconds = 3.0;
    live.timecodeSource = TimecodeSource::videoCardEmbedded;
    live.volume = 0.25;

    const auto applied = stored.applyingReportingCustomMaskDemotion(live);
    ASSERT_TRUE(applied);
    const Source& result = applied->source;
    EXPECT_EQ(result.destinationIDs, (std::set<QMUUID>{destinationA, destinationB, destinationC}));
    EXPECT_EQ(result.metadata.scene, "12A");
    EXPECT_EQ(result.metadata.iso, 800);
    EXPECT_EQ(result.metadata.ndOpticalDensity, 0.9);
    EXPECT_TRUE(result.metadata.userEditedNDOpticalDensity);
    EXPECT_EQ(result.metadata.sdiAutoClipName, "A001C002");
    EXPECT_EQ(result.metadata.sdiAutoClipNameEpoch, 7U);
    EXPECT_EQ(result.metadata.reportNDOpticalDensity, 1.2);
    EXPECT_EQ(result.preRecordSeconds, 5);
    EXPECT_EQ(result.autoRecordTriggerMode, AutoRecordTriggerMode::hudRec);
    EXPECT_EQ(result.autoRecordStopDelaySeconds, 3.0);
    EXPECT_EQ(result.volume, 0.25);
    EXPECT_EQ(result.hudRecROILeft, 0.1);
    EXPECT_EQ(result.hudRecROILockedSignature, "1920x1080");
    EXPECT_EQ(result.id, live.id);
    EXPECT_EQ(result.displayName, live.displayName);
    // Captured on the packed user-bits axis, so the custom mask survives.
    EXPECT_EQ(result.recordFlagPreset, RecordFlagPreset::customMask);
    EXPECT_EQ(result.customRecordFlagMask, 0x30U);
    EXPECT_FALSE(applied->customMaskAxisDemoted);
    EXPECT_FALSE(applied->triggerDemotionReason);
    EXPECT_FALSE(applied->styleDemoted);
}

TEST(RecordingConfigurationPresetSourceSettings, ApplyingReportsEachLandingDemotion) {
    const struct {
        const char* name;
        SourceBackend backend;
        void (*change)(Settings&);
        void (*check)(const RecordingConfigurationPresetApplication&);
    } cases[] = {
        {"hudRec on NDI", SourceBackend::ndi, [](Settings& s) { s.automation.triggerMode = "hudRec"; },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.autoRecordTriggerMode, AutoRecordTriggerMode::recordFlag);
             EXPECT_EQ(a.triggerDemotionReason, Reason(Reason::notOpenedOnBackend));
             EXPECT_FALSE(a.styleDemoted);
             EXPECT_FALSE(a.customMaskAxisDemoted);
         }},
        {"unreadable trigger", SourceBackend::deckLink,
         [](Settings& s) { s.automation.triggerMode = "timer"; },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.autoRecordTriggerMode, AutoRecordTriggerMode::recordFlag);
             EXPECT_EQ(a.triggerDemotionReason, Reason(Reason::unreadable));
         }},
        {"custom mask on register axis", SourceBackend::aja,
         [](Settings& s) {
             s.automation.recordFlagPreset = "custom";
             s.automation.customRecordFlagMask = 0x30;
             s.automation.customRecordFlagMaskAxis = "dbb";
         },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.recordFlagPreset, RecordFlagPreset::diagnosticOnly);
             EXPECT_EQ(a.source.customRecordFlagMask, 0U);
             EXPECT_TRUE(a.customMaskAxisDemoted);
         }},
        {"custom mask on user-bits axis", SourceBackend::aja,
         [](Settings& s) {
             s.automation.recordFlagPreset = "custom";
             s.automation.customRecordFlagMask = 0x30;
             s.automation.customRecordFlagMaskAxis = "userbits";
         },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.recordFlagPreset, RecordFlagPreset::customMask);
             EXPECT_EQ(a.source.customRecordFlagMask, 0x30U);
             EXPECT_FALSE(a.customMaskAxisDemoted);
         }},
        {"other preset on register axis", SourceBackend::aja,
         [](Settings& s) {
             s.automation.recordFlagPreset = "tcflag";
             s.automation.customRecordFlagMask = 0x30;
             s.automation.customRecordFlagMaskAxis = "unknown-axis";
         },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.recordFlagPreset, RecordFlagPreset::timecodeFlag);
             EXPECT_EQ(a.source.customRecordFlagMask, 0U);
             EXPECT_FALSE(a.customMaskAxisDemoted);
         }},
        {"unknown display style", SourceBackend::aja,
         [](Settings& s) { s.automation.hudRecDisplayStyle = "blink"; },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.hudRecDisplayStyle, HUDRecDisplayStyle::text);
             EXPECT_TRUE(a.styleDemoted);
             EXPECT_FALSE(a.triggerDemotionReason);
         }},
        {"unknown ROI mode", SourceBackend::aja, [](Settings& s) { s.automation.hudRecROIMode = "auto"; },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.hudRecROIMode, HUDRecROIMode::learned);
             EXPECT_TRUE(a.styleDemoted);
         }},
        {"absent insets", SourceBackend::aja,
         [](Settings& s) {
             s.automation.hudRecROILeft.reset();
             s.automation.hudRecROIRight.reset();
             s.automation.hudRecROITop.reset();
             s.automation.hudRecROIBottom.reset();
         },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.hudRecROILeft, -1.0);
             EXPECT_EQ(a.source.hudRecROIRight, -1.0);
             EXPECT_EQ(a.source.hudRecROITop, -1.0);
             EXPECT_EQ(a.source.hudRecROIBottom, -1.0);
             EXPECT_EQ(a.source.hudRecROILockedSignature, "");
             EXPECT_FALSE(a.styleDemoted);
         }},
        {"manual mode clears signature", SourceBackend::aja,
         [](Settings& s) {
             s.automation.hudRecROIMode = "manual";
             s.automation.hudRecROILockedSignature = "sig";
         },
         [](const RecordingConfigurationPresetApplication& a) {
             EXPECT_EQ(a.source.hudRecROIMode, HUDRecROIMode::manual);
             EXPECT_EQ(a.source.hudRecROILeft, 0.1);
             EXPECT_EQ(a.source.hudRecROILockedSignature, "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings(richSource());
        c.change(settings);
        Source live = liveSource(0x3000000000000001, "", "NDI Feed", "Cam N", c.backend);
        live.hudRecROILockedSignature = "live-signature";
        const auto applied = settings.applyingReportingCustomMaskDemotion(live);
        ASSERT_TRUE(applied);
        c.check(*applied);
    }
}

TEST(RecordingConfigurationPresetSourceSettings, ApplyingRefusesInvalidSettingsAndChangesNothing) {
    Settings settings(richSource());
    settings.automation.hudRecROILeft = 0.6;
    settings.automation.hudRecROIRight = 0.5;
    const Source live = liveSource();
    const auto applied = settings.applyingReportingCustomMaskDemotion(live);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error(), RecordingConfigurationPresetError::invalidDocument(
                                   "source automation value is out of range or unsupported"));
    EXPECT_EQ(settings.changedSettingGroups(live), 3);

    Settings duplicates(richSource());
    duplicates.destinationIDs = {destinationA, destinationA};
    EXPECT_EQ(reasonOf(duplicates.applyingReportingCustomMaskDemotion(live)),
              "source destination assignment contains duplicates");
}

TEST(RecordingConfigurationPresetSourceSettings, ChangedSettingGroupsCountsWhatCaptureSees) {
    const Source live = richSource();
    EXPECT_EQ(Settings(live).changedSettingGroups(live), 0);

    Settings destinations(live);
    destinations.destinationIDs = {destinationA};
    EXPECT_EQ(destinations.changedSettingGroups(live), 1);

    Settings metadata(live);
    metadata.metadata.scene = "99";
    EXPECT_EQ(metadata.changedSettingGroups(live), 1);

    Settings all(live);
    all.destinationIDs = {};
    all.metadata.director = "Someone";
    all.automation.preRecordSeconds = 0;
    EXPECT_EQ(all.changedSettingGroups(live), 3);

    // A style the source shows but a preset cannot land counts as a change of the automation group.
    Source dotted = live;
    dotted.hudRecDisplayStyle = HUDRecDisplayStyle::dot;
    EXPECT_EQ(Settings(dotted).changedSettingGroups(dotted), 1);

    // Live fields a preset does not carry never count.
    Source other = live;
    other.volume = 0.1;
    other.recordingName = "elsewhere";
    EXPECT_EQ(Settings(live).changedSettingGroups(other), 0);
}

TEST(RecordingConfigurationPresetSource, DemotionRecordsCompareByValue) {
    const RecordingConfigurationPresetCustomMaskDemotion mask{1, "Cam A", "AJA:1:ch1"};
    EXPECT_EQ(mask, (RecordingConfigurationPresetCustomMaskDemotion{1, "Cam A", "AJA:1:ch1"}));
    EXPECT_NE(mask, (RecordingConfigurationPresetCustomMaskDemotion{1, "Cam A", "Device"}));
    const RecordingConfigurationPresetHUDRecDemotion style{2, "Cam B"};
    EXPECT_FALSE(style.reason);
    EXPECT_NE(style, (RecordingConfigurationPresetHUDRecDemotion{2, "Cam B", Reason::unreadable}));
}

} // namespace
