#include "SceneList/SceneListJSON.h"

#include <QMSettings/SceneList/ScriptImportDiagnostics.h>
#include <QMSettings/SceneList/ScriptImportFormat.h>
#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unordered_set>

namespace {

QMJSON parsed(std::string_view text) {
    return qm_settings_json::parse(text).value();
}

// A lookup that marks its texts, to show the text comes from the lookup and not a built-in copy.
std::string markedEnglish(std::string_view key) {
    return "[" + qm_script_import::englishText(key) + "]";
}

} // namespace

TEST(ScriptImportFormat, DetectsTheReaderFromTheExtensionInAnyCase) {
    const std::map<std::string, ScriptImportFormat> cases{
        {"/tmp/a.csv", ScriptImportFormat::csv},
        {"/tmp/a.TSV", ScriptImportFormat::csv},
        {"/tmp/a.Tab", ScriptImportFormat::csv},
        {"/tmp/a.TXT", ScriptImportFormat::csv},
        {"/tmp/a.txt", ScriptImportFormat::csv},
        {"/tmp/a.PDF", ScriptImportFormat::pdf},
        {"/tmp/a.pdf", ScriptImportFormat::pdf},
        {"/tmp/a.FDX", ScriptImportFormat::finalDraft},
        {"/tmp/a.xml", ScriptImportFormat::finalDraft},
        {"/tmp/script", ScriptImportFormat::finalDraft},
        {"/tmp/dir.pdf/script", ScriptImportFormat::finalDraft},
        {"/tmp/a.csv.fdx", ScriptImportFormat::finalDraft},
        {"/tmp/a.pdfx", ScriptImportFormat::finalDraft},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(ScriptImportFormat::detected(path), format) << path;
    }
}

TEST(ScriptImportFormat, RawValuesBadgesAndHeuristics) {
    struct Row {
        ScriptImportFormat format;
        const char* raw;
        const char* badge;
        const char* english;
        bool heuristic;
    };
    const Row rows[] = {
        {ScriptImportFormat::finalDraft, "finalDraft", "slate.script.format.fdx", "FDX", false},
        {ScriptImportFormat::csv, "csv", "slate.script.format.csv", "CSV", true},
        {ScriptImportFormat::pdf, "pdf", "slate.script.format.pdf", "PDF", true},
    };
    ASSERT_EQ(ScriptImportFormat::allCases().size(), std::size(rows));
    std::unordered_set<ScriptImportFormat> seen;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(ScriptImportFormat::allCases()[i], row.format);
        EXPECT_EQ(row.format.rawValue(), row.raw);
        EXPECT_EQ(row.format.badgeLocalizationKey(), row.badge);
        EXPECT_EQ(qm_script_import::englishText(row.format.badgeLocalizationKey()), row.english);
        EXPECT_EQ(row.format.isHeuristic(), row.heuristic);
        EXPECT_EQ(toJSON(row.format), QMJSON(row.raw));
        EXPECT_EQ(fromJSON<ScriptImportFormat>(toJSON(row.format)).value(), row.format);
        seen.insert(row.format);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(fromJSON<ScriptImportFormat>(QMJSON("FinalDraft")).error(),
              ScriptImportFormat::DecodeError::unknownRawValue);
    EXPECT_EQ(fromJSON<ScriptImportFormat>(QMJSON(1)).error(), ScriptImportFormat::DecodeError::notAText);
    EXPECT_EQ(ScriptImportFormat::fromRawValue("fdx"), std::nullopt);
}

TEST(ScriptImportDiagnostics, SummaryLinesFollowThePresentFields) {
    struct Case {
        ScriptImportDiagnostics diagnostics;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{}, {}},
        {{"UTF-8", "TAB", std::nullopt, std::nullopt, std::nullopt}, {"[Read as UTF-8]", "[Delimiter TAB]"}},
        {{"CP949 (UHC)", ";", std::nullopt, std::nullopt, 4}, {"[Read as CP949 (UHC)]", "[Delimiter ;]"}},
        {{std::nullopt, std::nullopt, "S#N", std::nullopt, std::nullopt}, {"[Scene format S#N · 0 found]"}},
        {{std::nullopt, std::nullopt, "INT./EXT.", 42, 110}, {"[Scene format INT./EXT. · 42 found]"}},
        {{std::nullopt, std::nullopt, std::nullopt, 42, 110}, {}},
        {{"UTF-16LE", ",", "N.", 3, 1},
         {"[Read as UTF-16LE]", "[Delimiter ,]", "[Scene format N. · 3 found]"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.diagnostics.summaryLines(markedEnglish), c.lines);
    }
    // A translation may reorder its arguments.
    const auto korean = [](std::string_view key) -> std::string {
        return key == "slate.script.pdf.pattern_detected" ? "%2$d개 발견 · 형식 %1$@" : std::string(key);
    };
    EXPECT_EQ(
        (ScriptImportDiagnostics{std::nullopt, std::nullopt, "S#N", 7, std::nullopt}.summaryLines(korean)),
        std::vector<std::string>{"7개 발견 · 형식 S#N"});
}

TEST(ScriptImportDiagnostics, JSONWritesOnlyPresentFields) {
    EXPECT_EQ(toJSON(ScriptImportDiagnostics{}), QMJSON::object());
    EXPECT_EQ(fromJSON<ScriptImportDiagnostics>(QMJSON::object()).value(), ScriptImportDiagnostics{});

    const ScriptImportDiagnostics full{"EUC-KR", ",", "S#N", 12, 30};
    const QMJSON golden = parsed(R"({"textEncodingName": "EUC-KR", "delimiterToken": ",",
        "headingPatternName": "S#N", "headingMatchCount": 12, "pageCount": 30})");
    EXPECT_EQ(toJSON(full), golden);
    EXPECT_EQ(fromJSON<ScriptImportDiagnostics>(golden).value(), full);

    const ScriptImportDiagnostics partial{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0};
    EXPECT_EQ(toJSON(partial), parsed(R"({"pageCount": 0})"));
    EXPECT_EQ(fromJSON<ScriptImportDiagnostics>(toJSON(partial)).value(), partial);
    EXPECT_NE(partial, ScriptImportDiagnostics{});

    struct Bad {
        const char* json;
        const char* key;
    };
    const Bad bad[] = {
        {R"([])", ""},
        {R"({"textEncodingName": 1})", "textEncodingName"},
        {R"({"headingMatchCount": "3"})", "headingMatchCount"},
        {R"({"pageCount": 1.5})", "pageCount"},
    };
    for (const Bad& b : bad) {
        const auto decoded = fromJSON<ScriptImportDiagnostics>(parsed(b.json));
        ASSERT_FALSE(decoded.hasValue()) << b.json;
        EXPECT_EQ(decoded.error().key, b.key) << b.json;
    }
}

TEST(ScriptImportLocalization, FormatFillsPlaceholdersAndLeavesFaultyOnes) {
    using qm_script_import::format;
    EXPECT_EQ(format("Read as %@", {std::string("UTF-8")}), "Read as UTF-8");
    EXPECT_EQ(format("%@ · %d found · 100%%", {std::string("N."), std::int64_t{3}}), "N. · 3 found · 100%");
    EXPECT_EQ(format("%ld and %lld", {std::int64_t{-1}, std::int64_t{2}}), "-1 and 2");
    EXPECT_EQ(format("%2$@ %1$@", {std::string("a"), std::string("b")}), "b a");
    EXPECT_EQ(format("missing %@", {}), "missing %@");
    EXPECT_EQ(format("wrong kind %d", {std::string("x")}), "wrong kind %d");
    EXPECT_EQ(format("trailing %", {}), "trailing %");
    EXPECT_EQ(qm_script_import::englishText("not.a.script.key"), "not.a.script.key");
}
