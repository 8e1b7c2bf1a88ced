#include "Csv/ScriptCsvHeaderDetection.h"

#include <QMScriptImport/ScriptCsvParser.h>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace {

using Parser = ScriptImportCSVParser;
using Field = Parser::Field;
using Role = Parser::Role;

std::vector<std::uint8_t> bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> utf16(std::u16string_view text, bool bigEndian, bool mark) {
    std::vector<std::uint8_t> out;
    if (mark) {
        out = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
    }
    for (const char16_t unit : text) {
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        const auto low = static_cast<std::uint8_t>(unit & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
    return out;
}

std::vector<std::vector<Field>> rows(std::string_view text, char delimiter) {
    std::vector<std::vector<Field>> collected;
    const auto failure = Parser::forEachRow(text, delimiter, [&](const std::vector<Field>& row) {
        collected.push_back(row);
        return std::optional<Parser::ParseError>();
    });
    EXPECT_FALSE(failure.has_value());
    return collected;
}

const ScriptImportError* scriptError(const Parser::ParseError& error) {
    return std::get_if<ScriptImportError>(&error);
}

Field plain(std::string text) {
    return Field{std::move(text), false};
}
Field quoted(std::string text) {
    return Field{std::move(text), true};
}

} // namespace

TEST(ScriptCsvParserTests, DecodesEachEncodingAndNamesIt) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> data;
        std::string text;
        std::string encoding;
    };
    const std::vector<Case> cases = {
        {"UTF-8 with mark",
         bytes("\xEF\xBB\xBF"
               "1,씬"),
         "1,씬", "UTF-8"},
        {"UTF-8 without mark", bytes("1,씬"), "1,씬", "UTF-8"},
        {"UTF-16LE with mark", utf16(u"1,씬\n", false, true), "1,씬\n", "UTF-16LE"},
        {"UTF-16BE with mark", utf16(u"1,씬\n", true, true), "1,씬\n", "UTF-16BE"},
        {"UTF-16LE without mark", utf16(u"1,INT. HOUSE\n2,씬\n", false, false), "1,INT. HOUSE\n2,씬\n",
         "UTF-16LE"},
        {"UTF-16BE without mark", utf16(u"1,INT. HOUSE\n2,씬\n", true, false), "1,INT. HOUSE\n2,씬\n",
         "UTF-16BE"},
        {"UTF-16 surrogate pair", utf16(u"1,\U0001F3AC\n", false, true), "1,\U0001F3AC\n", "UTF-16LE"},
        // Korean ANSI from Windows: 씬 is BE C0, and 81 41 exists only in the extended code page.
        {"code page 949", bytes("1,\xBE\xC0,\x81\x41"), "1,씬,갂", "CP949 (UHC)"},
        {"EUC-KR", bytes("1,\x80"), "1,\xC2\x80", "EUC-KR"},
        // A few stray zero bytes do not make a file UTF-16.
        {"UTF-8 with a stray zero", bytes(std::string_view("1,A\0BCDEFGHIJKLMNOPQRSTUVWXYZ,3\n", 32)),
         std::string("1,A\0BCDEFGHIJKLMNOPQRSTUVWXYZ,3\n", 32), "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto decoded = Parser::decodeText(c.data);
        ASSERT_TRUE(decoded.hasValue());
        EXPECT_EQ(decoded->text, c.text);
        EXPECT_EQ(decoded->encodingName, c.encoding);
    }
}

TEST(ScriptCsvParserTests, RefusesBytesNoDecoderAccepts) {
    const std::vector<std::vector<std::uint8_t>> undecodable = {
        bytes("\xFF\xFF"),
        bytes("1,\xC9\x41"),
        // A UTF-16 mark with an odd byte count after it, and then nothing else accepts it.
        {0xFF, 0xFE, 0xFF},
        // An unpaired surrogate after a UTF-16 mark.
        {0xFE, 0xFF, 0xD8, 0x00, 0xFF, 0xFF},
    };
    for (const auto& data : undecodable) {
        const auto decoded = Parser::decodeText(data);
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error(), ScriptImportError::unreadableTextEncoding());
    }
    const auto parsed = Parser::parse(bytes("\xFF\xFF"));
    ASSERT_FALSE(parsed.hasValue());
    ASSERT_NE(scriptError(parsed.error()), nullptr);
    EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::unreadableTextEncoding());
}

TEST(ScriptCsvParserTests, DetectsTheDelimiterFromTheFirstFiveRecords) {
    struct Case {
        const char* label;
        std::string text;
        char delimiter;
    };
    const std::vector<Case> cases = {
        {"commas", "1,INT. HOUSE,3\n2,EXT. ROAD,4\n", ','},
        {"tabs outnumber commas in headings", "1\tINT. HOUSE, DAY\t3\n2\tEXT. ROAD, NIGHT\t4\n", '\t'},
        {"equal counts choose comma", "1\t2,3\n", ','},
        {"tab beats semicolon on a tie", "1\t2;3\n", '\t'},
        {"semicolons", "1;INT;3\n2;EXT;4\n", ';'},
        {"no candidate gives comma", "just one column\nand another\n", ','},
        {"empty text", "", ','},
        {"quoted delimiters are not counted", "\"a,b,c,d\";x\n\"e,f,g\";y\n", ';'},
        // Blank-looking lines of tabs count tabs but are not records; the commas of the sixth
        // record (the first five are full) are never seen.
        {"only five records", "a;b\nc;d\ne;f\ng;h\ni;j\n,,,,,,,,,,,,,,\n", ';'},
        {"tab lines count tabs but are no records", "\t\t\t\t\n\t\t\t\t\na,b\n", '\t'},
        {"a comma with a combining mark is no delimiter", "a,\u0301b,\u0301c;d\n", ';'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Parser::detectDelimiter(c.text), c.delimiter);
    }
}

TEST(ScriptCsvParserTests, TokenizesQuotesLineBreaksAndBlankLines) {
    struct Case {
        const char* label;
        std::string text;
        char delimiter;
        std::vector<std::vector<Field>> rows;
    };
    const std::vector<Case> cases = {
        {"simple", "a,b\nc,d", ',', {{plain("a"), plain("b")}, {plain("c"), plain("d")}}},
        {"trailing line break adds no row", "a,b\n", ',', {{plain("a"), plain("b")}}},
        {"CR LF is one line break", "a,b\r\nc\r\n", ',', {{plain("a"), plain("b")}, {plain("c")}}},
        {"blank line is one empty field", "a\n\nb\n", ',', {{plain("a")}, {plain("")}, {plain("b")}}},
        {"quoted delimiter and line break",
         "1,\"INT. HOUSE,\nKITCHEN\",3\n",
         ',',
         {{plain("1"), quoted("INT. HOUSE,\nKITCHEN"), plain("3")}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", ',', {{quoted("say \"hi\""), plain("x")}}},
        {"quote inside an unquoted field", "a\"b,c\n", ',', {{plain("a\"b"), plain("c")}}},
        {"text after a closing quote", "\"a\"b,c\n", ',', {{quoted("ab"), plain("c")}}},
        {"second quoted section is literal", "\"a\"\"\",\"\"x\"\n", ',', {{quoted("a\""), quoted("x\"")}}},
        {"ends inside quotes", "1,\"open", ',', {{plain("1"), quoted("open")}}},
        {"empty trailing field", "a,\n", ',', {{plain("a"), plain("")}}},
        {"tab delimiter keeps commas", "1\tA, B\n", '\t', {{plain("1"), plain("A, B")}}},
        {"delimiter with combining mark is text", "a,\u0301b\n", ',', {{plain("a,\u0301b")}}},
        {"Unicode line separator", "a\u2028b", ',', {{plain("a")}, {plain("b")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rows(c.text, c.delimiter), c.rows);
    }
}

TEST(ScriptCsvParserTests, BoundsEachFieldAt8192Bytes) {
    const std::string atLimit(8192, 'x');
    EXPECT_EQ(rows(atLimit + ",y\n", ','), (std::vector<std::vector<Field>>{{plain(atLimit), plain("y")}}));
    // An escaped quote counts one byte.
    const std::string quotedAtLimit = "\"" + std::string(8191, 'x') + "\"\"\"\n";
    EXPECT_EQ(rows(quotedAtLimit, ','),
              (std::vector<std::vector<Field>>{{quoted(std::string(8191, 'x') + "\"")}}));

    for (const std::string& text :
         {atLimit + "x", "\"" + atLimit + "\"\"\"", std::string(8190, 'x') + "\u00E9\u00E9"}) {
        const auto failure =
            Parser::forEachRow(text, ',', [](const auto&) { return std::optional<Parser::ParseError>(); });
        ASSERT_TRUE(failure.has_value());
        ASSERT_NE(scriptError(*failure), nullptr);
        EXPECT_EQ(*scriptError(*failure), ScriptImportError::complexityLimit("CSV field is too large"));
    }
}

TEST(ScriptCsvParserTests, BoundsTheRowsAtOneMillionIncludingBlankLines) {
    // One data row, then blank lines up to the limit: exactly 1000000 rows read.
    std::string text = "1,INT. HOUSE\n" + std::string(999'999, '\n');
    const auto parsed = Parser::parse(bytes(text));
    ASSERT_TRUE(parsed.hasValue());
    EXPECT_EQ(parsed->scenes.size(), 1U);

    text += "\n";
    const auto refused = Parser::parse(bytes(text));
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(scriptError(refused.error()), nullptr);
    EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::complexityLimit("too many CSV rows"));
}

TEST(ScriptCsvParserTests, BoundsTheFieldsOfARow) {
    const std::size_t limit = static_cast<std::size_t>(Parser::maximumFieldCount);
    const std::string atLimit(limit - 1, ',');
    const auto rowsAtLimit = rows(atLimit + "\nnext\n", ',');
    ASSERT_EQ(rowsAtLimit.size(), 2U);
    EXPECT_EQ(rowsAtLimit[0].size(), limit);
    EXPECT_EQ(rowsAtLimit[1], (std::vector<Field>{plain("next")}));

    // One field more, ended by a delimiter, a line break or the end of the text.
    for (const std::string& text : {atLimit + ",,", atLimit + ",\n", atLimit + ",x"}) {
        int handed = 0;
        const auto failure = Parser::forEachRow(text, ',', [&](const auto&) {
            ++handed;
            return std::optional<Parser::ParseError>();
        });
        ASSERT_TRUE(failure.has_value());
        ASSERT_NE(scriptError(*failure), nullptr);
        EXPECT_EQ(*scriptError(*failure), ScriptImportError::complexityLimit("too many CSV columns"));
        EXPECT_EQ(handed, 0);
    }

    // The whole import refuses a line of delimiters, whichever the delimiter is.
    for (const char delimiter : {',', '\t', ';'}) {
        const auto refused = Parser::parse(bytes("1;S\t2,x\n" + std::string(limit + 1, delimiter) + "\n"));
        ASSERT_FALSE(refused.hasValue());
        ASSERT_NE(scriptError(refused.error()), nullptr);
        EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::complexityLimit("too many CSV columns"));
    }
}

TEST(ScriptCsvParserTests, TheTokenizerAsksForCancellationByCharacters) {
    // A single row of 5000 characters: the walk asks before the row is ever handed over.
    const std::string row(5'000, ',');
    int checks = 0;
    const auto neverCancelled = [&checks] {
        ++checks;
        return false;
    };
    EXPECT_FALSE(
        Parser::forEachRow(
            row, ',', [](const auto&) { return std::optional<Parser::ParseError>(); }, neverCancelled)
            .has_value());
    EXPECT_EQ(checks, 2); // after 2048 and 4096 characters

    int handed = 0;
    const auto cancelled = Parser::forEachRow(
        row, ',',
        [&](const auto&) {
            ++handed;
            return std::optional<Parser::ParseError>();
        },
        [] { return true; });
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(*cancelled));
    EXPECT_EQ(handed, 0);
}

TEST(ScriptCsvParserTests, HeaderDetectionAsksForCancellationByCellText) {
    // Long cells padded around header words: 64 KiB of them are normalised between two checks.
    const auto paddedRow = [](int cells) {
        std::vector<Field> row;
        for (int cell = 0; cell < cells; ++cell) {
            row.push_back(plain(std::string(8'000, ' ') + (cell == 0 ? "scene" : "slug")));
        }
        return row;
    };
    const std::vector<Field> shortRow = paddedRow(8); // 64,040 bytes: no check
    const std::vector<Field> longRow = paddedRow(9);  // 72,045 bytes: one check
    int checks = 0;
    const auto counting = [&checks] {
        ++checks;
        return false;
    };
    const auto mapping = script_csv_detail::headerMapping(longRow, counting);
    ASSERT_TRUE(mapping.hasValue());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(*mapping, Parser::ColumnMapping::fromHeader(longRow));
    ASSERT_TRUE(mapping->has_value());
    EXPECT_EQ((*mapping)->number, 0);
    EXPECT_EQ((*mapping)->slug, 1);

    const auto always = [] { return true; };
    EXPECT_TRUE(script_csv_detail::headerMapping(shortRow, always).hasValue());
    EXPECT_FALSE(script_csv_detail::headerMapping(longRow, always).hasValue());
}

TEST(ScriptCsvParserTests, PassesTheHandlersErrorOnAndStops) {
    int calls = 0;
    const auto failure = Parser::forEachRow("a\nb\nc\n", ',', [&](const auto&) {
        ++calls;
        return calls == 2 ? std::optional<Parser::ParseError>(ScriptImportCancelled{}) : std::nullopt;
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(*failure));
    EXPECT_EQ(calls, 2);
}

TEST(ScriptCsvParserTests, NamesTheRoleOfHeaderCells) {
    struct Case {
        std::string cell;
        std::optional<Role> role;
    };
    const std::vector<Case> cases = {
        {"Scene No.", Role::number},
        {"SCENE NUMBER", Role::number},
        {"#Scene#", Role::number},
        {"장면 번호", Role::number},
        {"Scene #", Role::number},
        {"S#", Role::number},
        {"#", Role::number},
        {"씬No", Role::number},
        {"Slugline", Role::slug},
        {"Scene Heading", Role::slug},
        {"장소", Role::slug},
        {"Pg.", Role::page},
        {"페이지", Role::page},
        {"Cast", Role::characters},
        {"등장 인물", Role::characters},
        {"Location", std::nullopt},
        {"", std::nullopt},
        {"..##", std::nullopt},
        // Decomposed Korean composes before the lookup.
        {"\u110A\u1175\u11AB", Role::number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Parser::role(c.cell), c.role);
    }
}

TEST(ScriptCsvParserTests, ReadsAHeaderOnlyWithTwoRecognisedCells) {
    const std::vector<Field> header = {plain("Scene #"), plain("Slugline"), plain("Cast")};
    const auto mapping = Parser::ColumnMapping::fromHeader(header);
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(*mapping, (Parser::ColumnMapping{0, 1, std::nullopt, 2}));

    // The first column naming a role keeps it; duplicates still count as recognised.
    const std::vector<Field> duplicate = {plain("Notes"), plain("Scene"), plain("No")};
    EXPECT_EQ(Parser::ColumnMapping::fromHeader(duplicate),
              (Parser::ColumnMapping{1, std::nullopt, std::nullopt, std::nullopt}));

    const std::vector<Field> single = {plain("Scene"), plain("Kitchen"), plain("3")};
    EXPECT_FALSE(Parser::ColumnMapping::fromHeader(single).has_value());
    EXPECT_TRUE(Parser::ColumnMapping::positional().hasSceneIdentity());
    EXPECT_FALSE((Parser::ColumnMapping{std::nullopt, std::nullopt, 2, 3}).hasSceneIdentity());
}

TEST(ScriptCsvParserTests, CleansCells) {
    struct Unescape {
        std::string in;
        std::string out;
    };
    const std::vector<Unescape> unescapes = {
        {"  '=SUM(A1)  ", "=SUM(A1)"},
        {"'+1", "+1"},
        {"'@home", "@home"},
        {"'\tx", "\tx"},
        {"'Allo", "'Allo"},
        {"'", "'"},
        {"'=\u0301", "'=\u0301"},
        {"\n 12A \t", "12A"},
        {"\u3000씬\u3000", "씬"},
    };
    for (const Unescape& c : unescapes) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Parser::unescaped(c.in), c.out);
    }

    struct Split {
        std::string in;
        bool wasQuoted;
        std::vector<std::string> names;
    };
    const std::vector<Split> splits = {
        {"ANNA, BOB", true, {"ANNA", "BOB"}},
        {"ANNA, BOB", false, {"ANNA, BOB"}},
        {"ANNA; BOB / CARL", false, {"ANNA", "BOB / CARL"}},
        {"ANNA | BOB/CARL", true, {"ANNA", "BOB/CARL"}},
        {"ANNA/ /BOB/", false, {"ANNA", "BOB"}},
        {"  ", true, {}},
        {"", false, {}},
        {"ANNA", true, {"ANNA"}},
        {"민수, 지영", true, {"민수", "지영"}},
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Parser::splitCharacters(c.in, c.wasQuoted), c.names);
    }
    EXPECT_EQ(Parser::split(";a;;b ;", ';'), (std::vector<std::string>{"a", "b"}));
}

TEST(ScriptCsvParserTests, ReadsRowsWithoutAHeaderByPosition) {
    const auto parsed =
        Parser::parse(bytes("12A,INT. HOUSE - DAY,3,\"ANNA, BOB\"\n,,7,CARL\n13,EXT. ROAD\n"));
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 2U);
    const ScriptScene& first = parsed->scenes[0];
    EXPECT_EQ(first.number, "12A");
    EXPECT_EQ(first.slug, "INT. HOUSE - DAY");
    EXPECT_EQ(first.page, "3");
    EXPECT_EQ(first.characters, (std::vector<std::string>{"ANNA", "BOB"}));
    const ScriptScene& second = parsed->scenes[1];
    EXPECT_EQ(second.number, "13");
    EXPECT_EQ(second.page, "");
    EXPECT_TRUE(second.characters.empty());
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(parsed->rawCharacters.empty());
    EXPECT_EQ(parsed->diagnostics.textEncodingName, "UTF-8");
    EXPECT_EQ(parsed->diagnostics.delimiterToken, ",");
    EXPECT_FALSE(parsed->diagnostics.headingPatternName.has_value());
    EXPECT_FALSE(parsed->diagnostics.headingMatchCount.has_value());
    EXPECT_FALSE(parsed->diagnostics.pageCount.has_value());
}

TEST(ScriptCsvParserTests, ReadsAHeaderInAnyColumnOrder) {
    const std::string text = "\n\nCast\tNotes\tScene #\tSlugline\n"
                             "ANNA; BOB\tx\t1\tINT. HOUSE, DAY\n"
                             "\t\t\t\n"
                             "CARL\ty\t'=2\tEXT. ROAD\n";
    const auto parsed = Parser::parse(bytes(text));
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 2U);
    EXPECT_EQ(parsed->scenes[0].number, "1");
    EXPECT_EQ(parsed->scenes[0].slug, "INT. HOUSE, DAY");
    EXPECT_EQ(parsed->scenes[0].page, "");
    EXPECT_EQ(parsed->scenes[0].characters, (std::vector<std::string>{"ANNA", "BOB"}));
    EXPECT_EQ(parsed->scenes[1].number, "=2");
    EXPECT_EQ(parsed->diagnostics.delimiterToken, "TAB");
}

TEST(ScriptCsvParserTests, ReadsAKoreanHeaderInCodePage949) {
    // 씬,장소,등장인물 / 1,거실,민수 in the Korean code page.
    const std::string text = "\xBE\xC0,\xC0\xE5\xBC\xD2,\xB5\xEE\xC0\xE5\xC0\xCE\xB9\xB0\r\n"
                             "1,\xB0\xC5\xBD\xC7,\xB9\xCE\xBC\xF6\r\n";
    const auto parsed = Parser::parse(bytes(text));
    ASSERT_TRUE(parsed.hasValue());
    ASSERT_EQ(parsed->scenes.size(), 1U);
    EXPECT_EQ(parsed->scenes[0].number, "1");
    EXPECT_EQ(parsed->scenes[0].slug, "거실");
    EXPECT_EQ(parsed->scenes[0].characters, (std::vector<std::string>{"민수"}));
    EXPECT_EQ(parsed->diagnostics.textEncodingName, "CP949 (UHC)");
}

TEST(ScriptCsvParserTests, RefusesFilesWithoutScenes) {
    const std::vector<std::string> texts = {
        "", "\n\n,,\n", "Scene,Heading,Page\n", "Page,Cast\n3,ANNA\n", "Scene,Heading\n,,x\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto parsed = Parser::parse(bytes(text));
        ASSERT_FALSE(parsed.hasValue());
        ASSERT_NE(scriptError(parsed.error()), nullptr);
        EXPECT_EQ(*scriptError(parsed.error()), ScriptImportError::noSceneColumn());
    }
}

TEST(ScriptCsvParserTests, BoundsTheScenesAt20000) {
    std::string text;
    for (int row = 1; row <= 20'000; ++row) {
        text += std::to_string(row) + ",S\n";
    }
    const auto parsed = Parser::parse(bytes(text));
    ASSERT_TRUE(parsed.hasValue());
    EXPECT_EQ(parsed->scenes.size(), 20'000U);

    text += "20001,S\n";
    const auto refused = Parser::parse(bytes(text));
    ASSERT_FALSE(refused.hasValue());
    ASSERT_NE(scriptError(refused.error()), nullptr);
    EXPECT_EQ(*scriptError(refused.error()), ScriptImportError::complexityLimit("too many rows"));
}

TEST(ScriptCsvParserTests, RefusesInputAbove32MiBBeforeDecoding) {
    std::vector<std::uint8_t> data(FinalDraftSceneListParser::maximumInputBytes + 1, 0xFF);
    const auto refused = Parser::parse(data);
    ASSERT_FALSE(refused.hasValue());
    const auto* error = std::get_if<FinalDraftSceneListParserError>(&refused.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(*error, FinalDraftSceneListParserError::inputTooLarge(33'554'432));
}

TEST(ScriptCsvParserTests, StopsWhenCancelled) {
    std::string text;
    for (int row = 1; row <= 2'000; ++row) {
        text += std::to_string(row) + ",S\n";
    }
    // Cancelled before anything, and cancelled during the rows (the checks come at fixed points).
    for (const int cancelAfterChecks : {0, 3}) {
        int checks = 0;
        const auto parsed = Parser::parse(bytes(text), [&] { return checks++ >= cancelAfterChecks; });
        ASSERT_FALSE(parsed.hasValue());
        EXPECT_TRUE(std::holds_alternative<ScriptImportCancelled>(parsed.error()));
    }
}
