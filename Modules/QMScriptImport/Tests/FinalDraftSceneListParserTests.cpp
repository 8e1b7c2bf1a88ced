#include "Assembler/ScriptImportCounting.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMSettings/Configuration/ConfigurationPersistenceJob.h>
#include <QMSettings/Configuration/NamedConfigurationStorage.h>
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <QMTestSupport/QMTestFixtures.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace {

using Error = FinalDraftSceneListParserError;

std::filesystem::path fixture(std::string_view name) {
    return qm_test::testSourceDirectory(__FILE__) / "Fixtures" / "Script" / name;
}

// Fixtures are read as the import reads script files: bounded by the reader's limit.
std::vector<std::uint8_t> readFixture(std::string_view name) {
    auto bytes = QMBoundedFileIO::readRegularFile(fixture(name), FinalDraftSceneListParser::maximumInputBytes,
                                                  QMBoundedFileIOReadOptions{false, std::nullopt});
    EXPECT_TRUE(bytes.hasValue()) << name;
    return bytes.hasValue() ? *bytes : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

auto parseText(std::string_view text, const ScriptImportCancellationCheck& isCancelled = {}) {
    const auto bytes = bytesOf(text);
    return FinalDraftSceneListParser::parseDocument(bytes, isCancelled);
}

std::string script(std::string_view content, std::string_view rest = "") {
    return "<FinalDraft DocumentType=\"Script\"><Content>" + std::string(content) + "</Content>" +
           std::string(rest) + "</FinalDraft>";
}

std::string heading(std::string_view text, std::string_view number = "") {
    return "<Paragraph Type=\"Scene Heading\" Number=\"" + std::string(number) + "\"><Text>" +
           std::string(text) + "</Text></Paragraph>";
}

std::string repeated(std::string_view piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// Saves a configuration holding the list and reads it back, off the main thread as the
// configuration store requires.
std::optional<ScreenplaySceneList> storedAndReadBack(const ScreenplaySceneList& list) {
    qm_test::TemporaryFolder folder;
    QMConfiguration configuration;
    configuration.name = "Script";
    configuration.sceneList = list;
    const QMConfigurationPersistenceJob job{folder.path(), folder.path() / "Script.json", configuration};
    return std::async(std::launch::async,
                      [&]() -> std::optional<ScreenplaySceneList> {
                          if (!job.perform().hasValue()) {
                              return std::nullopt;
                          }
                          const auto read =
                              QMNamedConfigurationStorage::read("Script", folder.path(), folder.path());
                          if (!read.value().hasValue()) {
                              return std::nullopt;
                          }
                          return read.value()->first.sceneList;
                      })
        .get();
}

std::optional<Error> parserError(const FinalDraftSceneListParser::DocumentError& error) {
    if (const auto* parser = std::get_if<Error>(&error)) {
        return *parser;
    }
    return std::nullopt;
}

} // namespace

TEST(FinalDraftSceneListParser, ReadsScenesCharactersAndPagesFromTheFixture) {
    const auto document = FinalDraftSceneListParser::parseDocument(readFixture("basic.fdx"));
    ASSERT_TRUE(document.hasValue());
    ASSERT_EQ(document->scenes.size(), 3u);

    const ScriptScene& kitchen = document->scenes[0];
    EXPECT_EQ(kitchen.number, "1");
    EXPECT_EQ(kitchen.page, "1");
    EXPECT_EQ(kitchen.slug, "INT. KITCHEN - NIGHT");
    EXPECT_EQ(kitchen.characters, (std::vector<std::string>{"BOB", "JOSÉ"}));

    const ScriptScene& road = document->scenes[1];
    EXPECT_EQ(road.number, std::nullopt); // empty Number attribute
    EXPECT_EQ(road.page, std::nullopt);
    EXPECT_EQ(road.slug, "  EXT. ROAD - DAY"); // untrimmed until assembly
    EXPECT_TRUE(road.characters.empty());

    const ScriptScene& car = document->scenes[2];
    EXPECT_EQ(car.number, "2A");
    EXPECT_EQ(car.page, "3");
    EXPECT_EQ(car.characters, (std::vector<std::string>{"JOSE"}));

    EXPECT_NE(kitchen.id, road.id);
    EXPECT_NE(road.id, car.id);
    // The character list first (not suffix-stripped), then every cue in order.
    EXPECT_EQ(document->rawCharacters,
              (std::vector<std::string>{"ANNA", "CARLA (V.O.)", "NARRATOR", "BOB", "BOB", "JOSÉ", "JOSE"}));
    EXPECT_EQ(document->diagnostics, ScriptImportDiagnostics{});
}

TEST(FinalDraftSceneListParser, ParseAssemblesTheFixture) {
    const auto list = FinalDraftSceneListParser::parse(readFixture("basic.fdx"), "basic.fdx");
    ASSERT_TRUE(list.hasValue());
    EXPECT_EQ(list->sourceFilename, "basic.fdx");
    EXPECT_EQ(list->sourceFormat, ScriptImportFormat::finalDraft);
    EXPECT_EQ(list->selectedSceneID, std::nullopt);
    ASSERT_EQ(list->scenes.size(), 3u);
    EXPECT_EQ(list->scenes[1].slug, "EXT. ROAD - DAY");
    EXPECT_EQ(list->characters,
              (std::vector<std::string>{"ANNA", "CARLA (V.O.)", "NARRATOR", "BOB", "JOSÉ"}));
    // The stored form, a saved configuration's scene list, reads back as the same list.
    EXPECT_EQ(storedAndReadBack(*list), *list);
}

TEST(FinalDraftSceneListParser, HostileFixturesAreRefused) {
    struct Case {
        const char* name;
        const char* messagePart;
    };
    const Case cases[] = {
        {"xml-bomb.fdx", "entity declarations are not allowed"},
        {"external-entity.fdx", "entity declarations are not allowed"},
        {"external-dtd.fdx", "entity"},
        {"truncated.fdx", "line"},
        {"invalid-bytes.fdx", "line"},
    };
    for (const Case& c : cases) {
        const auto document = FinalDraftSceneListParser::parseDocument(readFixture(c.name));
        ASSERT_FALSE(document.hasValue()) << c.name;
        const auto error = parserError(document.error());
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->errorCase(), Error::Case::malformedXML) << c.name;
        EXPECT_NE(error->errorDescription().find(c.messagePart), std::string::npos)
            << error->errorDescription();
        EXPECT_TRUE(error->errorDescription().starts_with("The Final Draft XML could not be read: "))
            << c.name;
    }
}

TEST(FinalDraftSceneListParser, InputOverTheSizeLimitIsRefusedBeforeReading) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(FinalDraftSceneListParser::maximumInputBytes) + 1,
                                   ' ');
    const auto document = FinalDraftSceneListParser::parseDocument(data);
    ASSERT_FALSE(document.hasValue());
    EXPECT_EQ(parserError(document.error()), Error::inputTooLarge(33'554'432));
    EXPECT_EQ(Error::inputTooLarge(33'554'432).errorDescription(),
              "The script file is larger than the supported 32 MB limit.");

    // Exactly at the limit the size passes and the content is judged.
    data.pop_back();
    const auto atLimit = FinalDraftSceneListParser::parseDocument(data);
    ASSERT_FALSE(atLimit.hasValue());
    EXPECT_EQ(parserError(atLimit.error())->errorCase(), Error::Case::malformedXML);
}

TEST(FinalDraftSceneListParser, DocumentKindErrors) {
    struct Case {
        std::string xml;
        Error error;
        const char* text;
    };
    const Case cases[] = {
        {"<Screenplay DocumentType=\"Script\"/>", Error::invalidRoot(),
         "This file is not a Final Draft document."},
        {"<FinalDraft DocumentType=\"Template\"/>", Error::unsupportedDocumentType("Template"),
         "Final Draft document type Template is not a Script."},
        {"<FinalDraft/>", Error::unsupportedDocumentType(std::nullopt),
         "Final Draft document type (missing) is not a Script."},
        {"<FinalDraft DocumentType=\"script\"/>", Error::unsupportedDocumentType("script"),
         "Final Draft document type script is not a Script."},
        {"<fd:FinalDraft xmlns:fd=\"urn:x\" DocumentType=\"Script\"/>", Error::invalidRoot(),
         "This file is not a Final Draft document."},
    };
    for (const Case& c : cases) {
        const auto document = parseText(c.xml);
        ASSERT_FALSE(document.hasValue()) << c.xml;
        EXPECT_EQ(parserError(document.error()), c.error) << c.xml;
        EXPECT_EQ(c.error.errorDescription(), c.text);
    }
    EXPECT_EQ(parseText("").hasValue(), false);
    EXPECT_EQ(parserError(parseText("").error())->errorCase(), Error::Case::malformedXML);
}

TEST(FinalDraftSceneListParser, ComplexityLimits) {
    const std::string manyScenes = script(repeated(heading("INT. A"), 20'001));
    const std::string deep = "<FinalDraft DocumentType=\"Script\">" + repeated("<a>", 127) +
                             repeated("</a>", 127) + "</FinalDraft>";
    const std::string tooDeep = "<FinalDraft DocumentType=\"Script\">" + repeated("<a>", 128) +
                                repeated("</a>", 128) + "</FinalDraft>";
    // The root and Content count too: 2 + 249,998 elements is the limit.
    const std::string manyElements = script(repeated("<x/>", 249'998));
    const std::string tooManyElements = script(repeated("<x/>", 249'999));
    const std::string longParagraph = script("<Paragraph Type=\"Action\"><Text>" + std::string(8'000, 'a') +
                                             "</Text><Text>" + std::string(193, 'b') + "</Text></Paragraph>");
    const std::string longCharacter =
        script("", "<SmartType><Characters><Character>" + std::string(8'193, 'c') +
                       "</Character></Characters></SmartType>");
    std::string manyNames;
    for (int i = 0; i < 10'001; ++i) {
        manyNames += "<Character>N" + std::to_string(i) + "</Character>";
    }
    const std::string tooManyNames =
        script("", "<SmartType><Characters>" + manyNames + "</Characters></SmartType>");

    struct Case {
        const std::string* xml;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {&manyScenes, "too many scenes"},
        {&deep, std::nullopt},
        {&tooDeep, "XML nesting is too deep"},
        {&manyElements, std::nullopt},
        {&tooManyElements, "too many XML elements"},
        {&longParagraph, "paragraph text is too large"},
        {&longCharacter, "character text is too large"},
        {&tooManyNames, "too many unique characters"},
    };
    for (const Case& c : cases) {
        const auto document = parseText(*c.xml);
        if (!c.reason) {
            EXPECT_TRUE(document.hasValue()) << c.xml->size();
            continue;
        }
        ASSERT_FALSE(document.hasValue()) << *c.reason;
        EXPECT_EQ(parserError(document.error()), Error::complexityLimit(*c.reason));
    }
    EXPECT_EQ(Error::complexityLimit("too many scenes").errorDescription(),
              "The Final Draft file exceeds a safe XML complexity limit (too many scenes).");

    // 20,000 scenes and exactly 8,192 bytes of paragraph text are within the limits.
    EXPECT_TRUE(parseText(script(repeated(heading("INT. A"), 20'000))).hasValue());
    EXPECT_TRUE(parseText(script("<Paragraph Type=\"Action\"><Text>" + std::string(8'192, 'a') +
                                 "</Text></Paragraph>"))
                    .hasValue());
}

TEST(FinalDraftSceneListParser, ParagraphStructureRules) {
    const std::string xml = script(
        // A nested paragraph's run joins the open body paragraph, whose end closes it.
        "<Paragraph Type=\"Scene Heading\" Number=\"7\"><Text>INT. </Text>"
        "<Paragraph Type=\"Action\"><Text>HALL</Text></Paragraph><Text>IGNORED</Text></Paragraph>"
        // Text of nested elements belongs to the run; text outside runs does not count.
        "<Paragraph Type=\"Scene Heading\">outside<Text>EXT. <Style>YARD</Style></Text></Paragraph>"
        // Paragraphs outside Content are not body paragraphs.
        "<Other><Paragraph Type=\"Scene Heading\"><Text>NOPE</Text></Paragraph></Other>"
        // Cues that normalise to nothing are dropped.
        "<Paragraph Type=\"Character\"><Text>  (V.O.) </Text></Paragraph>"
        "<Paragraph Type=\"Character\"><Text>Ann (O.S.)</Text></Paragraph>"
        "<Paragraph Type=\"Character\"><Text>ANN</Text></Paragraph>"
        "<Paragraph Type=\"character\"><Text>LOWERCASE TYPE</Text></Paragraph>"
        "<Paragraph Type=\"Scene Heading\"><Text><![CDATA[INT. <CDATA>]]></Text></Paragraph>",
        "<Paragraph Type=\"Scene Heading\"><Text>AFTER CONTENT</Text></Paragraph>");
    const auto document = parseText(xml);
    ASSERT_TRUE(document.hasValue());
    ASSERT_EQ(document->scenes.size(), 3u);
    EXPECT_EQ(document->scenes[0].slug, "INT. HALL");
    EXPECT_EQ(document->scenes[0].number, "7");
    EXPECT_EQ(document->scenes[1].slug, "EXT. YARD");
    EXPECT_EQ(document->scenes[1].number, std::nullopt);
    EXPECT_EQ(document->scenes[1].characters, (std::vector<std::string>{"ANN"}));
    EXPECT_EQ(document->scenes[2].slug, "INT. <CDATA>");
    EXPECT_EQ(document->rawCharacters, (std::vector<std::string>{"ANN", "ANN"}));
}

TEST(FinalDraftSceneListParser, CancellationStopsWithinAStride) {
    int checks = 0;
    const auto cancelAfterFirstCheck = [&checks] { return ++checks >= 1; };
    const auto document = parseText(script(repeated(heading("INT. A"), 1'000)), cancelAfterFirstCheck);
    ASSERT_FALSE(document.hasValue());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(document.error()));
    EXPECT_EQ(checks, 1);

    // A document shorter than one stride is never asked.
    int shortChecks = 0;
    const auto counting = [&shortChecks] { return ++shortChecks > 0; };
    EXPECT_TRUE(parseText(script(heading("INT. A")), counting).hasValue());
    EXPECT_EQ(shortChecks, 0);

    const auto list = FinalDraftSceneListParser::parse(bytesOf(script(repeated(heading("INT. A"), 1'000))),
                                                       std::nullopt, [] { return true; });
    ASSERT_FALSE(list.hasValue());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(list.error()));
}

TEST(FinalDraftSceneListParser, ParsePassesAssemblyErrorsThrough) {
    const auto list = FinalDraftSceneListParser::parse(
        bytesOf(script("<Paragraph Type=\"Scene Heading\"><Text>" + std::string(5'000, 'a') +
                       "</Text><Text>" + std::string(3'193, 'b') + "</Text></Paragraph>")),
        std::nullopt);
    ASSERT_FALSE(list.hasValue());
    // 8,193 bytes is over the paragraph limit already in the reader.
    EXPECT_EQ(std::get<Error>(list.error()), Error::complexityLimit("paragraph text is too large"));

    const auto padded = FinalDraftSceneListParser::parse(
        bytesOf(script("<Paragraph Type=\"Scene Heading\"><Text>  INT. A  </Text></Paragraph>")), "x.fdx");
    ASSERT_TRUE(padded.hasValue());
    EXPECT_EQ(padded->scenes[0].slug, "INT. A");
}

TEST(FinalDraftSceneListParser, EachCueIsFoldedOnceHoweverManyNamesTheSceneHolds) {
    // One scene whose cues cycle through 300 names ten times: each cue is looked up in the scene's
    // cast by its folded key, never compared with every name already there.
    constexpr int names = 300;
    constexpr int cues = 3'000;
    std::string content = heading("INT. HALL", "1");
    for (int cue = 0; cue < cues; ++cue) {
        // Every other round spells the names in lower case, which folds to the same key.
        const std::string name = (cue / names) % 2 == 0 ? "NAME " : "name ";
        content += "<Paragraph Type=\"Character\"><Text>" + name + std::to_string(cue % names) +
                   "</Text></Paragraph>";
    }
    script_character_sets::WorkCounts counts;
    const auto bytes = bytesOf(script(content));
    const auto document = script_import_counting::parseFinalDraftDocument(bytes, {}, &counts);
    ASSERT_TRUE(document.hasValue());
    ASSERT_EQ(document->scenes.size(), 1U);
    EXPECT_EQ(document->scenes[0].characters.size(), static_cast<std::size_t>(names));
    EXPECT_EQ(document->scenes[0].characters.front(), "NAME 0");
    EXPECT_EQ(document->rawCharacters.size(), static_cast<std::size_t>(cues));
    EXPECT_EQ(counts.folds, cues);
    // At most one hit in the script-wide keys and one in the scene's keys per cue.
    EXPECT_LE(counts.keyComparisons, 2 * cues);

    // A new scene starts an empty cast.
    const auto twoScenes = parseText(script(
        heading("INT. A") + heading("INT. B") + "<Paragraph Type=\"Character\"><Text>ann</Text></Paragraph>" +
        heading("INT. C") + "<Paragraph Type=\"Character\"><Text>Ann</Text></Paragraph>"));
    ASSERT_TRUE(twoScenes.hasValue());
    EXPECT_TRUE(twoScenes->scenes[0].characters.empty());
    EXPECT_EQ(twoScenes->scenes[1].characters, (std::vector<std::string>{"ANN"}));
    EXPECT_EQ(twoScenes->scenes[2].characters, (std::vector<std::string>{"ANN"}));
}

TEST(ScreenplaySceneList, ImportLimitsAreTheParserLimits) {
    EXPECT_EQ(FinalDraftSceneListParser::maximumSceneCount, 20'000);
    EXPECT_EQ(FinalDraftSceneListParser::maximumUniqueCharacterCount, 10'000);
    EXPECT_EQ(FinalDraftSceneListParser::maximumInputBytes, 33'554'432);
    EXPECT_EQ(FinalDraftSceneListParser::maximumElementCount, 250'000);
    EXPECT_EQ(FinalDraftSceneListParser::maximumElementDepth, 128);
    EXPECT_EQ(FinalDraftSceneListParser::maximumParagraphTextBytes, 8'192);
    EXPECT_EQ(FinalDraftSceneListParser::cancellationCheckStride, 256);
    EXPECT_EQ(ScreenplaySceneList::maximumScenePickerRows, 100);
}
