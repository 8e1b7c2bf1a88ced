#include "Assembler/ScriptImportCounting.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptImportConfirmationPolicy.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <gtest/gtest.h>
#include <string>

namespace {

ScriptScene makeScene(std::string slug, std::optional<std::string> number = std::nullopt,
                      std::vector<std::string> characters = {}) {
    ScriptScene scene;
    scene.id = QMUUID::random();
    scene.slug = std::move(slug);
    scene.number = std::move(number);
    scene.characters = std::move(characters);
    return scene;
}

std::optional<ScriptImportError> importError(const ScriptSceneListAssembler::Error& error) {
    if (const auto* value = std::get_if<ScriptImportError>(&error)) {
        return *value;
    }
    return std::nullopt;
}

std::vector<std::string> numberedNames(std::string_view prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(std::string(prefix) + std::to_string(i));
    }
    return names;
}

} // namespace

TEST(ScriptSceneListAssembler, TrimsKeepsIdsAndOrderAndCarriesTheSource) {
    ParsedScriptDocument document({makeScene("  INT. A \n", " 12A ", {"ann (v.o.)", "Ann", "bob"}),
                                   makeScene("", "   "), makeScene("EXT. B", "12A", {" (CONT'D) "})},
                                  {"Carla", "ANN"}, ScriptImportDiagnostics{"UTF-8", ",", {}, {}, {}});
    document.scenes[0].page = "  4 ";
    document.scenes[1].page = " ";
    const auto list = ScriptSceneListAssembler::assemble(document, "cast.csv", ScriptImportFormat::csv);
    ASSERT_TRUE(list.hasValue());
    ASSERT_EQ(list->scenes.size(), 3u);
    EXPECT_EQ(list->scenes[0].id, document.scenes[0].id);
    EXPECT_EQ(list->scenes[0].slug, "INT. A");
    EXPECT_EQ(list->scenes[0].number, "12A");
    EXPECT_EQ(list->scenes[0].page, "4");
    EXPECT_EQ(list->scenes[0].characters, (std::vector<std::string>{"ANN", "BOB"}));
    // An empty heading with a blank number survives, without number or page.
    EXPECT_EQ(list->scenes[1].slug, "");
    EXPECT_EQ(list->scenes[1].number, std::nullopt);
    EXPECT_EQ(list->scenes[1].page, std::nullopt);
    // Two scenes with the same number both stay; a cue of only a suffix is dropped.
    EXPECT_EQ(list->scenes[2].number, "12A");
    EXPECT_TRUE(list->scenes[2].characters.empty());
    EXPECT_EQ(list->characters, (std::vector<std::string>{"CARLA", "ANN", "BOB"}));
    EXPECT_EQ(list->sourceFilename, "cast.csv");
    EXPECT_EQ(list->sourceFormat, ScriptImportFormat::csv);
    EXPECT_EQ(list->selectedSceneID, std::nullopt);
    EXPECT_EQ(list->diagnostics, document.diagnostics);
}

TEST(ScriptSceneListAssembler, AccentVariantsCollapseInASceneButReachTheDocumentList) {
    const ParsedScriptDocument document(
        {makeScene("INT. A", "1", {"José", "Jose"}), makeScene("INT. B", "2", {"JOSE"})});
    const auto list = ScriptSceneListAssembler::assemble(document, std::nullopt, ScriptImportFormat::pdf);
    ASSERT_TRUE(list.hasValue());
    EXPECT_EQ(list->scenes[0].characters, (std::vector<std::string>{"JOSÉ"}));
    EXPECT_EQ(list->scenes[1].characters, (std::vector<std::string>{"JOSE"}));
    EXPECT_EQ(list->characters, (std::vector<std::string>{"JOSÉ"}));
}

TEST(ScriptSceneListAssembler, Limits) {
    std::vector<ScriptScene> atSceneLimit(20'000, makeScene("INT."));
    std::vector<ScriptScene> overSceneLimit(20'001, makeScene(std::string(9'000, 'x')));
    std::vector<std::string> atCharacterLimit;
    for (int i = 0; i < 10'000; ++i) {
        atCharacterLimit.push_back("N" + std::to_string(i));
    }
    std::vector<std::string> overCharacterLimit = atCharacterLimit;
    overCharacterLimit.push_back("ONE MORE");

    struct Case {
        const char* label;
        ParsedScriptDocument document;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"20000 scenes", ParsedScriptDocument(atSceneLimit), std::nullopt},
        // Refused before any scene is looked at, so the oversized headings are never reached.
        {"20001 scenes", ParsedScriptDocument(overSceneLimit), "too many scenes"},
        {"heading 8192", ParsedScriptDocument({makeScene("  " + std::string(8'192, 'h') + "\n")}),
         std::nullopt},
        {"heading 8193", ParsedScriptDocument({makeScene(std::string(8'193, 'h'))}),
         "scene heading is too large"},
        {"multibyte heading 8194",
         ParsedScriptDocument(
             {makeScene(std::string(4'096, 'h') + "\u00E9\u00E9" + std::string(4'094, 'h'))}),
         "scene heading is too large"},
        {"number 8193", ParsedScriptDocument({makeScene("INT.", std::string(8'193, '1'))}),
         "scene number is too large"},
        {"page of any length", ParsedScriptDocument({[] {
             ScriptScene scene = makeScene("INT.");
             scene.page = std::string(20'000, '9');
             return scene;
         }()}),
         std::nullopt},
        {"10000 characters", ParsedScriptDocument({}, atCharacterLimit), std::nullopt},
        {"10001 characters", ParsedScriptDocument({}, overCharacterLimit), "too many unique characters"},
        {"10001 characters from scenes", ParsedScriptDocument({makeScene("INT.", "1", overCharacterLimit)}),
         "too many unique characters"},
    };
    for (const Case& c : cases) {
        const auto list =
            ScriptSceneListAssembler::assemble(c.document, std::nullopt, ScriptImportFormat::finalDraft);
        if (!c.reason) {
            EXPECT_TRUE(list.hasValue()) << c.label;
            continue;
        }
        ASSERT_FALSE(list.hasValue()) << c.label;
        EXPECT_EQ(importError(list.error()), ScriptImportError::complexityLimit(*c.reason)) << c.label;
    }
}

TEST(ScriptSceneListAssembler, CancellationIsCheckedEveryStride) {
    const ParsedScriptDocument document(std::vector<ScriptScene>(600, makeScene("INT.")));
    int checks = 0;
    const auto neverCancelled = [&checks] {
        ++checks;
        return false;
    };
    ASSERT_TRUE(
        ScriptSceneListAssembler::assemble(document, std::nullopt, ScriptImportFormat::csv, neverCancelled)
            .hasValue());
    EXPECT_EQ(checks, 3); // scenes 0, 256 and 512

    int calls = 0;
    const auto cancelledAtSecondCheck = [&calls] { return ++calls == 2; };
    const auto list = ScriptSceneListAssembler::assemble(document, std::nullopt, ScriptImportFormat::csv,
                                                         cancelledAtSecondCheck);
    ASSERT_FALSE(list.hasValue());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(list.error()));

    const auto empty = ScriptSceneListAssembler::assemble(ParsedScriptDocument(), std::nullopt,
                                                          ScriptImportFormat::pdf, [] { return true; });
    EXPECT_TRUE(empty.hasValue()); // no scene, no check
}

TEST(ScriptSceneListAssembler, SceneNamesAreLookedUpByTheirKeys) {
    // One scene of 2000 names, each named again in lower case: a name is looked up in the scene's
    // cast, never compared with every name already there.
    constexpr int names = 2'000;
    std::vector<std::string> cast = numberedNames("Name ", names);
    for (const std::string& name : numberedNames("name ", names)) {
        cast.push_back(name);
    }
    script_character_sets::WorkCounts counts;
    const auto list = script_import_counting::assemble(ParsedScriptDocument({makeScene("INT.", "1", cast)}),
                                                       std::nullopt, ScriptImportFormat::csv, {}, &counts);
    ASSERT_TRUE(list.hasValue());
    EXPECT_EQ(list->scenes[0].characters, numberedNames("NAME ", names));
    EXPECT_EQ(list->characters, numberedNames("NAME ", names));
    EXPECT_LE(counts.folds, 2 * static_cast<std::int64_t>(cast.size()));
    EXPECT_LE(counts.keyComparisons, 2 * static_cast<std::int64_t>(cast.size()));
}

TEST(ScriptSceneListAssembler, NamesSeenBeforeGiveTheSameResult) {
    // The same spellings across scenes, in different forms, and a document list that names them
    // first: every scene and the document list come out as if each name were worked out afresh.
    ParsedScriptDocument document({makeScene("INT. A", "1", {"José (V.O.)", "jose", "Ann"}),
                                   makeScene("INT. B", "2", {"jose", "José (V.O.)", "ann (cont'd)"}),
                                   makeScene("INT. C", "3", {"(V.O.)", "Ann", "ANN"})},
                                  {"Ann (V.O.)", "ann (v.o.)"});
    const ParsedScriptDocument copy = document;
    const auto list =
        ScriptSceneListAssembler::assemble(std::move(document), std::nullopt, ScriptImportFormat::csv);
    ASSERT_TRUE(list.hasValue());
    EXPECT_EQ(list->scenes[0].characters, (std::vector<std::string>{"JOSÉ", "ANN"}));
    EXPECT_EQ(list->scenes[1].characters, (std::vector<std::string>{"JOSE", "ANN"}));
    EXPECT_EQ(list->scenes[2].characters, (std::vector<std::string>{"ANN"}));
    EXPECT_EQ(list->characters, (std::vector<std::string>{"ANN (V.O.)", "JOSÉ", "ANN"}));
    // A copy gives the same list as the moved document.
    const auto fromCopy = ScriptSceneListAssembler::assemble(copy, std::nullopt, ScriptImportFormat::csv);
    ASSERT_TRUE(fromCopy.hasValue());
    EXPECT_EQ(fromCopy->scenes, list->scenes);
    EXPECT_EQ(fromCopy->characters, list->characters);
}

TEST(ScriptSceneListAssembler, CancellationIsCheckedByTheNamesWorkedThrough) {
    // One scene of many names, and a document list without scenes: neither is worked through
    // without asking.
    const std::vector<std::string> manyNames = numberedNames("CHARACTER ", 8'000);
    const ParsedScriptDocument oneScene({makeScene("INT.", "1", manyNames)});
    const ParsedScriptDocument listOnly({}, manyNames);
    for (const ParsedScriptDocument* document : {&oneScene, &listOnly}) {
        int checks = 0;
        const auto counting = [&checks] {
            ++checks;
            return false;
        };
        ASSERT_TRUE(
            ScriptSceneListAssembler::assemble(*document, std::nullopt, ScriptImportFormat::csv, counting)
                .hasValue());
        EXPECT_GE(checks, 3);

        int calls = 0;
        const auto cancelledAtSecondCheck = [&calls] { return ++calls == 2; };
        const auto list = ScriptSceneListAssembler::assemble(*document, std::nullopt, ScriptImportFormat::csv,
                                                             cancelledAtSecondCheck);
        ASSERT_FALSE(list.hasValue());
        EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(list.error()));
    }
}

TEST(ScriptSceneListAssembler, ALaterScenesErrorStillWinsOverTooManyCharacters) {
    const std::vector<std::string> tooMany = numberedNames("N", 10'001);
    struct Case {
        const char* label;
        ParsedScriptDocument document;
        const char* reason;
    };
    const Case cases[] = {
        {"names overflow, then a large heading",
         ParsedScriptDocument({makeScene("INT.", "1", tooMany), makeScene(std::string(8'193, 'h'))}),
         "scene heading is too large"},
        {"document list overflows, then a large number",
         ParsedScriptDocument({makeScene("INT.", "1", {"ANN"}), makeScene("INT.", std::string(8'193, '1'))},
                              tooMany),
         "scene number is too large"},
        {"document list overflows, scenes are fine",
         ParsedScriptDocument({makeScene("INT.", "1", {"ANN"}), makeScene("EXT.", "2", {"BOB"})}, tooMany),
         "too many unique characters"},
    };
    for (const Case& c : cases) {
        const auto list =
            ScriptSceneListAssembler::assemble(c.document, std::nullopt, ScriptImportFormat::finalDraft);
        ASSERT_FALSE(list.hasValue()) << c.label;
        EXPECT_EQ(importError(list.error()), ScriptImportError::complexityLimit(c.reason)) << c.label;
    }
}

TEST(ScriptImportConfirmationPolicy, EveryFormatIsConfirmed) {
    for (ScriptImportFormat format : ScriptImportFormat::allCases()) {
        EXPECT_TRUE(ScriptImportConfirmationPolicy::requiresConfirmation(format)) << format.rawValue();
    }
}
