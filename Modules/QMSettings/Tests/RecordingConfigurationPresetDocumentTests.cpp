#include "RecordingConfigurationPresetTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace recording_preset_test_support;
using Document = RecordingConfigurationPresetDocument;
using Error = RecordingConfigurationPresetError;
using PresetSource = RecordingConfigurationPresetSource;
using PresetDestination = RecordingConfigurationPresetDestination;

const QMDate someTime = QMDate::fromUnixSeconds(1700000000.0);

Source numberedSource(int number) {
    const std::string suffix = std::to_string(number);
    return liveSource(0x1000000000000000 + number, "AJA:SERIAL" + suffix + ":ch1", "Device " + suffix,
                      "Cam " + suffix);
}

PresetDestination presetDestination(const QMUUID& id, std::string name = "Main") {
    return PresetDestination(liveDestination(id, std::move(name)));
}

QMUUID numberedUUID(int number) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", number);
    return uuid(text);
}

template <class Result> std::string describe(const Result& result) {
    if (result) {
        return "<passed>";
    }
    return result.error().errorDescription().value_or("");
}

TEST(RecordingConfigurationPresetDocument, ConstantsOfTheFileFormat) {
    EXPECT_EQ(Document::currentSchemaVersion, 3);
    EXPECT_EQ(Document::oldestReadableSchemaVersion, 1);
    EXPECT_EQ(Document::maximumEncodedBytes, 1'048'576);
    EXPECT_EQ(Document::fileExtension, "qmrecordpreset");
}

TEST(RecordingConfigurationPresetDocument, MakeTrimsTheNameAndCutsTheDate) {
    const auto document =
        Document::make(presetID, " \n Stage A\t ", QMDate::fromSecondsSinceReferenceDate(1000.7), {},
                       {presetDestination(destinationA)});
    ASSERT_TRUE(document);
    EXPECT_EQ(document->schemaVersion(), 3);
    EXPECT_EQ(document->id(), presetID);
    EXPECT_EQ(document->name(), "Stage A");
    EXPECT_EQ(document->createdAt(), QMDate::fromSecondsSinceReferenceDate(1000.0));
    EXPECT_TRUE(document->sources().empty());
    ASSERT_EQ(document->destinations().size(), 1U);
    EXPECT_TRUE(document->validate());

    // Negative times move towards the past.
    const auto early = Document::make(presetID, "Early", QMDate::fromUnixSeconds(-0.5), {},
                                      {presetDestination(destinationA)});
    ASSERT_TRUE(early);
    EXPECT_EQ(early->createdAt(), QMDate::fromUnixSeconds(-1.0));
}

TEST(RecordingConfigurationPresetDocument, SupportedCreationDates) {
    const struct {
        double seconds;
        bool supported;
    } cases[] = {
        {0.0, true},
        {Document::earliestCreationSeconds, true},
        {Document::earliestCreationSeconds - 1.0, false},
        {Document::latestCreationSeconds, true},
        {Document::latestCreationSeconds + 1.0, false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        const QMDate date = QMDate::fromSecondsSinceReferenceDate(c.seconds);
        EXPECT_EQ(Document::isSupportedCreationDate(date), c.supported) << c.seconds;
        const auto made = Document::make(presetID, "Stage", date, {}, {presetDestination(destinationA)});
        EXPECT_EQ(describe(made), c.supported ? "<passed>"
                                              : "Recording preset is invalid: creation date is outside the "
                                                "supported range")
            << c.seconds;
    }
    // The date is refused before any other rule.
    EXPECT_EQ(reasonOf(Document::make(presetID, "", QMDate::fromSecondsSinceReferenceDate(NAN), {}, {})),
              "creation date is outside the supported range");
}

TEST(RecordingConfigurationPresetDocument, ISO8601TextOfSupportedDates) {
    EXPECT_EQ(Document::iso8601Text(QMDate::fromSecondsSinceReferenceDate(0)), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Document::iso8601Text(QMDate::fromUnixSeconds(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(Document::iso8601Text(QMDate::fromUnixSeconds(951782400.9)), "2000-02-29T00:00:00Z");
    EXPECT_EQ(Document::iso8601Text(QMDate::fromUnixSeconds(-0.25)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(Document::iso8601Text(QMDate::fromSecondsSinceReferenceDate(Document::earliestCreationSeconds)),
              "0001-01-01T00:00:00Z");
    EXPECT_EQ(Document::iso8601Text(QMDate::fromSecondsSinceReferenceDate(Document::latestCreationSeconds)),
              "4001-01-01T00:00:00Z");
    EXPECT_FALSE(Document::iso8601Text(QMDate::fromSecondsSinceReferenceDate(NAN)));
    EXPECT_FALSE(
        Document::iso8601Text(QMDate::fromSecondsSinceReferenceDate(Document::latestCreationSeconds + 1)));
}

TEST(RecordingConfigurationPresetDocument, ISO8601ReadingTable) {
    const struct {
        const char* text;
        std::optional<double> unixSeconds;
    } cases[] = {
        {"2023-11-14T22:13:20Z", 1700000000.0},
        {"2023-11-15T07:13:20+09:00", 1700000000.0},
        {"2023-11-14T16:43:20-05:30", 1700000000.0},
        {"1970-01-01T00:00:00Z", 0.0},
        {"2024-02-29T00:00:00Z", 1709164800.0},
        {"0001-01-01T00:00:00Z", Document::earliestCreationSeconds + QMDate::kUnixEpochOffsetSeconds},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2023-11-14T22:13:20.5Z", std::nullopt},
        {"2023-11-14T22:13:20", std::nullopt},
        {"2023-11-14t22:13:20Z", std::nullopt},
        {"2023-11-14 22:13:20Z", std::nullopt},
        {"2023-11-14T24:00:00Z", std::nullopt},
        {"2023-11-14T22:60:00Z", std::nullopt},
        {"2023-11-14T22:13:60Z", std::nullopt},
        {"2023-13-01T00:00:00Z", std::nullopt},
        {"2023-00-01T00:00:00Z", std::nullopt},
        {"2023-11-00T00:00:00Z", std::nullopt},
        {"2023-11-14T22:13:20+0900", std::nullopt},
        {"2023-11-14T22:13:20ZZ", std::nullopt},
        {"23-11-14T22:13:20Z", std::nullopt},
        {"1700000000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto date = Document::dateFromISO8601Text(c.text);
        ASSERT_EQ(date.has_value(), c.unixSeconds.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->unixSeconds(), *c.unixSeconds) << c.text;
        }
    }
}

TEST(RecordingConfigurationPresetDocument, ValidationRulesAndTheirTexts) {
    const struct {
        const char* name;
        std::string documentName;
        std::vector<PresetSource> (*sources)();
        std::vector<PresetDestination> (*destinations)();
        std::string expected;
    } cases[] = {
        {"one destination only", "Stage", [] { return std::vector<PresetSource>{}; },
         [] { return std::vector<PresetDestination>{presetDestination(destinationA)}; }, "<passed>"},
        {"one source only", "Stage",
         [] { return std::vector<PresetSource>{PresetSource(numberedSource(1))}; },
         [] { return std::vector<PresetDestination>{}; }, "<passed>"},
        {"empty name", "", [] { return std::vector<PresetSource>{}; },
         [] { return std::vector<PresetDestination>{presetDestination(destinationA)}; },
         "name must contain 1...128 characters"},
        {"spaces only", "   ", [] { return std::vector<PresetSource>{}; },
         [] { return std::vector<PresetDestination>{presetDestination(destinationA)}; },
         "name must contain 1...128 characters"},
        {"name before emptiness", "", [] { return std::vector<PresetSource>{}; },
         [] { return std::vector<PresetDestination>{}; }, "name must contain 1...128 characters"},
        {"nothing stored", "Stage", [] { return std::vector<PresetSource>{}; },
         [] { return std::vector<PresetDestination>{}; }, "at least one source or destination is required"},
        {"source identity", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.identity.runtimeIDHex = "xyz";
             return std::vector<PresetSource>{source};
         },
         [] { return std::vector<PresetDestination>{}; },
         "source runtime id is not a valid 64-bit hex value"},
        {"source destination repeats", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.settings.destinationIDs = {destinationA, destinationA};
             return std::vector<PresetSource>{source};
         },
         [] { return std::vector<PresetDestination>{presetDestination(destinationA)}; },
         "source destination assignment contains duplicates"},
        {"source metadata", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.settings.metadata.reelNumber = -1;
             return std::vector<PresetSource>{source};
         },
         [] { return std::vector<PresetDestination>{}; },
         "metadata text or numeric value exceeds the supported range"},
        {"source automation", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.settings.automation.recordFlagPreset = "red";
             return std::vector<PresetSource>{source};
         },
         [] { return std::vector<PresetDestination>{}; },
         "source automation value is out of range or unsupported"},
        {"source before destination", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.identity.deviceName = "";
             return std::vector<PresetSource>{source};
         },
         [] {
             PresetDestination destination = presetDestination(destinationA);
             destination.displayName = std::string(513, 'x');
             return std::vector<PresetDestination>{destination};
         },
         "source identity text is invalid"},
        {"destination name", "Stage", [] { return std::vector<PresetSource>{}; },
         [] {
             PresetDestination destination = presetDestination(destinationA);
             destination.displayName = std::string(513, 'x');
             return std::vector<PresetDestination>{destination};
         },
         "destination display name is too long"},
        {"destination settings", "Stage", [] { return std::vector<PresetSource>{}; },
         [] {
             PresetDestination destination = presetDestination(destinationA);
             destination.settings.editWhileIngest = "GrowingProxyV1";
             return std::vector<PresetDestination>{destination};
         },
         "destination edit-while-ingest mode is not available in this build"},
        {"destination repeated", "Stage", [] { return std::vector<PresetSource>{}; },
         [] {
             return std::vector<PresetDestination>{presetDestination(destinationB, "One"),
                                                   presetDestination(destinationB, "Two")};
         },
         "duplicate destination id AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
        {"destination check before references", "Stage",
         [] {
             PresetSource source(numberedSource(1));
             source.settings.destinationIDs = {destinationC};
             return std::vector<PresetSource>{source};
         },
         [] {
             return std::vector<PresetDestination>{presetDestination(destinationB, "One"),
                                                   presetDestination(destinationB, "Two")};
         },
         "duplicate destination id AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
        {"unknown destination", "Stage",
         [] {
             PresetSource first(numberedSource(1));
             first.settings.destinationIDs = {destinationA};
             PresetSource second(numberedSource(2));
             second.settings.destinationIDs = {destinationA, destinationC};
             return std::vector<PresetSource>{first, second};
         },
         [] { return std::vector<PresetDestination>{presetDestination(destinationA)}; },
         "source Cam 2 refers to a destination not stored in this preset"},
    };
    for (const auto& c : cases) {
        const auto document =
            Document::make(presetID, c.documentName, someTime, c.sources(), c.destinations());
        EXPECT_EQ(reasonOf(document), c.expected) << c.name;
    }
}

TEST(RecordingConfigurationPresetDocument, NameLengthCountsCharacters) {
    std::string emoji;
    std::string flags;
    std::string families;
    std::string accented;
    for (int index = 0; index < 128; ++index) {
        emoji += "\xF0\x9F\x8E\xAC";                                // clapper board, four bytes
        flags += "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                // two regional indicators, one flag
        families += "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // woman, joiner, girl
        accented += "e\xCC\x81";                                    // e and a combining acute accent
    }
    const struct {
        std::string name;
        bool passes;
    } cases[] = {
        {std::string(128, 'n'), true},
        {std::string(129, 'n'), false},
        {emoji, true},
        {emoji + "!", false},
        {flags, true},
        {flags + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", false},
        {families, true},
        {accented, true},
        {accented + "e", false},
        {"x", true},
    };
    for (const auto& c : cases) {
        const auto document =
            Document::make(presetID, c.name, someTime, {}, {presetDestination(destinationA)});
        EXPECT_EQ(reasonOf(document), c.passes ? "<passed>" : "name must contain 1...128 characters")
            << c.name.size();
    }
}

TEST(RecordingConfigurationPresetDocument, EntryCountLimits) {
    const std::string limit = "source or destination count exceeds the supported limit";
    for (const int count : {32, 33}) {
        std::vector<Source> sources;
        for (int index = 0; index < count; ++index) {
            sources.push_back(numberedSource(index));
        }
        EXPECT_EQ(reasonOf(Document::capture("Stage", sources, {}, presetID, someTime)),
                  count <= 32 ? "<passed>" : limit)
            << count;
    }
    for (const int count : {64, 65}) {
        std::vector<Destination> destinations;
        for (int index = 0; index < count; ++index) {
            destinations.push_back(liveDestination(numberedUUID(index), "D" + std::to_string(index)));
        }
        EXPECT_EQ(reasonOf(Document::capture("Stage", {}, destinations, presetID, someTime)),
                  count <= 64 ? "<passed>" : limit)
            << count;
    }
    // The limit is checked before any entry.
    std::vector<PresetSource> invalidSources(33, PresetSource(numberedSource(1)));
    EXPECT_EQ(reasonOf(Document::make(presetID, "Stage", someTime, invalidSources, {})), limit);
}

TEST(RecordingConfigurationPresetDocument, SourceIdentityKeysFindDuplicates) {
    const struct {
        const char* name;
        Source first;
        Source second;
        bool duplicate;
    } cases[] = {
        {"same strong UID, other sessions", liveSource(1, "AJA:1234567:ch1", "Io 4K", "Cam A"),
         liveSource(2, "AJA:1234567:ch1", "Io 4K", "Cam B"), true},
        {"strong UID in another spelling", liveSource(1, "AJA:1234567:ch1", "Io 4K", "Cam A"),
         liveSource(2, " aja :1234567: ch1", "Other name", "Cam B"), true},
        {"other AJA channel", liveSource(1, "AJA:1234567:ch1", "Io 4K", "Cam A"),
         liveSource(1, "AJA:1234567:ch2", "Io 4K", "Cam B"), false},
        {"strong BMD UID", liveSource(1, "BMD:pid1:grp2:topo3:sub0", "DeckLink", "Cam A"),
         liveSource(2, "BMD:pid1:grp2:topo3:sub0", "DeckLink", "Cam B"), true},
        {"weak BMD UID, other sessions", liveSource(1, "BMD:pid7a3:sub0", "DeckLink Duo", "Cam A"),
         liveSource(2, "BMD:pid7a3:sub0", "DeckLink Duo", "Cam B"), false},
        {"weak BMD UID, same session", liveSource(1, "BMD:pid7a3:sub0", "DeckLink Duo", "Cam A"),
         liveSource(1, "BMD:pid7a3:sub0", "DeckLink Duo", "Cam B"), true},
        {"no UID, same session, other names", liveSource(5, "", "USB Camera", "Cam A", SourceBackend::uvc),
         liveSource(5, "", "NDI Feed", "Cam B", SourceBackend::uvc), false},
        {"no UID, same session, names equal when normalised",
         liveSource(5, "", "USB  Camera", "Cam A", SourceBackend::uvc),
         liveSource(5, "", "usb camera", "Cam B", SourceBackend::uvc), true},
        {"no UID, other sessions", liveSource(5, "", "USB Camera", "Cam A", SourceBackend::uvc),
         liveSource(6, "", "USB Camera", "Cam B", SourceBackend::uvc), false},
        {"strong and session never meet", liveSource(1, "AJA:1:ch1", "AJA:1:ch1", "Cam A"),
         liveSource(1, "", "AJA:1:ch1", "Cam B"), false},
    };
    for (const auto& c : cases) {
        const auto document = Document::capture("Stage", {c.first, c.second}, {}, presetID, someTime);
        EXPECT_EQ(reasonOf(document), c.duplicate ? "duplicate source identity Cam B" : "<passed>") << c.name;
    }
}

TEST(RecordingConfigurationPresetDocument, CaptureKeepsLiveOrderAndTrimsTheName) {
    Source first = numberedSource(2);
    first.destinationIDs = {destinationB, destinationA};
    Source second = numberedSource(1);
    second.deviceUID = "uvc:usb-1";
    const auto document =
        Document::capture("  Day 1  ", {first, second},
                          {liveDestination(destinationB, "Backup"), liveDestination(destinationA, "Main")},
                          presetID, QMDate::fromUnixSeconds(1700000000.999));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->name(), "Day 1");
    EXPECT_EQ(document->createdAt(), QMDate::fromUnixSeconds(1700000000.0));
    ASSERT_EQ(document->sources().size(), 2U);
    EXPECT_EQ(document->sources()[0], PresetSource(first));
    EXPECT_EQ(document->sources()[0].identity.runtimeIDHex, "1000000000000002");
    EXPECT_EQ(document->sources()[0].settings.destinationIDs,
              (std::vector<QMUUID>{destinationA, destinationB}));
    EXPECT_EQ(document->sources()[1].identity.deviceUID, "");
    ASSERT_EQ(document->destinations().size(), 2U);
    EXPECT_EQ(document->destinations()[0].destinationID, destinationB);
    EXPECT_EQ(document->destinations()[0].displayName, "Backup");
    EXPECT_EQ(document->destinations()[1].destinationID, destinationA);

    EXPECT_EQ(reasonOf(Document::capture("  ", {}, {liveDestination()}, presetID, someTime)),
              "name must contain 1...128 characters");
    Source unassigned = numberedSource(3);
    unassigned.destinationIDs = {destinationC};
    EXPECT_EQ(reasonOf(Document::capture("Stage", {unassigned}, {liveDestination()}, presetID, someTime)),
              "source Cam 3 refers to a destination not stored in this preset");
}

class RecordingConfigurationPresetRebinding : public ::testing::Test {
protected:
    Document stored() const {
        Source first = numberedSource(1);
        first.destinationIDs = {destinationA, destinationB};
        Source second = numberedSource(2);
        second.destinationIDs = {destinationB};
        Destination a = liveDestination(destinationA, "Stored A");
        a.preset = AVPreset::proRes422HQ;
        return Document::capture("Stored", {first, second}, {a, liveDestination(destinationB, "Stored B")},
                                 presetID, someTime)
            .value();
    }
};

TEST_F(RecordingConfigurationPresetRebinding, RebindsDestinationsAndRewritesSourceLists) {
    const Document original = stored();
    const Destination live = liveDestination(destinationC, "Live C");
    const QMUUID newID = uuid("FEDCBA98-7654-3210-FEDC-BA9876543210");
    const auto copy = original.copyRebindingDestinations({{destinationA, live}}, newID, " Recovered ",
                                                         QMDate::fromUnixSeconds(1800000000.5));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), newID);
    EXPECT_EQ(copy->name(), "Recovered");
    EXPECT_EQ(copy->createdAt(), QMDate::fromUnixSeconds(1800000000.0));
    ASSERT_EQ(copy->destinations().size(), 2U);
    EXPECT_EQ(copy->destinations()[0].destinationID, destinationC);
    EXPECT_EQ(copy->destinations()[0].displayName, "Live C");
    EXPECT_EQ(copy->destinations()[0].settings, original.destinations()[0].settings);
    EXPECT_EQ(copy->destinations()[0].settings.codec, "ProRes 422 HQ");
    EXPECT_EQ(copy->destinations()[1], original.destinations()[1]);
    ASSERT_EQ(copy->sources().size(), 2U);
    // destinationC sorts first by its text.
    EXPECT_EQ(copy->sources()[0].settings.destinationIDs, (std::vector<QMUUID>{destinationC, destinationB}));
    EXPECT_EQ(copy->sources()[0].identity, original.sources()[0].identity);
    EXPECT_EQ(copy->sources()[0].settings.metadata, original.sources()[0].settings.metadata);
    EXPECT_EQ(copy->sources()[1], original.sources()[1]);
}

TEST_F(RecordingConfigurationPresetRebinding, EmptyMapCopiesTheEntries) {
    const Document original = stored();
    const auto copy =
        original.copyRebindingDestinations({}, destinationC, "Copy", QMDate::fromUnixSeconds(5));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), destinationC);
    EXPECT_EQ(copy->name(), "Copy");
    EXPECT_EQ(copy->createdAt(), QMDate::fromUnixSeconds(5));
    EXPECT_EQ(copy->sources(), original.sources());
    EXPECT_EQ(copy->destinations(), original.destinations());
}

TEST_F(RecordingConfigurationPresetRebinding, RefusalsInOrder) {
    const Document original = stored();
    const Destination liveC = liveDestination(destinationC, "Live C");
    const struct {
        const char* name;
        std::map<QMUUID, Destination> rebinding;
        QMDate date;
        std::string expected;
    } cases[] = {
        {"unknown stored id",
         {{numberedUUID(9), liveC}},
         someTime,
         "destination rebind contains an identifier not stored in this preset"},
        {"two onto one",
         {{destinationA, liveC}, {destinationB, liveC}},
         someTime,
         "two saved destinations cannot be rebound to the same live destination"},
        {"unknown before collision",
         {{destinationA, liveC}, {destinationB, liveC}, {numberedUUID(9), liveC}},
         someTime,
         "destination rebind contains an identifier not stored in this preset"},
        {"date first",
         {{numberedUUID(9), liveC}},
         QMDate::fromSecondsSinceReferenceDate(INFINITY),
         "creation date is outside the supported range"},
        // Rebinding A onto B's identifier makes the first source name B twice.
        {"onto a kept destination",
         {{destinationA, liveDestination(destinationB, "Live B")}},
         someTime,
         "source destination assignment contains duplicates"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reasonOf(original.copyRebindingDestinations(c.rebinding, presetID, "Copy", c.date)),
                  c.expected)
            << c.name;
    }
}

} // namespace
