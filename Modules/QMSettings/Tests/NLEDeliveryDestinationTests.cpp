#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <QMSettings/Delivery/NLEDeliveryIdentity.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Destination = NLEDeliveryDestination;
using ValidationError = NLEDeliveryDestination::ValidationError;
using RuleError = NLEFinalCutProNaming::RuleError;

const ValidationError kInvalidDestination = NLEDeliveryError::invalidDestination();

Destination finalCut() {
    Destination destination;
    destination.kind = NLEDeliveryTarget::finalCutPro;
    destination.displayName = "Library";
    destination.projectIdentifier = "/Users/me/Show.fcpbundle";
    destination.binIdentifier = "Day 1";
    destination.enabled = true;
    return destination;
}

Destination premiere() {
    Destination destination;
    destination.kind = NLEDeliveryTarget::premierePro;
    destination.projectIdentifier = "2D4F6A90-1111-4222-8333-944455556666";
    destination.projectPath = "/Users/me/Show.prproj";
    destination.binIdentifier = "Dailies/Camera A";
    destination.enabled = true;
    return destination;
}

Destination avidPrepared() {
    Destination destination;
    destination.kind = NLEDeliveryTarget::avidMediaComposer;
    destination.projectIdentifier = "AvidProject";
    destination.binIdentifier = "Bin";
    destination.avidDeliveryMode = NLEAvidDeliveryMode::preparedDelivery;
    destination.avidOutputDirectoryPath = "/Volumes/Out";
    destination.avidOutputDirectoryBookmarkData = std::vector<std::uint8_t>{1, 2, 3};
    destination.avidOutputDirectoryIdentity = NLEAvidOutputDirectoryIdentity{1, 42};
    return destination;
}

Destination with(Destination destination, const std::function<void(Destination&)>& change) {
    change(destination);
    return destination;
}

std::string describe(const ValidationError& error) {
    if (const auto* delivery = std::get_if<NLEDeliveryError>(&error)) {
        return delivery->errorDescription();
    }
    return std::get<RuleError>(error).errorDescription();
}

struct ValidationCase {
    const char* name;
    Destination destination;
    // None: validate() succeeds.
    std::optional<ValidationError> error;
};

class NLEDeliveryDestinationValidate : public testing::TestWithParam<ValidationCase> {};

TEST_P(NLEDeliveryDestinationValidate, AppliesTheRulesInOrder) {
    const ValidationCase& testCase = GetParam();
    const auto result = testCase.destination.validate();
    if (testCase.error) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), *testCase.error) << describe(result.error());
        EXPECT_EQ(describe(result.error()), describe(*testCase.error));
    } else {
        EXPECT_TRUE(result) << describe(result.error());
    }
}

const std::string k4096(4096, 'a');
const std::string k4097(4097, 'a');
// 2000 characters of three bytes each: 6000 bytes.
std::string threeByteText(std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += "\xE3\x81\x82";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    FinalCutPro, NLEDeliveryDestinationValidate,
    testing::Values(
        ValidationCase{"library", finalCut(), std::nullopt},
        ValidationCase{
            "upperCaseExtension",
            with(finalCut(), [](Destination& d) { d.projectIdentifier = "/Volumes/Media/Show.FCPBundle"; }),
            std::nullopt},
        ValidationCase{
            "trailingSolidus",
            with(finalCut(), [](Destination& d) { d.projectIdentifier = "/Users/me/Show.fcpbundle/"; }),
            std::nullopt},
        ValidationCase{"relativeLibrary",
                       with(finalCut(), [](Destination& d) { d.projectIdentifier = "Show.fcpbundle"; }),
                       kInvalidDestination},
        ValidationCase{
            "notALibrary",
            with(finalCut(), [](Destination& d) { d.projectIdentifier = "/Users/me/Show.fcpproject"; }),
            kInvalidDestination},
        ValidationCase{"noExtension",
                       with(finalCut(), [](Destination& d) { d.projectIdentifier = "/Users/me/Show"; }),
                       kInvalidDestination},
        ValidationCase{"emptyProject", with(finalCut(), [](Destination& d) { d.projectIdentifier.clear(); }),
                       kInvalidDestination},
        ValidationCase{"emptyEventWithTemplate",
                       with(finalCut(),
                            [](Destination& d) {
                                d.binIdentifier.clear();
                                d.eventNameTemplate = "{date} {scene}";
                            }),
                       std::nullopt},
        ValidationCase{"emptyEventWithKeywordTemplateOnly",
                       with(finalCut(),
                            [](Destination& d) {
                                d.binIdentifier.clear();
                                d.keywordTemplate = "{scene}";
                            }),
                       kInvalidDestination},
        // An empty event template is present, so it stands in for the bin, but it is not a valid template.
        ValidationCase{"emptyEventTemplate",
                       with(finalCut(),
                            [](Destination& d) {
                                d.binIdentifier.clear();
                                d.eventNameTemplate = "";
                            }),
                       ValidationError(RuleError::invalidTemplate())},
        ValidationCase{"unknownKeywordToken",
                       with(finalCut(), [](Destination& d) { d.keywordTemplate = "{scene},{lens}"; }),
                       ValidationError(RuleError::unknownToken("lens"))},
        ValidationCase{"unbalancedEventTemplate",
                       with(finalCut(), [](Destination& d) { d.eventNameTemplate = "Day {scene"; }),
                       ValidationError(RuleError::invalidTemplate())},
        // The storage text check runs before the template rules.
        ValidationCase{"controlInTemplate",
                       with(finalCut(), [](Destination& d) { d.eventNameTemplate = "a\tb"; }),
                       kInvalidDestination},
        ValidationCase{"validRoles",
                       with(finalCut(),
                            [](Destination& d) {
                                d.finalCutVideoRole = "Video.Camera A";
                                d.finalCutAudioRole = "Dialogue";
                            }),
                       std::nullopt},
        ValidationCase{"emptyRoleIsPresent",
                       with(finalCut(), [](Destination& d) { d.finalCutVideoRole = ""; }),
                       kInvalidDestination},
        ValidationCase{"roleWithTwoStops",
                       with(finalCut(), [](Destination& d) { d.finalCutAudioRole = "Dialogue.Boom.Left"; }),
                       kInvalidDestination},
        ValidationCase{"roleWithSolidus",
                       with(finalCut(), [](Destination& d) { d.finalCutVideoRole = "A/B"; }),
                       kInvalidDestination}),
    [](const testing::TestParamInfo<ValidationCase>& testInfo) { return testInfo.param.name; });

INSTANTIATE_TEST_SUITE_P(
    PremierePro, NLEDeliveryDestinationValidate,
    testing::Values(
        ValidationCase{"nestedBin", premiere(), std::nullopt},
        ValidationCase{"singleBin", with(premiere(), [](Destination& d) { d.binIdentifier = "Dailies"; }),
                       std::nullopt},
        ValidationCase{"doubledSolidus",
                       with(premiere(), [](Destination& d) { d.binIdentifier = "Dailies//Camera A"; }),
                       kInvalidDestination},
        ValidationCase{"leadingSolidus",
                       with(premiere(), [](Destination& d) { d.binIdentifier = "/Dailies"; }),
                       kInvalidDestination},
        ValidationCase{"trailingSolidus",
                       with(premiere(), [](Destination& d) { d.binIdentifier = "Dailies/"; }),
                       kInvalidDestination},
        ValidationCase{"dotPiece", with(premiere(), [](Destination& d) { d.binIdentifier = "./Dailies"; }),
                       kInvalidDestination},
        ValidationCase{"dotDotPiece",
                       with(premiere(), [](Destination& d) { d.binIdentifier = "Dailies/../B"; }),
                       kInvalidDestination},
        ValidationCase{"emptyBin", with(premiere(), [](Destination& d) { d.binIdentifier.clear(); }),
                       kInvalidDestination},
        ValidationCase{"noProjectPath", with(premiere(), [](Destination& d) { d.projectPath.reset(); }),
                       kInvalidDestination},
        ValidationCase{"relativeProjectPath",
                       with(premiere(), [](Destination& d) { d.projectPath = "Show.prproj"; }),
                       kInvalidDestination},
        // Templates belong to Final Cut Pro; another kind keeps them stored without their rules.
        ValidationCase{"storedFinalCutFieldsIgnored",
                       with(premiere(),
                            [](Destination& d) {
                                d.eventNameTemplate = "{unknown}";
                                d.finalCutVideoRole = "A/B";
                            }),
                       std::nullopt},
        ValidationCase{"eventTemplateDoesNotReplaceBin",
                       with(premiere(),
                            [](Destination& d) {
                                d.binIdentifier.clear();
                                d.eventNameTemplate = "{scene}";
                            }),
                       kInvalidDestination}),
    [](const testing::TestParamInfo<ValidationCase>& testInfo) { return testInfo.param.name; });

Destination avidWithMode(std::optional<NLEAvidDeliveryMode> mode) {
    Destination destination;
    destination.kind = NLEDeliveryTarget::avidMediaComposer;
    destination.projectIdentifier = "AvidProject";
    destination.binIdentifier = "Bin";
    destination.avidDeliveryMode = mode;
    return destination;
}

INSTANTIATE_TEST_SUITE_P(
    Avid, NLEDeliveryDestinationValidate,
    testing::Values(
        ValidationCase{"externalSDK", avidWithMode(NLEAvidDeliveryMode::externalSDK), std::nullopt},
        ValidationCase{"noMode", avidWithMode(std::nullopt), std::nullopt},
        ValidationCase{"prepared", avidPrepared(), std::nullopt},
        ValidationCase{"preparedRoot",
                       with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "/"; }),
                       std::nullopt},
        ValidationCase{
            "preparedDotDot",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "/Volumes/Out/../Out"; }),
            kInvalidDestination},
        ValidationCase{
            "preparedDot",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "/Volumes/./Out"; }),
            kInvalidDestination},
        ValidationCase{
            "preparedTrailingSolidus",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "/Volumes/Out/"; }),
            kInvalidDestination},
        ValidationCase{
            "preparedDoubledSolidus",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "/Volumes//Out"; }),
            kInvalidDestination},
        ValidationCase{
            "preparedRelative",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath = "Volumes/Out"; }),
            kInvalidDestination},
        ValidationCase{"preparedNoPath",
                       with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryPath.reset(); }),
                       kInvalidDestination},
        ValidationCase{"preparedNoIdentity",
                       with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryIdentity.reset(); }),
                       kInvalidDestination},
        ValidationCase{
            "preparedNoBookmark",
            with(avidPrepared(), [](Destination& d) { d.avidOutputDirectoryBookmarkData.reset(); }),
            kInvalidDestination},
        ValidationCase{
            "preparedEmptyBookmark",
            with(avidPrepared(),
                 [](Destination& d) { d.avidOutputDirectoryBookmarkData = std::vector<std::uint8_t>{}; }),
            kInvalidDestination},
        ValidationCase{"emptyBin",
                       with(avidWithMode(std::nullopt), [](Destination& d) { d.binIdentifier.clear(); }),
                       kInvalidDestination}),
    [](const testing::TestParamInfo<ValidationCase>& testInfo) { return testInfo.param.name; });

Destination completeResolve() {
    Destination destination;
    destination.kind = NLEDeliveryTarget::daVinciResolve;
    destination.projectIdentifier = "ResolveProject";
    destination.binIdentifier = "Dailies";
    destination.enabled = true;
    destination.resolveDeliveryMode = NLEResolveDeliveryMode::preparedScript;
    destination.resolveBinding = NLEResolveBinding{1, "P1", "Show", "F1", "Dailies", {{"DbType", "Disk"}}};
    destination.resolveApplicationPath = "/Applications/Resolve.app";
    destination.resolveOutputDirectoryPath = "/Volumes/Out";
    destination.resolveOutputDirectoryBookmarkData = std::vector<std::uint8_t>{9};
    destination.resolveOutputDirectoryIdentity = NLEResolveOutputDirectoryIdentity{3, 4};
    return destination;
}

INSTANTIATE_TEST_SUITE_P(Resolve, NLEDeliveryDestinationValidate,
                         testing::Values(ValidationCase{"complete", completeResolve(), kInvalidDestination}),
                         [](const testing::TestParamInfo<ValidationCase>& testInfo) {
                             return testInfo.param.name;
                         });

TEST(NLEDeliveryDestination, ResolveDestinationPassesTheStorageLimits) {
    EXPECT_TRUE(completeResolve().validateStoredFields());
}

// Each of the ten texts, set through its accessor, on a destination that otherwise validates.
struct TextField {
    const char* name;
    std::function<void(Destination&, const std::string&)> set;
};

const TextField kTextFields[] = {
    {"projectIdentifier", [](Destination& d, const std::string& t) { d.projectIdentifier = t; }},
    {"projectPath", [](Destination& d, const std::string& t) { d.projectPath = t; }},
    {"binIdentifier", [](Destination& d, const std::string& t) { d.binIdentifier = t; }},
    {"displayName", [](Destination& d, const std::string& t) { d.displayName = t; }},
    {"keywordPrefix", [](Destination& d, const std::string& t) { d.keywordPrefix = t; }},
    {"avidOutputDirectoryPath", [](Destination& d, const std::string& t) { d.avidOutputDirectoryPath = t; }},
    {"resolveApplicationPath", [](Destination& d, const std::string& t) { d.resolveApplicationPath = t; }},
    {"resolveOutputDirectoryPath",
     [](Destination& d, const std::string& t) { d.resolveOutputDirectoryPath = t; }},
    {"eventNameTemplate", [](Destination& d, const std::string& t) { d.eventNameTemplate = t; }},
    {"keywordTemplate", [](Destination& d, const std::string& t) { d.keywordTemplate = t; }},
};

TEST(NLEDeliveryDestination, EveryStoredTextIsLimitedTo4096BytesWithoutControls) {
    const std::pair<std::string, bool> texts[] = {
        {k4096, true},
        {k4097, false},
        {threeByteText(2000), false},
        {"tab\there", false},
        {"delete\x7F", false},
        {"line\nfeed", false},
        {"next line \xC2\x85 passes", true},
        {"emoji \xF0\x9F\x8E\xAC passes", true},
        {"bad \xFF byte", false},
    };
    for (const TextField& field : kTextFields) {
        for (const auto& [text, storable] : texts) {
            // Premiere keeps the Final Cut template rules out of this check.
            Destination destination = premiere();
            field.set(destination, text);
            const auto result = destination.validateStoredFields();
            EXPECT_EQ(static_cast<bool>(result), storable) << field.name << " " << text.size() << " bytes";
            if (!result) {
                EXPECT_EQ(result.error(), kInvalidDestination) << field.name;
            }
        }
    }
}

TEST(NLEDeliveryDestination, BookmarksAreLimitedTo64KiB) {
    const std::function<void(Destination&, std::vector<std::uint8_t>)> setters[] = {
        [](Destination& d, std::vector<std::uint8_t> b) { d.libraryBookmarkData = std::move(b); },
        [](Destination& d, std::vector<std::uint8_t> b) { d.avidOutputDirectoryBookmarkData = std::move(b); },
        [](Destination& d, std::vector<std::uint8_t> b) {
            d.resolveOutputDirectoryBookmarkData = std::move(b);
        },
    };
    for (const auto& set : setters) {
        for (const auto& [size, storable] :
             {std::pair<std::size_t, bool>{0, true}, {65536, true}, {65537, false}}) {
            Destination destination = finalCut();
            set(destination, std::vector<std::uint8_t>(size, 0xAB));
            EXPECT_EQ(static_cast<bool>(destination.validateStoredFields()), storable) << size;
            EXPECT_EQ(static_cast<bool>(destination.validate()), storable) << size;
        }
    }
}

TEST(NLEDeliveryDestination, EmptyAvidBookmarkIsStorableButNotDeliverable) {
    Destination destination = avidPrepared();
    destination.avidOutputDirectoryBookmarkData = std::vector<std::uint8_t>{};
    EXPECT_TRUE(destination.validateStoredFields());
    EXPECT_FALSE(destination.validate());
}

TEST(NLEDeliveryDestination, FailedValidationChangesNothing) {
    const Destination original = with(finalCut(), [](Destination& d) { d.keywordTemplate = "{nope}"; });
    Destination copy = original;
    EXPECT_FALSE(copy.validate());
    EXPECT_FALSE(copy.validateStoredFields());
    EXPECT_EQ(copy, original);
}

TEST(NLEDeliveryDestination, EffectiveModes) {
    Destination destination;
    EXPECT_EQ(destination.effectiveAvidDeliveryMode(), NLEAvidDeliveryMode::externalSDK);
    EXPECT_EQ(destination.effectiveResolveDeliveryMode(), NLEResolveDeliveryMode::automatic);
    destination.avidDeliveryMode = NLEAvidDeliveryMode::preparedDelivery;
    destination.resolveDeliveryMode = NLEResolveDeliveryMode::preparedScript;
    EXPECT_EQ(destination.effectiveAvidDeliveryMode(), NLEAvidDeliveryMode::preparedDelivery);
    EXPECT_EQ(destination.effectiveResolveDeliveryMode(), NLEResolveDeliveryMode::preparedScript);
}

TEST(NLEDeliveryDestination, NewDestinationDefaults) {
    const Destination a;
    const Destination b;
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNil());
    EXPECT_EQ(a.kind, NLEDeliveryTarget::finalCutPro);
    EXPECT_TRUE(a.displayName.empty());
    EXPECT_TRUE(a.projectIdentifier.empty());
    EXPECT_TRUE(a.binIdentifier.empty());
    EXPECT_FALSE(a.enabled);
    EXPECT_TRUE(a.keywordPrefix.empty());
    EXPECT_EQ(a.projectPath, std::nullopt);
    EXPECT_EQ(a.avidDeliveryMode, std::nullopt);
    EXPECT_EQ(a.preferredFinalCutEdition, std::nullopt);
    // A new destination names no project, so it does not validate.
    EXPECT_EQ(a.validate().error(), kInvalidDestination);
}

TEST(NLEDeliveryDestination, IdentityGoldens) {
    EXPECT_EQ(finalCut().identity(), "b2500d3422dcc37f10b40492b75fcb935554e34ade672f158d9e0375fb7dc8bc");
    EXPECT_EQ(avidPrepared().identity(), "b83c95bc80adbf22adc93e4f32f1732344472297b066e7864470222b66198b0c");
    const Destination named = with(finalCut(), [](Destination& d) {
        d.eventNameTemplate = "{scene}";
        d.keywordPrefix = "KW";
    });
    EXPECT_EQ(named.identity(), "b8f8afc42aa800a05f1d2ac2593bb753d68fc1cd19ed88c3974f11f44babfd75");
    EXPECT_EQ(premiere().identity(),
              NLEDeliveryIdentity::digest({"premierePro", premiere().projectIdentifier,
                                           "/Users/me/Show.prproj", "Dailies/Camera A"}));
}

TEST(NLEDeliveryDestination, IdentityIgnoresLabelsSwitchesRolesEditionsBookmarksAndResolveFields) {
    const std::function<void(Destination&)> changes[] = {
        [](Destination& d) { d.id = QMUUID::random(); },
        [](Destination& d) { d.displayName = "Other"; },
        [](Destination& d) { d.enabled = !d.enabled; },
        [](Destination& d) { d.finalCutVideoRole = "Video"; },
        [](Destination& d) { d.finalCutAudioRole = "Dialogue"; },
        [](Destination& d) { d.preferredFinalCutEdition = FinalCutEdition::subscription; },
        [](Destination& d) { d.libraryBookmarkData = std::vector<std::uint8_t>{7}; },
        [](Destination& d) { d.avidOutputDirectoryBookmarkData = std::vector<std::uint8_t>{8}; },
        [](Destination& d) { d.resolveBinding = NLEResolveBinding{}; },
        [](Destination& d) { d.resolveOutputDirectoryPath = "/x"; },
        // Without a template the keyword prefix is not part of the identity.
        [](Destination& d) { d.keywordPrefix = "Prefix"; },
    };
    for (const Destination& base : {finalCut(), premiere(), avidPrepared()}) {
        for (const auto& change : changes) {
            EXPECT_EQ(with(base, change).identity(), base.identity());
        }
    }
}

TEST(NLEDeliveryDestination, IdentityFollowsProjectPathButNotItsAbsence) {
    const Destination base = premiere();
    EXPECT_NE(with(base, [](Destination& d) { d.projectPath = "/Users/me/Other.prproj"; }).identity(),
              base.identity());
    const Destination absent = with(base, [](Destination& d) { d.projectPath.reset(); });
    const Destination empty = with(base, [](Destination& d) { d.projectPath = ""; });
    EXPECT_EQ(absent.identity(), empty.identity());
    EXPECT_NE(absent, empty);
}

TEST(NLEDeliveryDestination, FinalCutKeywordPrefixCountsOnlyWithATemplate) {
    const Destination withTemplate = with(finalCut(), [](Destination& d) { d.keywordTemplate = "{scene}"; });
    EXPECT_NE(with(withTemplate, [](Destination& d) { d.keywordPrefix = "X"; }).identity(),
              withTemplate.identity());
    EXPECT_NE(withTemplate.identity(), finalCut().identity());
    // The naming parts belong to Final Cut Pro only.
    const Destination premiereWithTemplate =
        with(premiere(), [](Destination& d) { d.keywordTemplate = "{scene}"; });
    EXPECT_EQ(premiereWithTemplate.identity(), premiere().identity());
}

TEST(NLEDeliveryDestination, AvidIdentityDependsOnPreparedDelivery) {
    const Destination external = avidWithMode(NLEAvidDeliveryMode::externalSDK);
    const Destination none = avidWithMode(std::nullopt);
    Destination prepared = avidWithMode(NLEAvidDeliveryMode::preparedDelivery);
    EXPECT_EQ(external.identity(), none.identity());
    EXPECT_NE(prepared.identity(), none.identity());
    const std::string beforeFolder = prepared.identity();
    prepared.avidOutputDirectoryIdentity = NLEAvidOutputDirectoryIdentity{1, 43};
    EXPECT_NE(prepared.identity(), beforeFolder);
    // Folder fields of an external-SDK destination are stored but not part of its identity.
    Destination externalWithFolder = external;
    externalWithFolder.avidOutputDirectoryPath = "/Volumes/Out";
    EXPECT_EQ(externalWithFolder.identity(), external.identity());
}

TEST(NLEDeliveryDestination, SelectTarget) {
    // From Final Cut, whatever Avid mode was stored, Avid starts prepared.
    Destination fromFinalCut = finalCut();
    fromFinalCut.avidDeliveryMode = NLEAvidDeliveryMode::externalSDK;
    fromFinalCut.finalCutVideoRole = "Video";
    fromFinalCut.selectTarget(NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(fromFinalCut.kind, NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(fromFinalCut.avidDeliveryMode, NLEAvidDeliveryMode::preparedDelivery);
    EXPECT_EQ(fromFinalCut.finalCutVideoRole, std::optional<std::string>("Video"));

    Destination avidExternal = avidWithMode(NLEAvidDeliveryMode::externalSDK);
    avidExternal.selectTarget(NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(avidExternal.avidDeliveryMode, NLEAvidDeliveryMode::externalSDK);

    Destination avidWithoutMode = avidWithMode(std::nullopt);
    avidWithoutMode.selectTarget(NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(avidWithoutMode.avidDeliveryMode, NLEAvidDeliveryMode::preparedDelivery);

    Destination toPremiere = with(finalCut(), [](Destination& d) {
        d.finalCutVideoRole = "Video";
        d.finalCutAudioRole = "Dialogue";
        d.eventNameTemplate = "{scene}";
    });
    const Destination before = toPremiere;
    toPremiere.selectTarget(NLEDeliveryTarget::premierePro);
    EXPECT_EQ(toPremiere.kind, NLEDeliveryTarget::premierePro);
    EXPECT_EQ(toPremiere.avidDeliveryMode, std::nullopt);
    toPremiere.kind = before.kind;
    EXPECT_EQ(toPremiere, before);
}

TEST(NLEDeliveryDestination, EqualityAndHashCoverEveryField) {
    const Destination base = completeResolve();
    std::unordered_set<Destination> set{base};
    EXPECT_EQ(set.count(base), 1u);
    const std::function<void(Destination&)> changes[] = {
        [](Destination& d) { d.id = QMUUID::random(); },
        [](Destination& d) { d.kind = NLEDeliveryTarget::premierePro; },
        [](Destination& d) { d.displayName = "x"; },
        [](Destination& d) { d.enabled = false; },
        [](Destination& d) { d.libraryBookmarkData = std::vector<std::uint8_t>{}; },
        [](Destination& d) { d.resolveBinding->database["DbType"] = "PostgreSQL"; },
        [](Destination& d) { d.resolveOutputDirectoryIdentity->inode = 5; },
        [](Destination& d) { d.preferredFinalCutEdition = FinalCutEdition::purchase; },
    };
    for (const auto& change : changes) {
        EXPECT_NE(with(base, change), base);
    }
}

} // namespace
