#include "QMLocalizationStringsFile.h"

#include <gtest/gtest.h>

TEST(QMLocalizationStringsFile, ReadsEntriesCommentsAndEscapes) {
    const auto entries =
        QMLocalizationParseStrings("\xEF\xBB\xBF// header comment\n"
                                   "\n"
                                   "\"a.key\" = \"Text\";\n"
                                   "  \"b_key-2\"=\"quote \\\" back \\\\ nl \\n tab \\t\";  // note\r\n"
                                   "\"c\" = \"\\u{1F600}\\u{e9}한\";\n"
                                   "\"a.key\" = \"again\";\n"
                                   "\"empty\" = \"\";");
    ASSERT_TRUE(entries.hasValue()) << entries.error().line << ": " << entries.error().message;
    const std::vector<QMLocalizationStringsEntry> expected = {
        {"a.key", "Text", 3},
        {"b_key-2", "quote \" back \\ nl \n tab \t", 4},
        {"c", "\xF0\x9F\x98\x80\xC3\xA9한", 5},
        // A key written twice stays twice; the table checks report it.
        {"a.key", "again", 6},
        {"empty", "", 7},
    };
    EXPECT_EQ(entries.value(), expected);
}

TEST(QMLocalizationStringsFile, RefusesMalformedLinesWithTheirNumber) {
    struct Row {
        const char* name;
        std::string content;
        int line;
    };
    const std::vector<Row> rows = {
        {"missing semicolon", "\"a\" = \"b\"", 1},
        {"missing equals", "\n\"a\" \"b\";", 2},
        {"unquoted key", "a = \"b\";", 1},
        {"empty key", "\"\" = \"b\";", 1},
        {"space in key", "\"a b\" = \"c\";", 1},
        {"unterminated text", "\"a\" = \"b;", 1},
        {"unknown escape", "\"a\" = \"\\q\";", 1},
        {"bad unicode escape", "\"a\" = \"\\u{zz}\";", 1},
        {"surrogate escape", "\"a\" = \"\\u{D800}\";", 1},
        {"nul escape", "\"a\" = \"\\u{0}\";", 1},
        {"trailing garbage", "\"a\" = \"b\"; c", 1},
        {"invalid UTF-8", "\"a\" = \"\xC3\x28\";", 1},
        {"overlong UTF-8", "\"a\" = \"\xC0\xAF\";", 1},
        {"truncated UTF-8", "\"a\" = \"\xE2\x82", 1},
        {"control character", "\"a\" = \"b\x01\";", 1},
        {"third line", "// c\n\"a\" = \"b\";\n\"x\" = y;", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto entries = QMLocalizationParseStrings(row.content);
        ASSERT_FALSE(entries.hasValue());
        EXPECT_EQ(entries.error().line, row.line);
        EXPECT_FALSE(entries.error().message.empty());
    }
}

TEST(QMLocalizationStringsFile, ReadsTheSourceList) {
    const auto sources = QMLocalizationParseManifest("# comment\n"
                                                     "source Main\n"
                                                     "source Supplement\n"
                                                     "    part base\n"
                                                     "\tpart later\n"
                                                     "\n"
                                                     "standalone Legal\n");
    ASSERT_TRUE(sources.hasValue()) << sources.error().message;
    const std::vector<QMLocalizationManifestSource> expected = {
        {"Main", true, {}},
        {"Supplement", true, {"base", "later"}},
        {"Legal", false, {}},
    };
    EXPECT_EQ(sources.value(), expected);
}

TEST(QMLocalizationStringsFile, RefusesAMalformedSourceList) {
    struct Row {
        const char* name;
        const char* content;
        int line;
    };
    const Row rows[] = {
        {"part before a source", "part base", 1},
        {"unknown word", "source A\nfolder B", 2},
        {"missing name", "source", 1},
        {"bad name", "source A/B", 1},
        {"source twice", "source A\nsource A", 2},
        {"part twice", "source A\n part p\n part p", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto sources = QMLocalizationParseManifest(row.content);
        ASSERT_FALSE(sources.hasValue());
        EXPECT_EQ(sources.error().line, row.line);
    }
}
