#include <QMSettings/FinalDraftSceneListParser.h>
#include <QMSettings/ScreenplaySceneList.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Reason = ScreenplaySceneListDecodingError::Reason;

QMJSON parsed(std::string_view text) {
    return qm_settings_json::parse(text).value();
}

constexpr std::string_view kSceneA = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
constexpr std::string_view kSceneB = "0B8C1D2E-3F40-4152-8364-758697A8B9CA";

// Written from the field list: two scenes, the script's characters and a selected scene, plus the
// members script import keeps that this model carries along.
constexpr std::string_view kGolden = R"({
    "scenes": [
        {"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "number": "12A", "slug": "INT. KITCHEN - NIGHT",
         "page": "3", "characters": ["ANNA", "BEN"]},
        {"id": "0B8C1D2E-3F40-4152-8364-758697A8B9CA", "slug": "EXT. ROAD - DAY"}
    ],
    "characters": ["ANNA", "BEN"],
    "selectedSceneID": "0B8C1D2E-3F40-4152-8364-758697A8B9CA",
    "sourceFilename": "script.fdx",
    "sourceFormat": "finalDraft",
    "diagnostics": {"headingCount": 2}
})";

} // namespace

TEST(ScreenplaySceneList, GoldenDocumentDecodes) {
    const auto list = ScreenplaySceneList::fromJSON(parsed(kGolden));
    ASSERT_TRUE(list.hasValue());
    ASSERT_EQ(list->scenes.size(), 2u);
    EXPECT_EQ(list->scenes[0].id, QMUUID::fromString(kSceneA));
    EXPECT_EQ(list->scenes[0].characters, (std::vector<std::string>{"ANNA", "BEN"}));
    EXPECT_EQ(list->scenes[0].otherMembers,
              parsed(R"({"number": "12A", "slug": "INT. KITCHEN - NIGHT", "page": "3"})"));
    EXPECT_EQ(list->scenes[1].id, QMUUID::fromString(kSceneB));
    EXPECT_TRUE(list->scenes[1].characters.empty());
    EXPECT_EQ(list->characters, (std::vector<std::string>{"ANNA", "BEN"}));
    EXPECT_EQ(list->selectedSceneID, QMUUID::fromString(kSceneB));
    EXPECT_EQ(list->otherMembers, parsed(R"({"sourceFilename": "script.fdx", "sourceFormat": "finalDraft",
                                              "diagnostics": {"headingCount": 2}})"));
}

TEST(ScreenplaySceneList, RoundTripKeepsEveryMemberIncludingThoseItDoesNotRead) {
    const auto list = ScreenplaySceneList::fromJSON(parsed(kGolden)).value();
    const QMJSON written = list.toJSON();
    // UUIDs are written upper case; every other member comes back as it was.
    QMJSON expected = parsed(kGolden);
    expected["scenes"][0]["id"] = std::string(kSceneA);
    expected["scenes"][1]["characters"] = QMJSON::array();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ScreenplaySceneList::fromJSON(written).value(), list);

    const auto reread = ScreenplaySceneList::fromJSON(parsed(qm_settings_json::dumpCompact(written))).value();
    EXPECT_EQ(reread, list);
}

TEST(ScreenplaySceneList, OptionalMembersAreLeftOutWhenAbsent) {
    ScreenplaySceneList list;
    list.scenes.push_back(ScriptScene{QMUUID::fromString(kSceneA).value(), {"ANNA"}});
    const QMJSON written = list.toJSON();
    EXPECT_EQ(written, parsed(R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                                              "characters": ["ANNA"]}], "characters": []})"));
    EXPECT_EQ(ScreenplaySceneList::fromJSON(written).value(), list);

    // A carried member never overrides what the model holds, and a carried selection is not kept
    // when the model holds none.
    list.otherMembers = parsed(R"({"characters": ["STALE"], "selectedSceneID": "STALE", "extra": 1})");
    const QMJSON rewritten = list.toJSON();
    EXPECT_EQ(rewritten["characters"], QMJSON::array());
    EXPECT_FALSE(rewritten.contains("selectedSceneID"));
    EXPECT_EQ(rewritten["extra"], 1);
}

TEST(ScreenplaySceneList, MissingOrNullOptionalMembersReadAsNothing) {
    const auto list = ScreenplaySceneList::fromJSON(parsed(
        R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "characters": null}], "characters": [],
            "selectedSceneID": null})"));
    ASSERT_TRUE(list.hasValue());
    EXPECT_TRUE(list->scenes[0].characters.empty());
    EXPECT_EQ(list->selectedSceneID, std::nullopt);
}

TEST(ScreenplaySceneList, HostileDocumentsFailWithThePathOfTheFirstBadMember) {
    struct Case {
        const char* json;
        Reason reason;
        const char* path;
    };
    const Case cases[] = {
        {R"([])", Reason::typeMismatch, ""},
        {R"(null)", Reason::valueNotFound, ""},
        {R"("scenes")", Reason::typeMismatch, ""},
        {R"({"characters": []})", Reason::keyNotFound, "scenes"},
        {R"({"scenes": null, "characters": []})", Reason::valueNotFound, "scenes"},
        {R"({"scenes": {}, "characters": []})", Reason::typeMismatch, "scenes"},
        {R"({"scenes": []})", Reason::keyNotFound, "characters"},
        {R"({"scenes": [], "characters": null})", Reason::valueNotFound, "characters"},
        {R"({"scenes": [], "characters": "ANNA"})", Reason::typeMismatch, "characters"},
        {R"({"scenes": [], "characters": ["A", 7]})", Reason::typeMismatch, "characters[1]"},
        {R"({"scenes": [], "characters": [null]})", Reason::valueNotFound, "characters[0]"},
        {R"({"scenes": [7], "characters": []})", Reason::typeMismatch, "scenes[0]"},
        {R"({"scenes": [null], "characters": []})", Reason::valueNotFound, "scenes[0]"},
        {R"({"scenes": [{}], "characters": []})", Reason::keyNotFound, "scenes[0].id"},
        {R"({"scenes": [{"id": null}], "characters": []})", Reason::valueNotFound, "scenes[0].id"},
        {R"({"scenes": [{"id": 12}], "characters": []})", Reason::typeMismatch, "scenes[0].id"},
        {R"({"scenes": [{"id": "not-a-uuid"}], "characters": []})", Reason::dataCorrupted, "scenes[0].id"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "characters": {"a": 1}}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].characters"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "characters": [1e300]}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].characters[0]"},
        {R"({"scenes": [], "characters": [], "selectedSceneID": 5})", Reason::typeMismatch,
         "selectedSceneID"},
        {R"({"scenes": [], "characters": [], "selectedSceneID": ""})", Reason::dataCorrupted,
         "selectedSceneID"},
    };
    for (const Case& c : cases) {
        const auto json = qm_settings_json::parse(c.json);
        ASSERT_TRUE(json.hasValue()) << c.json;
        const auto list = ScreenplaySceneList::fromJSON(*json);
        ASSERT_FALSE(list.hasValue()) << c.json;
        EXPECT_EQ(list.error(), (ScreenplaySceneListDecodingError{c.reason, c.path})) << c.json;
    }
}

TEST(ScreenplaySceneList, ImportLimitsAreTheParserLimits) {
    EXPECT_EQ(FinalDraftSceneListParser::maximumSceneCount, 20'000);
    EXPECT_EQ(FinalDraftSceneListParser::maximumUniqueCharacterCount, 10'000);
}
