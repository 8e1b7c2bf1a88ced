#include "ScriptPdfTestSupport.h"

#include <QMScriptImport/ScriptPdfParser.h>
#include <QMTestSupport/QMTestFixtures.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Parser = ScriptImportPDFParser;
using Pattern = Parser::HeadingPattern;
using Match = Parser::HeadingMatch;

ScriptSourceLine line(std::int64_t page, std::string text, bool followsBlankLine = false) {
    return ScriptSourceLine{page, std::move(text), followsBlankLine};
}

const ScriptImportError* scriptError(const Parser::ParseError& error) {
    return std::get_if<ScriptImportError>(&error);
}

ScriptScene numbered(std::string number) {
    ScriptScene scene;
    scene.number = std::move(number);
    return scene;
}

// Enough body text to pass the text layer test on every page.
const std::string body = "They talk for a long while about nothing in particular.";

} // namespace

TEST(ScriptPdfParserTests, MatchesTheThreeHeadingStyles) {
    struct Case {
        Pattern pattern;
        std::string line;
        std::optional<Match> match;
    };
    const std::vector<Case> cases = {
        {Pattern::prefixed, "S#12 거실 - 낮", Match{"12", "거실 - 낮"}},
        {Pattern::prefixed, "s # 12A. INT. HOUSE", Match{"12A", "INT. HOUSE"}},
        {Pattern::prefixed, "S#12.1 ROOF", Match{"12.1", "ROOF"}},
        {Pattern::prefixed, "씬 7) 부엌", Match{"7", "부엌"}},
        {Pattern::prefixed, "장면 3: 거리", Match{"3", "거리"}},
        {Pattern::prefixed, "Scene 4", Match{"4", ""}},
        {Pattern::prefixed, "#5 ROAD", Match{"5", "ROAD"}},
        {Pattern::prefixed, "INT. HOUSE", std::nullopt},
        {Pattern::numbered, "12A. INT. HOUSE - DAY", Match{"12A", "INT. HOUSE - DAY"}},
        {Pattern::numbered, "3-4. ROAD", Match{"3-4", "ROAD"}},
        {Pattern::numbered, "3\u20114) ROAD", Match{"3\u20114", "ROAD"}},
        {Pattern::numbered, "3\u20134. 거리", Match{"3\u20134", "거리"}},
        {Pattern::numbered, "1. 2", std::nullopt},
        {Pattern::numbered, "12. -- 34", std::nullopt},
        {Pattern::numbered, "12.INT", std::nullopt},
        {Pattern::numbered, "12a. int. house", Match{"12a", "int. house"}},
        {Pattern::interiorExterior, "INT. HOUSE - DAY", Match{std::nullopt, "INT. HOUSE - DAY"}},
        {Pattern::interiorExterior, "12A INT. HOUSE", Match{"12A", "INT. HOUSE"}},
        {Pattern::interiorExterior, "12.1 ext road", Match{"12.1", "ext road"}},
        {Pattern::interiorExterior, "int/ext. car - moving", Match{std::nullopt, "int/ext. car - moving"}},
        {Pattern::interiorExterior, "I/E CAR", Match{std::nullopt, "I/E CAR"}},
        {Pattern::interiorExterior, "INTERIOR DESIGN", std::nullopt},
        {Pattern::interiorExterior, "EXT", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Parser::match(c.pattern, c.line), c.match);
    }
    EXPECT_EQ(Parser::displayName(Pattern::prefixed), "S#N");
    EXPECT_EQ(Parser::displayName(Pattern::numbered), "N.");
    EXPECT_EQ(Parser::displayName(Pattern::interiorExterior), "INT./EXT.");
}

TEST(ScriptPdfParserTests, TellsHeadingCandidatesAndEdgeKeys) {
    EXPECT_TRUE(Parser::isHeadingCandidate(std::string(119, '1') + "A"));
    EXPECT_FALSE(Parser::isHeadingCandidate(std::string(120, '1') + "A"));
    EXPECT_FALSE(Parser::isHeadingCandidate("12"));
    EXPECT_FALSE(Parser::isHeadingCandidate(" 1 2 "));
    EXPECT_FALSE(Parser::isHeadingCandidate(""));
    EXPECT_TRUE(Parser::isHeadingCandidate("씬"));

    EXPECT_EQ(Parser::normalizedEdgeKey("Page 12 of 120"), "page#of#");
    EXPECT_EQ(Parser::normalizedEdgeKey("S#12"), Parser::normalizedEdgeKey("S#13"));
    EXPECT_EQ(Parser::normalizedEdgeKey("Rev. 2024-05-01  Blue"), "rev.#-#-#blue");
    EXPECT_NE(Parser::normalizedEdgeKey("S#12 HOUSE"), Parser::normalizedEdgeKey("S#13 ROAD"));
}

TEST(ScriptPdfParserTests, StripsRunningHeadersAndFootersFromThreePagesOn) {
    const auto pageLines = [](std::int64_t page) {
        return std::vector<ScriptSourceLine>{
            line(page, "MY SCRIPT"), line(page, "middle " + std::to_string(page)), line(page, "MY SCRIPT"),
            line(page, "body"), line(page, std::to_string(page) + ".")};
    };
    std::vector<ScriptSourceLine> twoPages = pageLines(1);
    const auto second = pageLines(2);
    twoPages.insert(twoPages.end(), second.begin(), second.end());
    EXPECT_EQ(Parser::stripRunningEdges(twoPages, 2), twoPages);

    std::vector<ScriptSourceLine> threePages = twoPages;
    const auto third = pageLines(3);
    threePages.insert(threePages.end(), third.begin(), third.end());
    const auto stripped = Parser::stripRunningEdges(threePages, 3);
    // The first line and the last two lines of every page repeat at an edge on three pages and go;
    // the title in the middle of a page stays although its text repeats.
    std::vector<std::string> texts;
    for (const auto& kept : stripped) {
        texts.push_back(kept.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"middle 1", "MY SCRIPT", "middle 2", "MY SCRIPT", "middle 3",
                                               "MY SCRIPT"}));
}

TEST(ScriptPdfParserTests, FoldsContinuedHeadings) {
    const ScriptScene twelve = numbered("12");
    const ScriptScene unnumbered;
    struct Case {
        const ScriptScene* previous;
        std::optional<std::string> number;
        std::string slug;
        bool continues;
    };
    const std::vector<Case> cases = {
        {nullptr, "12", "", false},
        {&twelve, std::nullopt, "", false},
        {&unnumbered, "12", "", false},
        {&twelve, "13", "", false},
        {&twelve, "12", "  ", true},
        {&twelve, "12", "HOUSE (CONT'D)", true},
        {&twelve, "12", "house cont\u2019d", true},
        {&twelve, "12", "거실 (계속)", true},
        {&twelve, "12", "Continued", true},
        {&twelve, "12", "NIGHT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slug);
        EXPECT_EQ(Parser::isContinuation(c.previous, c.number, c.slug), c.continues);
    }
    const ScriptScene accented = numbered("12\u00C9");
    EXPECT_TRUE(Parser::isContinuation(&accented, "12e", ""));
}

TEST(ScriptPdfParserTests, ReadsAKoreanScriptWithoutItsRunningEdges) {
    std::vector<ScriptSourceLine> lines;
    for (std::int64_t page = 1; page <= 3; ++page) {
        lines.push_back(line(page, "나의 대본 초고", true));
        lines.push_back(line(page, "S#" + std::to_string(page) + " 거실 - 낮", true));
        lines.push_back(line(page, body));
        lines.push_back(line(page, "- " + std::to_string(page) + " -", true));
    }
    lines.push_back(line(3, "S#3 (계속)", true));
    lines.push_back(line(3, body));
    lines.push_back(line(3, "- 3 -", true));
    const auto parsed = Parser::parse(ArrayScriptTextSource(3, lines));
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 3U);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(parsed->scenes[index].number, std::to_string(index + 1));
        EXPECT_EQ(parsed->scenes[index].slug, "거실 - 낮");
        EXPECT_EQ(parsed->scenes[index].page, std::to_string(index + 1));
        EXPECT_TRUE(parsed->scenes[index].characters.empty());
    }
    EXPECT_EQ(parsed->diagnostics.headingPatternName, "S#N");
    EXPECT_EQ(parsed->diagnostics.headingMatchCount, 3);
    EXPECT_EQ(parsed->diagnostics.pageCount, 3);
    EXPECT_FALSE(parsed->diagnostics.textEncodingName.has_value());
    EXPECT_TRUE(parsed->rawCharacters.empty());
}

TEST(ScriptPdfParserTests, ChoosesThePatternThatFitsBest) {
    struct Case {
        const char* label;
        std::vector<ScriptSourceLine> lines;
        std::string pattern;
        std::vector<std::optional<std::string>> numbers;
    };
    const std::vector<Case> cases = {
        {"unnumbered English headings",
         {line(1, "INT. HOUSE - DAY", true), line(1, body), line(1, "EXT. ROAD - NIGHT", true),
          line(1, body)},
         "INT./EXT.",
         {std::nullopt, std::nullopt}},
        {"numbered dialogue without letters does not count",
         {line(1, "1. HOUSE", true), line(1, "2. 3"), line(1, "S#1 HOUSE"), line(1, body), line(1, "4. 5"),
          line(1, "S#2 ROAD")},
         "S#N",
         {"1", "2"}},
        {"tie broken by headings after blank lines",
         {line(1, "1. HOUSE"), line(1, "2. ROAD"), line(1, "S#1 HOUSE", true), line(1, "S#2 ROAD", true),
          line(1, body)},
         "S#N",
         {"1", "2"}},
        {"tie broken the other way",
         {line(1, "1. HOUSE", true), line(1, "2. ROAD", true), line(1, "S#1 HOUSE"), line(1, "S#2 ROAD"),
          line(1, body)},
         "N.",
         {"1", "2"}},
        {"full tie keeps the earlier pattern",
         {line(1, "1. HOUSE", true), line(1, "S#1 HOUSE", true), line(1, body)},
         "S#N",
         {"1"}},
        {"continuations fold and are not counted",
         {line(1, "S#12 HOUSE", true), line(1, body), line(1, "S#12 CONT'D", true),
          line(1, "S#12 NIGHT", true)},
         "S#N",
         {"12", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = Parser::parse(ArrayScriptTextSource(1, c.lines));
        ASSERT_TRUE(parsed.hasValue());
        EXPECT_EQ(parsed->diagnostics.headingPatternName, c.pattern);
        std::vector<std::optional<std::string>> numbers;
        for (const auto& scene : parsed->scenes) {
            numbers.push_back(scene.number);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(parsed->diagnostics.headingMatchCount, static_cast<std::int64_t>(c.numbers.size()));
    }
}

TEST(ScriptPdfParserTests, RefusesDocumentsWithoutTextOrHeadings) {
    struct Case {
        const char* label;
        std::int64_t pageCount;
        std::vector<ScriptSourceLine> lines;
        ScriptImportError error;
    };
    const std::vector<Case> cases = {
        {"scan with stray characters",
         3,
         {line(1, "INT. A"), line(2, "x y z"), line(3, "12")},
         ScriptImportError::noTextLayer()},
        {"no lines at all", 0, {}, ScriptImportError::noTextLayer()},
        {"text without headings", 1, {line(1, body)}, ScriptImportError::noSceneHeadings()},
        {"heading line too long",
         1,
         {line(1, "INT. " + std::string(116, 'A')), line(1, body)},
         ScriptImportError::noSceneHeadings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = Parser::parse(ArrayScriptTextSource(c.pageCount, c.lines));
        ASSERT_FALSE(parsed.hasValue());
        ASSERT_NE(scriptError(parsed.error()), nullptr);
        EXPECT_EQ(*scriptError(parsed.error()), c.error);
    }
    const auto accepted =
        Parser::parse(ArrayScriptTextSource(1, {line(1, "INT. " + std::string(115, 'A')), line(1, body)}));
    EXPECT_TRUE(accepted.hasValue());
}

TEST(ScriptPdfParserTests, BoundsTheScenesAt20000) {
    std::vector<ScriptSourceLine> lines;
    for (int scene = 1; scene <= 20'000; ++scene) {
        lines.push_back(line(1, "S#" + std::to_string(scene) + " ROOM", true));
    }
    EXPECT_TRUE(Parser::parse(ArrayScriptTextSource(1, lines)).hasValue());
    lines.push_back(line(1, "S#20001 ROOM", true));
    const auto refused = Parser::parse(ArrayScriptTextSource(1, lines));
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(scriptError(refused.error()), nullptr);
    EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::complexityLimit("too many scenes"));
}

TEST(ScriptPdfParserTests, StopsWhenCancelledBetweenCandidates) {
    const std::vector<ScriptSourceLine> lines = {line(1, "S#1 ROOM"), line(1, body)};
    const auto parsed = Parser::parse(ArrayScriptTextSource(1, lines), [] { return true; });
    ASSERT_FALSE(parsed.hasValue());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(parsed.error()));
}

TEST(ScriptPdfParserTests, ReadsATextPDF) {
    const auto pdf = script_pdf_test::makePDF({
        {"THE LONG ROAD", "S#1 HOUSE - DAY", body, "Page 1"},
        {"THE LONG ROAD", body, "S#2 ROAD - NIGHT", body, "Page 2"},
        {"THE LONG ROAD", "S#2 CONT'D", body, "S#3 CAR", "Page 3"},
    });
    const auto parsed = Parser::parse(pdf);
    ASSERT_TRUE(parsed.hasValue()) << parsed.error().index();
    ASSERT_EQ(parsed->scenes.size(), 3U);
    EXPECT_EQ(parsed->scenes[0].slug, "HOUSE - DAY");
    EXPECT_EQ(parsed->scenes[1].number, "2");
    EXPECT_EQ(parsed->scenes[1].page, "2");
    EXPECT_EQ(parsed->scenes[2].number, "3");
    EXPECT_EQ(parsed->scenes[2].page, "3");
    EXPECT_EQ(parsed->diagnostics.headingPatternName, "S#N");
    EXPECT_EQ(parsed->diagnostics.pageCount, 3);
}

TEST(ScriptPdfParserTests, RefusesHostilePDFs) {
    const auto good = script_pdf_test::makePDF({{"S#1 HOUSE - DAY", body}});
    const std::vector<std::uint8_t> notPDF = {'h', 'e', 'l', 'l', 'o'};
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 20);
    for (const auto* data : {&notPDF, &truncated}) {
        const auto parsed = Parser::parse(*data);
        ASSERT_FALSE(parsed.hasValue());
        ASSERT_NE(scriptError(parsed.error()), nullptr);
        EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::unreadablePDF());
    }

    const auto scan = script_pdf_test::makePDF({{"x"}, {"y"}, {"INT. Z"}});
    const auto scanned = Parser::parse(scan);
    ASSERT_FALSE(scanned.hasValue());
    ASSERT_NE(scriptError(scanned.error()), nullptr);
    EXPECT_EQ(*scriptError(scanned.error()), ScriptImportError::noTextLayer());

    const std::vector<std::uint8_t> huge(FinalDraftSceneListParser::maximumInputBytes + 1, ' ');
    const auto tooLarge = Parser::parse(huge);
    ASSERT_FALSE(tooLarge.hasValue());
    const auto* sizeError = std::get_if<FinalDraftSceneListParserError>(&tooLarge.error());
    ASSERT_NE(sizeError, nullptr);
    EXPECT_EQ(*sizeError, FinalDraftSceneListParserError::inputTooLarge(33'554'432));
}

TEST(ScriptPdfParserTests, BoundsThePagesAt2000) {
    // The heading stands inside each page, away from the running edges.
    std::vector<std::vector<std::string>> pages(
        2'000, std::vector<std::string>{"TITLE", "S#1 ROOM", body, "A", "B"});
    EXPECT_TRUE(Parser::parse(script_pdf_test::makePDF(pages)).hasValue());
    pages.push_back({"S#2 ROOM"});
    const auto refused = Parser::parse(script_pdf_test::makePDF(pages));
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(scriptError(refused.error()), nullptr);
    EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::complexityLimit("too many PDF pages"));
}

namespace {

// Two RC4-encrypted one-page scripts: one opens with the empty user password, one needs "secret".
std::vector<std::uint8_t> fixture(const char* name) {
    const auto path = qm_test::testSourceDirectory(__FILE__) / "Fixtures" / "ScriptCsv" / name;
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ScriptPdfParserTests, ReadsEncryptedPDFsOnlyWhenTheEmptyPasswordOpensThem) {
    const auto open = fixture("encrypted-open.pdf");
    ASSERT_FALSE(open.empty());
    const auto parsed = Parser::parse(open);
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 2U);
    EXPECT_EQ(parsed->scenes[0].slug, "HOUSE - DAY");
    EXPECT_EQ(parsed->scenes[1].number, "2");

    const auto locked = fixture("encrypted-locked.pdf");
    ASSERT_FALSE(locked.empty());
    const auto refused = Parser::parse(locked);
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(scriptError(refused.error()), nullptr);
    EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::encryptedPDF());
}

TEST(ScriptPdfParserTests, RefusesAPageOrADocumentPastItsTextBudget) {
    // Unbounded, the PDF library spends tens of seconds extracting this one page.
    const auto overdrawn = script_pdf_test::makeOverdrawnPDF(script_pdf_test::overdrawnLine, 10'000);
    struct Case {
        const char* label;
        std::chrono::milliseconds pageBudget;
        std::chrono::milliseconds documentBudget;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"page budget", 200ms, 60s, "PDF page takes too long to read"},
        {"document budget", 60s, 200ms, "PDF takes too long to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptPdfTextExtraction extraction;
        extraction.pageBudget = c.pageBudget;
        extraction.documentBudget = c.documentBudget;
        const auto parsed = Parser::parse(overdrawn, {}, extraction);
        ASSERT_FALSE(parsed.hasValue());
        ASSERT_NE(scriptError(parsed.error()), nullptr);
        EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::complexityLimit(c.detail));
    }
}

TEST(ScriptPdfParserTests, CancellationEndsAPageTheLibraryIsStillExtracting) {
    // The library needs far longer than the page budget for this page, so an import that did not
    // notice the cancellation while the page is extracted would end refused, not cancelled.
    const auto overdrawn = script_pdf_test::makeOverdrawnPDF(script_pdf_test::overdrawnLine, 10'000);
    // Cancelled before the helper starts, while it opens the document, and at later checks, which
    // come every poll interval while the page is extracted.
    for (const int checksBeforeCancel : {0, 1, 2, 4, 8, 16}) {
        SCOPED_TRACE(checksBeforeCancel);
        int checks = 0;
        const auto parsed = Parser::parse(overdrawn, [&] { return checks++ >= checksBeforeCancel; });
        ASSERT_FALSE(parsed.hasValue());
        EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(parsed.error()));
        EXPECT_EQ(checks, checksBeforeCancel + 1);
    }
}

TEST(ScriptPdfParserTests, RefusesADocumentThatNeedsMoreMemoryThanTheHelperMayUse) {
    ScriptPdfTextExtraction extraction;
    extraction.helperAddressSpaceBytes = 1;
    const auto parsed = Parser::parse(script_pdf_test::makePDF({{"S#1 HOUSE - DAY", body}}), {}, extraction);
    ASSERT_FALSE(parsed.hasValue());
    ASSERT_NE(scriptError(parsed.error()), nullptr);
    EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::complexityLimit("PDF needs too much memory"));
}

namespace {

std::vector<std::string> logLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(ScriptPdfParserTests, LogsTheLibrarysMessagesUnderTheImportTag) {
    // The first cross-reference entry in use points to the wrong place: the library complains,
    // rebuilds the table and reads the page.
    auto damaged = script_pdf_test::makePDF({{"S#1 HOUSE - DAY", body}});
    const std::string table = "\nxref\n";
    const std::string inUse = " 00000 n";
    const auto tableStart = std::search(damaged.begin(), damaged.end(), table.begin(), table.end());
    const auto entry = std::search(tableStart, damaged.end(), inUse.begin(), inUse.end());
    ASSERT_NE(entry, damaged.end());
    const std::string wrongOffset = "0000000099";
    std::copy(wrongOffset.begin(), wrongOffset.end(),
              entry - static_cast<std::ptrdiff_t>(wrongOffset.size()));

    testing::internal::CaptureStderr();
    const auto parsed = Parser::parse(damaged);
    const std::vector<std::string> lines = logLines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 1U);
    EXPECT_EQ(parsed->scenes[0].slug, "HOUSE - DAY");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("[QMScriptImport] PDF library: ")) << lines[0];
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("[QMScriptImport] ")) << line;
    }
}

TEST(ScriptPdfParserTests, FindsTheTextHelperBesideTheProgramOrInTheBuildTree) {
    const auto candidates = ScriptPdfTextExtraction::helperProgramCandidates();
    ASSERT_EQ(candidates.size(), 2U);
    EXPECT_EQ(candidates[0],
              std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mirelvast-pdf-text");
    EXPECT_EQ(candidates[1].filename(), "mirelvast-pdf-text");
    EXPECT_TRUE(std::filesystem::is_regular_file(candidates[1]));
}

TEST(ScriptPdfParserTests, ReportsAMissingTextHelperAsUnreadable) {
    ScriptPdfTextExtraction extraction;
    extraction.helperProgram =
        std::filesystem::temp_directory_path() / ("no-pdf-text-helper-" + std::to_string(::getpid()));
    testing::internal::CaptureStderr();
    const auto parsed = Parser::parse(script_pdf_test::makePDF({{"S#1 HOUSE - DAY", body}}), {}, extraction);
    const std::vector<std::string> lines = logLines(testing::internal::GetCapturedStderr());
    ASSERT_FALSE(parsed.hasValue());
    ASSERT_NE(scriptError(parsed.error()), nullptr);
    EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::unreadablePDF());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].starts_with("[QMScriptImport] PDF text helper did not start: ")) << lines[0];
}
