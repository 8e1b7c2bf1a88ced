#include <QMDeviceKit/StableHardwareIdentity.h>
#include <gtest/gtest.h>

using namespace StableHardwareIdentity;

namespace {

using Matches = std::map<std::int64_t, RestoreMatch>;

constexpr std::string_view kStrongA = "BMD:pid1a:topo2:sub0";
constexpr std::string_view kStrongB = "AJA:00ff12:ch1";
constexpr std::string_view kWeak = "BMD:pid1a:sub0";

SourceIdentity source(std::int64_t runtimeID, std::string_view uid, std::string_view name) {
    return {runtimeID, std::string(uid), std::string(name)};
}

RestoreMatch match(std::int64_t saved, std::int64_t live, RestoreMatchKind kind) {
    return {saved, live, kind};
}

struct RestoreCase {
    const char* label;
    std::vector<SourceIdentity> saved;
    std::vector<SourceIdentity> live;
    Matches expected;
};

const RestoreCase kRestoreCases[] = {
    {"empty lists", {}, {}, {}},
    {"empty live list", {source(1, kStrongA, "Cam")}, {}, {}},
    {"empty saved list", {}, {source(1, kStrongA, "Cam")}, {}},
    {"a strong identifier follows the device to a new runtime ID, whatever its name",
     {source(1, kStrongA, "Cam")},
     {source(99, " bmd : pid1a : topo2 : sub0", "Renamed")},
     {{99, match(1, 99, RestoreMatchKind::stableUID)}}},
    {"two saved sources with one strong identifier block it",
     {source(1, kStrongA, "Cam A"), source(2, kStrongA, "Cam B")},
     {source(1, kStrongA, "Cam A")},
     {}},
    {"two live sources with one strong identifier block it",
     {source(1, kStrongA, "Cam A")},
     {source(7, kStrongA, "Cam A"), source(8, kStrongA, "Cam A2")},
     {}},
    {"same runtime ID, no identifiers, same unique name",
     {source(5, "", "Cam A")},
     {source(5, "", "  cam   A ")},
     {{5, match(5, 5, RestoreMatchKind::exactRuntimeID)}}},
    {"same runtime ID with different names is not matched by ID",
     {source(5, "", "Cam A")},
     {source(5, "", "Cam B")},
     {}},
    {"a different name at the same runtime ID leaves the name free for another live source",
     {source(5, "", "Cam A")},
     {source(5, "", "Cam B"), source(6, "", "Cam A")},
     {{6, match(5, 6, RestoreMatchKind::uniqueName)}}},
    {"a weak identifier is never matched by name", {source(5, kWeak, "Cam")}, {source(7, kWeak, "Cam")}, {}},
    {"a weak identifier still matches at the same runtime ID when everything agrees",
     {source(5, kWeak, "Cam")},
     {source(5, kWeak, "Cam")},
     {{5, match(5, 5, RestoreMatchKind::exactRuntimeID)}}},
    {"a weak identifier held twice on the live side refuses the runtime ID match",
     {source(5, kWeak, "Cam")},
     {source(5, kWeak, "Cam"), source(6, kWeak, "Other")},
     {}},
    {"an identifier that differs refuses the runtime ID match and the name match",
     {source(5, "AJA:00ff12", "Cam")},
     {source(5, "AJA:00ff13", "Cam")},
     {}},
    {"a strong saved identifier needs the same strong live identifier",
     {source(5, kStrongA, "Cam")},
     {source(5, "", "Cam")},
     {}},
    {"the stable identifier wins over the runtime ID",
     {source(1, kStrongA, "Cam")},
     {source(2, kStrongA, "Cam"), source(1, "", "Cam")},
     {{2, match(1, 2, RestoreMatchKind::stableUID)}}},
    {"the runtime ID is tried before the name",
     {source(5, "", "Cam A"), source(6, "", "Cam B")},
     {source(5, "", "Cam A"), source(7, "", "Cam B")},
     {{5, match(5, 5, RestoreMatchKind::exactRuntimeID)}, {7, match(6, 7, RestoreMatchKind::uniqueName)}}},
    {"ambiguous saved names are refused",
     {source(1, "", "Cam"), source(2, "", "cam")},
     {source(3, "", "Cam")},
     {}},
    {"ambiguous live names are refused",
     {source(1, "", "Cam")},
     {source(3, "", "Cam"), source(4, "", "CAM")},
     {}},
    {"a duplicate name at the same runtime ID refuses the runtime ID match too",
     {source(5, "", "Cam")},
     {source(5, "", "Cam"), source(9, "", "Cam")},
     {}},
    {"name uniqueness in the last phase counts only unmatched sources",
     {source(1, kStrongB, "Cam"), source(2, "", "Cam")},
     {source(10, kStrongB, "Cam"), source(11, "", "Cam")},
     {{10, match(1, 10, RestoreMatchKind::stableUID)}, {11, match(2, 11, RestoreMatchKind::uniqueName)}}},
    {"a source without a name and without an identifier stays unmatched",
     {source(5, "", "")},
     {source(5, "", "")},
     {}},
    {"a name held by a saved source with an identifier is not used, though another entry shares its ID",
     {source(5, "", "Cam A"), source(5, kStrongA, "Cam B")},
     {source(9, "", "Cam B")},
     {}},
    {"a name held by a saved source without an identifier is used, though another entry shares its ID",
     {source(5, kStrongA, "Cam B"), source(5, "", "Cam A")},
     {source(9, "", "Cam A")},
     {{9, match(5, 9, RestoreMatchKind::uniqueName)}}},
};

} // namespace

TEST(StableHardwareIdentityRestore, SavedSourcesAttachOnlyWhenUnambiguous) {
    for (const RestoreCase& testCase : kRestoreCases) {
        SCOPED_TRACE(testCase.label);
        const Matches matches = sourceRestoreMatches(testCase.saved, testCase.live);
        EXPECT_EQ(matches.size(), testCase.expected.size());
        for (const auto& [liveID, expected] : testCase.expected) {
            const auto found = matches.find(liveID);
            ASSERT_NE(found, matches.end()) << "live " << liveID;
            EXPECT_EQ(found->second.savedRuntimeID, expected.savedRuntimeID);
            EXPECT_EQ(found->second.liveRuntimeID, expected.liveRuntimeID);
            EXPECT_EQ(found->second.kind.rawValue(), expected.kind.rawValue());
        }
    }
}

TEST(StableHardwareIdentityRestore, LegacyRuntimeAssociationNeedsAUniqueStrongProof) {
    struct Row {
        const char* label;
        std::int64_t runtimeID;
        std::string_view liveUID;
        std::vector<SourceIdentity> saved;
        bool proven;
    };
    const Row rows[] = {
        {"the one saved source at the ID has the live identifier",
         5,
         "aja : 00ff12 : ch1",
         {source(5, kStrongB, "x"), source(6, kStrongA, "y")},
         true},
        {"a weak live identifier proves nothing", 5, kWeak, {source(5, kWeak, "x")}, false},
        {"a live identifier that does not normalise proves nothing",
         5,
         "uvc:1",
         {source(5, "uvc:1", "x")},
         false},
        {"two saved sources carry the ID",
         5,
         kStrongB,
         {source(5, kStrongB, "x"), source(5, "", "y")},
         false},
        {"the saved source at the ID has another strong identifier",
         5,
         kStrongB,
         {source(5, kStrongA, "x")},
         false},
        {"the live identifier is saved under another ID",
         5,
         kStrongB,
         {source(5, kStrongA, "x"), source(6, kStrongB, "y")},
         false},
        {"the live identifier is saved twice",
         5,
         kStrongB,
         {source(5, kStrongB, "x"), source(6, kStrongB, "y")},
         false},
        {"nothing saved", 5, kStrongB, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(legacyRuntimeAssociationIsProven(row.runtimeID, row.liveUID, row.saved), row.proven);
    }
}

TEST(StableHardwareIdentityRestore, LegacyRouteNeedsBothEndsProven) {
    const std::vector<SourceIdentity> saved{source(1, kStrongA, "out"), source(2, kStrongB, "in")};
    EXPECT_TRUE(legacyRouteAssociationsAreProven(1, kStrongA, 2, kStrongB, saved));
    EXPECT_FALSE(legacyRouteAssociationsAreProven(1, kStrongB, 2, kStrongB, saved));
    EXPECT_FALSE(legacyRouteAssociationsAreProven(1, kStrongA, 2, kStrongA, saved));
    EXPECT_FALSE(legacyRouteAssociationsAreProven(3, kStrongA, 2, kStrongB, saved));
}

TEST(StableHardwareIdentityRestore, ValuesHashAndCompareOverAllFields) {
    const std::hash<SourceIdentity> hashSource;
    EXPECT_EQ(source(1, kStrongA, "x"), source(1, kStrongA, "x"));
    EXPECT_EQ(hashSource(source(1, kStrongA, "x")), hashSource(source(1, kStrongA, "x")));
    EXPECT_NE(source(1, kStrongA, "x"), source(1, kStrongA, "y"));
    EXPECT_NE(source(1, kStrongA, "x"), source(2, kStrongA, "x"));
    EXPECT_NE((Endpoint{1, "a"}), (Endpoint{1, "b"}));
    EXPECT_EQ(std::hash<Endpoint>{}(Endpoint{1, "a"}), std::hash<Endpoint>{}(Endpoint{1, "a"}));
    EXPECT_NE(match(1, 2, RestoreMatchKind::stableUID), match(1, 2, RestoreMatchKind::uniqueName));
    EXPECT_EQ(std::hash<RestoreMatch>{}(match(1, 2, RestoreMatchKind::uniqueName)),
              std::hash<RestoreMatch>{}(match(1, 2, RestoreMatchKind::uniqueName)));
}
