#include "RecordingConfigurationPresetPlannerTestSupport.h"
#include "RecordingPreset/PlannerSteps.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Code = RecordingConfigurationPresetIssue::Code;

struct LiveInput {
    std::int64_t id;
    std::string deviceUID;
    std::string deviceName;
};

struct ResolutionCase {
    const char* title;
    RecordingConfigurationPresetSourceIdentity identity;
    std::vector<LiveInput> live;
    std::optional<std::int64_t> boundTo;
    std::optional<Code> code;
    std::string message;
};

std::vector<Source> makeLive(const std::vector<LiveInput>& inputs) {
    std::vector<Source> sources;
    for (const LiveInput& input : inputs) {
        Source source{.id = input.id,
                      .deviceName = input.deviceName,
                      .backend = SourceBackend::deckLink,
                      .displayName = "live name is never read"};
        source.deviceUID = input.deviceUID;
        sources.push_back(source);
    }
    return sources;
}

RecordingConfigurationPresetSourceIdentity identity(std::string hex, std::string uid, std::string name) {
    return RecordingConfigurationPresetSourceIdentity(std::move(hex), std::move(uid), std::move(name),
                                                      "Cam A");
}

constexpr const char* strong = "BMD:pid00a1:grp01:topo02:sub00";
constexpr const char* otherStrong = "BMD:pid00a1:grp01:topo03:sub00";
constexpr const char* weak = "BMD:pid00a1:sub1";

TEST(RecordingConfigurationPresetPlannerResolution, BindsOnlyByStableUIDOrConfirmedExactSession) {
    const ResolutionCase cases[] = {
        {"stable UID binds whatever the run-time identifier and name",
         identity("0000000000000010", strong, "DeckLink Duo 2"),
         {{0x99, "ndi-attach:x", "Other"}, {0x77, strong, "Renamed unit"}},
         0x77,
         std::nullopt,
         ""},
        {"stable UID compares in its strong form",
         identity("0000000000000010", strong, "DeckLink Duo 2"),
         {{0x77, " bmd :pid00a1: grp01:topo02 :sub00", "X"}},
         0x77,
         std::nullopt,
         ""},
        {"AJA channel binds by its strong UID",
         identity("0000000000000020", "AJA:SN1234:ch1", "Kona 5"),
         {{0x21, "aja:SN1234:ch1", "Kona 5"}},
         0x21,
         std::nullopt,
         ""},
        {"stable UID absent: the same run-time identifier and name never substitute",
         identity("0000000000000010", strong, "DeckLink Duo 2"),
         {{0x10, "", "DeckLink Duo 2"}, {0x11, otherStrong, "DeckLink Duo 2"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A is missing. No runtime-id or name substitute will be used."},
        {"two live inputs with the same strong UID",
         identity("0000000000000010", strong, "DeckLink Duo 2"),
         {{0x10, strong, "DeckLink Duo 2"}, {0x11, "BMD:pid00a1:grp01:topo02:sub00 ", "DeckLink Duo 2"}},
         std::nullopt,
         Code::sourceAmbiguous,
         "Source Cam A has a duplicate stable hardware UID."},
        {"a stable UID whose live run-time identifier another live input shares cannot be told apart",
         identity("0000000000000010", strong, "DeckLink Duo 2"),
         {{0x10, "", "Other"}, {0x10, strong, "DeckLink Duo 2"}},
         std::nullopt,
         Code::sourceAmbiguous,
         "Source Cam A is not uniquely available at its exact session id."},
        {"weak UID falls to the exact session and must match there",
         identity("0000000000000010", weak, "Duo"),
         {{0x10, "bmd:pid00a1:sub1", "Duo"}},
         0x10,
         std::nullopt,
         ""},
        {"weak UID with a live input lacking that UID",
         identity("0000000000000010", weak, "Duo"),
         {{0x10, "", "Duo"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"weak UID with a live input carrying another UID",
         identity("0000000000000010", weak, "Duo"),
         {{0x10, "BMD:pid00a1:sub2", "Duo"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"no UID: names equal up to letter case and runs of white space",
         identity("0000000000000030", "", "Studio Feed"),
         {{0x30, "ndi-attach:studio", "  studio \t FEED "}},
         0x30,
         std::nullopt,
         ""},
        {"no UID in the preset but a normalised UID on the live input",
         identity("0000000000000030", "", "Studio"),
         {{0x30, "AJA:SN1:ch2", "Studio"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"same run-time identifier, another device name",
         identity("0000000000000030", "", "Studio"),
         {{0x30, "", "Studio B"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"a preset device name without words never binds",
         identity("0000000000000030", "", " \t "),
         {{0x30, "", " \t "}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"an empty preset device name never binds",
         identity("0000000000000030", "", ""),
         {{0x30, "", ""}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A no longer matches its exact session identity."},
        {"empty run-time identifier",
         identity("", "", "Studio"),
         {{0x0, "", "Studio"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A has no usable exact-session identity."},
        {"non-hexadecimal run-time identifier",
         identity("00000000000000zz", "", "Studio"),
         {{0x0, "", "Studio"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A has no usable exact-session identity."},
        {"overflowing run-time identifier",
         identity("10000000000000000", "", "Studio"),
         {{0x0, "", "Studio"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A has no usable exact-session identity."},
        {"no live input at the run-time identifier",
         identity("0000000000000030", "", "Studio"),
         {{0x31, "", "Studio"}},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A is not uniquely available at its exact session id."},
        {"two live inputs at the run-time identifier",
         identity("0000000000000030", "", "Studio"),
         {{0x30, "", "Studio"}, {0x30, "", "Studio"}},
         std::nullopt,
         Code::sourceAmbiguous,
         "Source Cam A is not uniquely available at its exact session id."},
        {"sixteen f digits are run-time identifier -1",
         identity("ffffffffffffffff", "", "Studio"),
         {{-1, "", "Studio"}},
         -1,
         std::nullopt,
         ""},
        {"no live inputs at all",
         identity("0000000000000030", "", "Studio"),
         {},
         std::nullopt,
         Code::sourceMissing,
         "Source Cam A is not uniquely available at its exact session id."},
    };

    for (const ResolutionCase& entry : cases) {
        SCOPED_TRACE(entry.title);
        const auto resolved = recording_preset_planner::resolve(entry.identity, makeLive(entry.live));
        if (entry.boundTo) {
            ASSERT_TRUE(resolved.hasValue()) << resolved.error().message;
            EXPECT_EQ(*resolved, *entry.boundTo);
        } else {
            ASSERT_FALSE(resolved.hasValue());
            EXPECT_EQ(resolved.error().code, *entry.code);
            EXPECT_EQ(resolved.error().message, entry.message);
            EXPECT_EQ(resolved.error().subjectDisplayName, std::nullopt);
            EXPECT_EQ(resolved.error().subjectIdentifier, std::nullopt);
        }
    }
}

TEST(RecordingConfigurationPresetPlannerResolution, RunTimeIdentifierTextIsSixteenLowerCaseDigits) {
    EXPECT_EQ(recording_preset_planner::runtimeIDText(42), "000000000000002a");
    EXPECT_EQ(recording_preset_planner::runtimeIDText(0), "0000000000000000");
    EXPECT_EQ(recording_preset_planner::runtimeIDText(-1), "ffffffffffffffff");
    EXPECT_EQ(recording_preset_planner::runtimeIDText(INT64_MIN), "8000000000000000");
    EXPECT_EQ(recording_preset_planner::runtimeIDText(0x0ABCDEF012345678), "0abcdef012345678");
}

} // namespace
