#include <QMSettings/Recording/PreRecord.h>
#include <QMSettings/Recording/RecordFlagCustomMaskDemotion.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

using Preset = RecordFlagPreset;
using Axis = RecordFlagCustomMaskAxis;
using Document = RecordFlagCustomMaskDemotionDocument;

struct PresetRow {
    Preset preset;
    std::string_view rawValue;
    std::string_view labelKey;
    std::string_view descriptionKey;
    std::string_view noteKey;
};

const PresetRow kPresets[] = {
    {Preset::auto_, "auto", "source.recflag.auto", "source.recflag.desc.auto",
     "source.record_flag.note.auto"},
    {Preset::timecodeFlag, "tcflag", "source.recflag.tcflag", "source.recflag.desc.tcflag",
     "source.record_flag.note.tcflag"},
    {Preset::cameraStatusPacket, "packet", "source.recflag.packet", "source.recflag.desc.packet",
     "source.record_flag.note.packet"},
    {Preset::customMask, "custom", "source.recflag.custom", "source.recflag.desc.custom",
     "source.record_flag.note.custom"},
    {Preset::diagnosticOnly, "diag", "source.recflag.diagnostic", "source.recflag.desc.diagnostic",
     "source.record_flag.note.diagnostic"},
};

} // namespace

TEST(RecordFlagPreset, EveryCaseCarriesItsRawValueAndKeys) {
    const auto all = Preset::allCases();
    ASSERT_EQ(all.size(), std::size(kPresets));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const PresetRow& row = kPresets[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.preset) << "allCases keeps declaration order";
        EXPECT_EQ(row.preset.rawValue(), row.rawValue);
        EXPECT_EQ(row.preset.id(), row.rawValue);
        EXPECT_EQ(row.preset.displayLabelKey(), row.labelKey);
        EXPECT_EQ(row.preset.descriptionKey(), row.descriptionKey);
        EXPECT_EQ(row.preset.mechanismNoteKey(), row.noteKey);
        EXPECT_EQ(Preset::fromRawValue(row.rawValue), row.preset);
    }
    std::unordered_set<Preset> presets(all.begin(), all.end());
    EXPECT_EQ(presets.size(), all.size());
}

TEST(RecordFlagPreset, StoredTextsMigrateIncludingLegacyValues) {
    struct Row {
        std::string_view stored;
        std::optional<Preset> migrated;
        bool isRawValue;
    };
    const Row rows[] = {
        {"auto", Preset::auto_, true},
        {"tcflag", Preset::timecodeFlag, true},
        {"packet", Preset::cameraStatusPacket, true},
        {"custom", Preset::customMask, true},
        {"diag", Preset::diagnosticOnly, true},
        {"autoBGF0", Preset::auto_, false},
        {"sony", Preset::auto_, false},
        {"sonyfx", Preset::auto_, false},
        {"dji", Preset::auto_, false},
        {"alexa", Preset::cameraStatusPacket, false},
        {"bmd", Preset::timecodeFlag, false},
        // Labels, other letter cases and unknown texts land on nothing.
        {"diagnostic", std::nullopt, false},
        {"Auto", std::nullopt, false},
        {"ALEXA", std::nullopt, false},
        {"autobgf0", std::nullopt, false},
        {"customMask", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored));
        EXPECT_EQ(Preset::migrating(row.stored), row.migrated);
        EXPECT_EQ(Preset::acceptsStoredValue(row.stored), row.migrated.has_value());
        EXPECT_EQ(Preset::fromRawValue(row.stored).has_value(), row.isRawValue);
    }
}

TEST(RecordFlagCustomMaskAxis, StoredAxisTextsAlwaysLandOnAnAxis) {
    struct Row {
        std::string_view stored;
        std::optional<Axis> rawCase;
        Axis migrated;
    };
    const Row rows[] = {
        {"userbits", Axis::packedUserBits, Axis::packedUserBits},
        {"dbb", Axis::dbbRegister, Axis::dbbRegister},
        {"", std::nullopt, Axis::dbbRegister},
        {"UserBits", std::nullopt, Axis::dbbRegister},
        {"packedUserBits", std::nullopt, Axis::dbbRegister},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored));
        EXPECT_EQ(Axis::fromRawValue(row.stored), row.rawCase);
        EXPECT_EQ(Axis::migrating(row.stored), row.migrated);
    }
    EXPECT_EQ(Axis::current(), Axis::packedUserBits);
    EXPECT_EQ(Axis(Axis::dbbRegister).rawValue(), "dbb");
    EXPECT_EQ(Axis(Axis::packedUserBits).rawValue(), "userbits");
}

TEST(RecordFlagPreset, OnlyACustomMaskOffTheUserBitAxisIsDemoted) {
    for (const Preset preset : Preset::allCases()) {
        for (const std::optional<Axis> axis : {std::optional<Axis>(), std::optional<Axis>(Axis::dbbRegister),
                                               std::optional<Axis>(Axis::packedUserBits)}) {
            SCOPED_TRACE(std::string(preset.rawValue()) + " / " +
                         std::string(axis ? axis->rawValue() : "none"));
            const bool demote = preset == Preset::customMask && axis != Axis::packedUserBits;
            EXPECT_EQ(Preset::migratingCustomMaskAxis(preset, axis),
                      demote ? Preset::diagnosticOnly : preset);
        }
    }
}

TEST(RecordFlagPreset, StoredMasksLandWithTheirAxis) {
    struct Row {
        const char* name;
        Preset preset;
        std::uint32_t mask;
        std::optional<Axis> axis;
        RecordFlagCustomMaskLanding expected;
    };
    const Row rows[] = {
        {"custom on user bits keeps its mask",
         Preset::customMask,
         0x00000008,
         Axis::packedUserBits,
         {Preset::customMask, 0x00000008, false}},
        {"custom without an axis",
         Preset::customMask,
         0x00000008,
         std::nullopt,
         {Preset::diagnosticOnly, 0, true}},
        {"custom on the DBB axis",
         Preset::customMask,
         0x00000008,
         Axis::dbbRegister,
         {Preset::diagnosticOnly, 0, true}},
        {"auto on the DBB axis clears the mask only",
         Preset::auto_,
         0x10,
         Axis::dbbRegister,
         {Preset::auto_, 0, false}},
        {"diag without an axis",
         Preset::diagnosticOnly,
         0xFFFFFFFF,
         std::nullopt,
         {Preset::diagnosticOnly, 0, false}},
        {"packet on user bits keeps an unused mask",
         Preset::cameraStatusPacket,
         0x80000000,
         Axis::packedUserBits,
         {Preset::cameraStatusPacket, 0x80000000, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Preset::landingForStoredCustomMask(row.preset, row.mask, row.axis), row.expected);
    }
}

TEST(RecordFlagCustomMaskLanding, SavedSettingsLandInOrderOfAxisPresetAndMask) {
    struct Row {
        const char* name;
        std::string_view preset;
        std::uint32_t mask;
        std::string_view axis;
        std::optional<RecordFlagCustomMaskLanding> expected;
    };
    const Row rows[] = {
        {"current custom mask", "custom", 0x8, "userbits",
         RecordFlagCustomMaskLanding{Preset::customMask, 0x8, false}},
        {"axis text unknown", "custom", 0x8, "bits",
         RecordFlagCustomMaskLanding{Preset::diagnosticOnly, 0, true}},
        {"axis missing (read as dbb)", "custom", 0x8, "dbb",
         RecordFlagCustomMaskLanding{Preset::diagnosticOnly, 0, true}},
        {"legacy preset from an old record", "autoBGF0", 0x4, "dbb",
         RecordFlagCustomMaskLanding{Preset::auto_, 0, false}},
        {"legacy camera preset", "alexa", 0x8, "userbits",
         RecordFlagCustomMaskLanding{Preset::cameraStatusPacket, 0x8, false}},
        {"unknown preset keeps the live settings", "diagnostic", 0x8, "userbits", std::nullopt},
        {"empty preset keeps the live settings", "", 0x8, "dbb", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RecordFlagCustomMaskLanding::landingForStoredSettings(row.preset, row.mask, row.axis),
                  row.expected);
    }
    EXPECT_EQ(RecordFlagCustomMaskLanding::demotionLogKey, "log.recflag.custom_mask_axis_migrated");
}

TEST(RecordFlagCustomMaskDemotion, DoorsAndDocumentsIdentifyADemotion) {
    EXPECT_EQ(
        RecordFlagCustomMaskDemotionDoor(RecordFlagCustomMaskDemotionDoor::savedConfiguration).rawValue(),
        "config");
    EXPECT_EQ(RecordFlagCustomMaskDemotionDoor(RecordFlagCustomMaskDemotionDoor::recordingConfigurationPreset)
                  .rawValue(),
              "preset");

    const QMUUID presetID = *QMUUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    struct Row {
        Document document;
        std::string storageKey;
        Document::Kind kind;
    };
    const Row rows[] = {
        {Document::sessionAutosave(), "autosave", Document::Kind::sessionAutosave},
        {Document::namedConfiguration("Stage A"), "config:Stage A", Document::Kind::namedConfiguration},
        {Document::namedConfiguration("a:b:c"), "config:a:b:c", Document::Kind::namedConfiguration},
        {Document::namedConfiguration(""), "config:", Document::Kind::namedConfiguration},
        {Document::namedConfiguration("autosave"), "config:autosave", Document::Kind::namedConfiguration},
        {Document::recordingConfigurationPreset(presetID), "preset:E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
         Document::Kind::recordingConfigurationPreset},
    };
    std::unordered_set<Document> documents;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storageKey);
        EXPECT_EQ(row.document.storageKey(), row.storageKey);
        EXPECT_EQ(row.document.kind(), row.kind);
        documents.insert(row.document);
        documents.insert(row.document);
    }
    EXPECT_EQ(documents.size(), std::size(rows)) << "equal by case and payload, hashed consistently";
    EXPECT_EQ(Document::namedConfiguration("x"), Document::namedConfiguration("x"));
    EXPECT_NE(Document::namedConfiguration("x"), Document::namedConfiguration("y"));
    EXPECT_EQ(Document::namedConfiguration("x").configurationName(), "x");
    EXPECT_EQ(Document::namedConfiguration("x").presetID(), std::nullopt);
    EXPECT_EQ(Document::recordingConfigurationPreset(presetID).presetID(), presetID);
    EXPECT_EQ(Document::sessionAutosave().configurationName(), std::nullopt);
}

TEST(PreRecordSecondsPolicy, ClampsEditsAndValidatesStoredValues) {
    struct Row {
        std::int64_t seconds;
        std::int64_t clamped;
        bool valid;
    };
    const Row rows[] = {
        {-5, 0, false},  {-1, 0, false},  {0, 0, true},          {1, 1, true},           {30, 30, true},
        {31, 30, false}, {45, 30, false}, {INT64_MIN, 0, false}, {INT64_MAX, 30, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(PreRecordSecondsPolicy::clamped(row.seconds), row.clamped);
        EXPECT_EQ(PreRecordSecondsPolicy::isValidPersisted(row.seconds), row.valid);
    }
    EXPECT_EQ(PreRecordSecondsPolicy::range.lowerBound, 0);
    EXPECT_EQ(PreRecordSecondsPolicy::range.upperBound, 30);
}
