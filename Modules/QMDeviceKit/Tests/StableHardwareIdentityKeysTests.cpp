#include <QMDeviceKit/StableHardwareIdentity.h>
#include <gtest/gtest.h>

using namespace StableHardwareIdentity;

namespace {

struct UIDRow {
    std::string_view uid;
    std::optional<std::string> normalized;
    bool weak;
    std::optional<std::string> strong;
};

const UIDRow kUIDRows[] = {
    // Normalisation: prefix in capitals, blanks around pieces gone, case of other pieces kept.
    {"bmd : pid1a : sub0", "BMD:pid1a:sub0", true, std::nullopt},
    {"BMD:pid1a:sub0", "BMD:pid1a:sub0", true, std::nullopt},
    {"bmd:PID1A:SUB0", "BMD:PID1A:SUB0", true, std::nullopt},
    {"BMD:pid1a:topo2:sub0", "BMD:pid1a:topo2:sub0", false, "BMD:pid1a:topo2:sub0"},
    {"BMD:pid1a:grp3:topo2:sub1", "BMD:pid1a:grp3:topo2:sub1", false, "BMD:pid1a:grp3:topo2:sub1"},
    {"BMD:topo2:sub0", "BMD:topo2:sub0", false, "BMD:topo2:sub0"},
    // Not weak: no digits after pid or sub, or digits that are not hexadecimal.
    {"BMD:pid:sub0", "BMD:pid:sub0", false, "BMD:pid:sub0"},
    {"BMD:pid1a:sub", "BMD:pid1a:sub", false, "BMD:pid1a:sub"},
    {"BMD:pidxyz:sub0", "BMD:pidxyz:sub0", false, "BMD:pidxyz:sub0"},
    {"BMD:my device", "BMD:my device", false, "BMD:my device"},
    {"\tBMD\n:\xC2\xA0pid1a:topo2:sub0 ", "BMD:pid1a:topo2:sub0", false, "BMD:pid1a:topo2:sub0"},
    // AJA: strong only as card and channel.
    {"AJA:00ff12:ch1", "AJA:00ff12:ch1", false, "AJA:00ff12:ch1"},
    {"aja:00ff12:CH+1", "AJA:00ff12:CH+1", false, "AJA:00ff12:CH+1"},
    {"AJA:00ff12:ch-3", "AJA:00ff12:ch-3", false, "AJA:00ff12:ch-3"},
    {"AJA:00ff12", "AJA:00ff12", false, std::nullopt},
    {"AJA:00ff12:in1", "AJA:00ff12:in1", false, std::nullopt},
    {"AJA:00ff12:ch", "AJA:00ff12:ch", false, std::nullopt},
    {"AJA:00ff12:ch1x", "AJA:00ff12:ch1x", false, std::nullopt},
    {"AJA:00ff12:ch1:extra", "AJA:00ff12:ch1:extra", false, std::nullopt},
    {"AJA:pid1a:sub0", "AJA:pid1a:sub0", false, std::nullopt},
    // Refused by normalisation.
    {"BMD", std::nullopt, false, std::nullopt},
    {"BMD:", std::nullopt, false, std::nullopt},
    {"BMD::pid1a", std::nullopt, false, std::nullopt},
    {"BMD:pid1a:", std::nullopt, false, std::nullopt},
    {"BMD: :sub0", std::nullopt, false, std::nullopt},
    {"UVC:abc", std::nullopt, false, std::nullopt},
    {"uvc:0x1234", std::nullopt, false, std::nullopt},
    {"ndi-attach:1", std::nullopt, false, std::nullopt},
    {"BMDX:pid1a", std::nullopt, false, std::nullopt},
    {"", std::nullopt, false, std::nullopt},
};

} // namespace

TEST(StableHardwareIdentity, IdentifiersNormaliseAndAreJudgedWeakOrStrong) {
    for (const UIDRow& row : kUIDRows) {
        SCOPED_TRACE(row.uid);
        EXPECT_EQ(normalizedUID(row.uid), row.normalized);
        EXPECT_EQ(isWeakAmbiguousBMDUID(row.uid), row.weak);
        EXPECT_EQ(strongUID(row.uid), row.strong);
        if (row.strong) {
            EXPECT_EQ(devicePersistenceKey(row.uid), "device:" + *row.strong);
            EXPECT_EQ(customNameStorageKey(row.uid), "QMDeviceCustomName.v2.device:" + *row.strong);
        } else {
            EXPECT_EQ(devicePersistenceKey(row.uid), std::nullopt);
            EXPECT_EQ(customNameStorageKey(row.uid), std::nullopt);
        }
    }
}

TEST(StableHardwareIdentity, NormalisationKeepsBlanksInsideAPieceAndIsIdempotent) {
    EXPECT_EQ(normalizedUID("BMD: my  card :sub0"), "BMD:my  card:sub0");
    for (const UIDRow& row : kUIDRows) {
        if (row.normalized) {
            SCOPED_TRACE(row.uid);
            EXPECT_EQ(normalizedUID(*row.normalized), row.normalized);
        }
    }
}

TEST(StableHardwareIdentity, PersistenceKeysOfTheDocumentedExamples) {
    EXPECT_EQ(devicePersistenceKey("aja : 00ff12 : ch1"), "device:AJA:00ff12:ch1");
    EXPECT_EQ(customNameStorageKey("aja : 00ff12 : ch1"), "QMDeviceCustomName.v2.device:AJA:00ff12:ch1");
    EXPECT_EQ(devicePersistenceKey("BMD:pid1a2b:topo3:sub0"), "device:BMD:pid1a2b:topo3:sub0");
}

TEST(StableHardwareIdentity, AJAOutputKeysRefuseIndexAddressedCards) {
    struct Row {
        std::string_view cardKey;
        std::int64_t port;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"00ff12", 2, "aja-card:00ff12:port:2"},
        {"  00ff12\t", 0, "aja-card:00ff12:port:0"},
        {"card", 0, "aja-card:card:port:0"},
        {"cardA", 1, "aja-card:cardA:port:1"},
        {"card 1", 1, "aja-card:card 1:port:1"},
        {"Serial-XY", 12, "aja-card:Serial-XY:port:12"},
        {"card0", 0, std::nullopt},
        {"CARD12", 3, std::nullopt},
        {"card+1", 3, std::nullopt},
        {"card01", 3, std::nullopt},
        {"Card-2", 3, std::nullopt},
        {"", 0, std::nullopt},
        {"   ", 0, std::nullopt},
        {"00ff12", -1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cardKey);
        EXPECT_EQ(ajaOutputPersistenceKey(row.cardKey, row.port), row.expected);
    }
}

TEST(StableHardwareIdentity, PersistenceKeysNormaliseToTheirCanonicalText) {
    struct Row {
        std::string_view key;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"DEVICE:bmd:pid1a:topo2:sub0", "device:BMD:pid1a:topo2:sub0"},
        {"  device: aja : 00ff12 : ch1 ", "device:AJA:00ff12:ch1"},
        {"device:BMD:pid1a:sub0", std::nullopt}, // weak
        {"device:AJA:00ff12", std::nullopt},     // not strong
        {"device:", std::nullopt},
        {"Aja-Card:00ff12:PORT:+2", "aja-card:00ff12:port:2"},
        {"aja-card: 00ff12 :port:2", "aja-card:00ff12:port:2"},
        {"aja-card:a:port:1:port:3", "aja-card:a:port:1:port:3"}, // the last marker counts
        {"aja-card:port:3", std::nullopt},                        // no card key at all
        {"aja-card::port:3", std::nullopt},
        {"aja-card:00ff12:port:", std::nullopt},
        {"aja-card:00ff12:port:x", std::nullopt},
        {"aja-card:00ff12:port:-1", std::nullopt},
        {"aja-card:00ff12", std::nullopt},
        {"aja-card:card3:port:1", std::nullopt},
        {"output:00ff12:port:1", std::nullopt},
        {"BMD:pid1a:topo2:sub0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const std::optional<std::string> canonical = normalizedPersistenceKey(row.key);
        EXPECT_EQ(canonical, row.expected);
        if (canonical) {
            EXPECT_EQ(normalizedPersistenceKey(*canonical), canonical) << "canonical keys are fixed points";
        }
    }
}

TEST(StableHardwareIdentity, NamesCollapseWhiteSpaceAndLowerCase) {
    struct Row {
        std::string_view name;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"  Camera\t   A  ", "camera a"},
        {"DeckLink 8K Pro (1)", "decklink 8k pro (1)"},
        {"KAMERA\xC2\xA0\xC3\x84", "kamera \xC3\xA4"},
        {"Line\nBreak", "line break"},
        {"    ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(normalizedName(row.name), row.expected);
    }
}

TEST(StableHardwareIdentity, RestoreMatchKindsHaveTheirRawValues) {
    struct Row {
        RestoreMatchKind kind;
        std::string_view rawValue;
    };
    const Row rows[] = {
        {RestoreMatchKind::stableUID, "UID"},
        {RestoreMatchKind::exactRuntimeID, "deviceID"},
        {RestoreMatchKind::uniqueName, "deviceName"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(row.kind.rawValue(), row.rawValue);
        EXPECT_EQ(RestoreMatchKind::fromRawValue(row.rawValue), row.kind);
    }
    for (std::string_view bogus : {"uid", "stableUID", "", "deviceid"}) {
        EXPECT_EQ(RestoreMatchKind::fromRawValue(bogus), std::nullopt) << bogus;
    }
}
