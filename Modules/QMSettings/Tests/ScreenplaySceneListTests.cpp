#include "SceneList/SceneListJSON.h"

#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using Reason = ScreenplaySceneListDecodingError::Reason;

QMJSON parsed(std::string_view text) {
    return qm_settings_json::parse(text).value();
}

constexpr std::string_view kSceneA = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
constexpr std::string_view kSceneB = "0B8C1D2E-3F40-4152-8364-758697A8B9CA";

// Written from the field list: two scenes, the script's characters, a selected scene, the source
// and the diagnostics, plus members of a newer version that are carried along.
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
    "diagnostics": {"headingPatternName": "S#N", "headingMatchCount": 2, "pageCount": 9},
    "futureMember": {"kept": true}
})";

} // namespace

TEST(ScreenplaySceneList, GoldenDocumentDecodes) {
    const auto list = fromJSON<ScreenplaySceneList>(parsed(kGolden));
    ASSERT_TRUE(list.hasValue());
    ASSERT_EQ(list->scenes.size(), 2u);
    EXPECT_EQ(list->scenes[0].id, QMUUID::fromString(kSceneA));
    EXPECT_EQ(list->scenes[0].characters, (std::vector<std::string>{"ANNA", "BEN"}));
    EXPECT_EQ(list->scenes[0].number, "12A");
    EXPECT_EQ(list->scenes[0].slug, "INT. KITCHEN - NIGHT");
    EXPECT_EQ(list->scenes[0].page, "3");
    EXPECT_EQ(list->scenes[0].otherMembers, "{}");
    EXPECT_EQ(list->scenes[1].number, std::nullopt);
    EXPECT_EQ(list->scenes[1].page, std::nullopt);
    EXPECT_EQ(list->scenes[1].id, QMUUID::fromString(kSceneB));
    EXPECT_TRUE(list->scenes[1].characters.empty());
    EXPECT_EQ(list->characters, (std::vector<std::string>{"ANNA", "BEN"}));
    EXPECT_EQ(list->selectedSceneID, QMUUID::fromString(kSceneB));
    EXPECT_EQ(list->sourceFilename, "script.fdx");
    EXPECT_EQ(list->sourceFormat, ScriptImportFormat::finalDraft);
    EXPECT_EQ(list->diagnostics, (ScriptImportDiagnostics{std::nullopt, std::nullopt, "S#N", 2, 9}));
    EXPECT_EQ(list->otherMembers, R"({"futureMember":{"kept":true}})");
}

TEST(ScreenplaySceneList, RoundTripKeepsEveryMemberIncludingThoseItDoesNotRead) {
    const auto list = fromJSON<ScreenplaySceneList>(parsed(kGolden)).value();
    const QMJSON written = toJSON(list);
    // UUIDs are written upper case; every other member comes back as it was.
    QMJSON expected = parsed(kGolden);
    expected["scenes"][0]["id"] = std::string(kSceneA);
    expected["scenes"][1]["characters"] = QMJSON::array();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(fromJSON<ScreenplaySceneList>(written).value(), list);

    const auto reread =
        fromJSON<ScreenplaySceneList>(parsed(qm_settings_json::dumpCompact(written).value())).value();
    EXPECT_EQ(reread, list);
}

TEST(ScreenplaySceneList, OptionalMembersAreLeftOutWhenAbsent) {
    ScreenplaySceneList list;
    ScriptScene scene;
    scene.id = QMUUID::fromString(kSceneA).value();
    scene.slug = "INT. HALL";
    scene.characters = {"ANNA"};
    list.scenes.push_back(scene);
    const QMJSON written = toJSON(list);
    EXPECT_EQ(written,
              parsed(R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "INT. HALL",
                                              "characters": ["ANNA"]}], "characters": [],
                                  "sourceFormat": "finalDraft", "diagnostics": {}})"));
    EXPECT_EQ(fromJSON<ScreenplaySceneList>(written).value(), list);

    // A carried member never overrides what the model holds, and a carried selection is not kept
    // when the model holds none.
    list.otherMembers = R"({"characters": ["STALE"], "selectedSceneID": "STALE", "extra": 1})";
    const QMJSON rewritten = toJSON(list);
    EXPECT_EQ(rewritten["characters"], QMJSON::array());
    EXPECT_FALSE(rewritten.contains("selectedSceneID"));
    EXPECT_EQ(rewritten["extra"], 1);
}

TEST(ScreenplaySceneList, MissingOrNullOptionalMembersReadAsNothing) {
    const auto list = fromJSON<ScreenplaySceneList>(parsed(
        R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "", "characters": null},
                       {"id": "0B8C1D2E-3F40-4152-8364-758697A8B9CA", "slug": "X"}],
            "characters": [], "selectedSceneID": null})"));
    ASSERT_TRUE(list.hasValue());
    EXPECT_TRUE(list->scenes[0].characters.empty());
    EXPECT_TRUE(list->scenes[1].characters.empty());
    EXPECT_EQ(list->selectedSceneID, std::nullopt);
    // Without "sourceFormat" and "diagnostics": a Final Draft list with nothing detected.
    EXPECT_EQ(list->sourceFormat, ScriptImportFormat::finalDraft);
    EXPECT_EQ(list->diagnostics, ScriptImportDiagnostics{});
    EXPECT_EQ(list->sourceFilename, std::nullopt);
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
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}], "characters": []})",
         Reason::keyNotFound, "scenes[0].slug"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": null}], "characters": []})",
         Reason::valueNotFound, "scenes[0].slug"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": 3}], "characters": []})",
         Reason::typeMismatch, "scenes[0].slug"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "", "number": 12}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].number"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "", "page": 3}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].page"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "", "characters": {"a": 1}}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].characters"},
        {R"({"scenes": [{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "slug": "", "characters": [1e300]}],
             "characters": []})",
         Reason::typeMismatch, "scenes[0].characters[0]"},
        {R"({"scenes": [], "characters": [], "sourceFilename": 1})", Reason::typeMismatch, "sourceFilename"},
        {R"({"scenes": [], "characters": [], "sourceFormat": "word"})", Reason::dataCorrupted,
         "sourceFormat"},
        {R"({"scenes": [], "characters": [], "sourceFormat": 1})", Reason::typeMismatch, "sourceFormat"},
        {R"({"scenes": [], "characters": [], "diagnostics": []})", Reason::typeMismatch, "diagnostics"},
        {R"({"scenes": [], "characters": [], "diagnostics": {"pageCount": "9"}})", Reason::typeMismatch,
         "diagnostics.pageCount"},
        {R"({"scenes": [], "characters": [], "diagnostics": {"delimiterToken": 1}})", Reason::typeMismatch,
         "diagnostics.delimiterToken"},
        {R"({"scenes": [], "characters": [], "selectedSceneID": 5})", Reason::typeMismatch,
         "selectedSceneID"},
        {R"({"scenes": [], "characters": [], "selectedSceneID": ""})", Reason::dataCorrupted,
         "selectedSceneID"},
    };
    for (const Case& c : cases) {
        const auto json = qm_settings_json::parse(c.json);
        ASSERT_TRUE(json.hasValue()) << c.json;
        const auto list = fromJSON<ScreenplaySceneList>(*json);
        ASSERT_FALSE(list.hasValue()) << c.json;
        EXPECT_EQ(list.error(), (ScreenplaySceneListDecodingError{c.reason, c.path})) << c.json;
    }
}

TEST(ScreenplaySceneList, EveryFormatRoundTripsThroughItsRawValue) {
    for (ScriptImportFormat format : ScriptImportFormat::allCases()) {
        ScreenplaySceneList list(
            {}, {"ANNA"}, "a.csv", std::nullopt, format,
            ScriptImportDiagnostics{"UTF-8", "TAB", std::nullopt, std::nullopt, std::nullopt});
        const QMJSON written = toJSON(list);
        EXPECT_EQ(written["sourceFormat"], std::string(format.rawValue()));
        EXPECT_EQ(written["diagnostics"],
                  parsed(R"({"textEncodingName": "UTF-8", "delimiterToken": "TAB"})"));
        EXPECT_EQ(fromJSON<ScreenplaySceneList>(written).value(), list);
    }
}

TEST(ScreenplaySceneList, ScenesHashOverTheirFields) {
    ScriptScene a;
    a.id = QMUUID::fromString(kSceneA).value();
    a.number = "1";
    a.slug = "INT. A";
    ScriptScene b = a;
    EXPECT_EQ(std::hash<ScriptScene>{}(a), std::hash<ScriptScene>{}(b));
    b.page = "1";
    EXPECT_NE(a, b);
    b = a;
    b.characters = {"ANNA"};
    EXPECT_NE(a, b);
}
