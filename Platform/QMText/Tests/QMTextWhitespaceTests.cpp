#include <QMText/QMTextWhitespace.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(QMTextWhitespace, TheSetsNestAsDocumented) {
    const std::vector<char32_t> lineBreaks = {0x0A, 0x0B, 0x0C, 0x0D, 0x85, 0x2028, 0x2029};
    const std::vector<char32_t> spacesAndTabs = {0x09,   0x20,   0xA0,   0x1680, 0x2000,
                                                 0x2005, 0x200A, 0x202F, 0x205F, 0x3000};
    const std::vector<char32_t> neither = {0x00, 0x08,   0x0E,   0x1F,   U'a',  0x7F,
                                           0x84, 0x180E, 0x200B, 0x2060, 0xFEFF};
    for (const char32_t scalar : lineBreaks) {
        SCOPED_TRACE(static_cast<unsigned>(scalar));
        EXPECT_TRUE(QMTextIsUnicodeLineBreak(scalar));
        EXPECT_TRUE(QMTextIsUnicodeWhitespace(scalar));
        EXPECT_FALSE(QMTextIsUnicodeSpaceOrTab(scalar));
    }
    for (const char32_t scalar : spacesAndTabs) {
        SCOPED_TRACE(static_cast<unsigned>(scalar));
        EXPECT_FALSE(QMTextIsUnicodeLineBreak(scalar));
        EXPECT_TRUE(QMTextIsUnicodeWhitespace(scalar));
        EXPECT_TRUE(QMTextIsUnicodeSpaceOrTab(scalar));
    }
    for (const char32_t scalar : neither) {
        SCOPED_TRACE(static_cast<unsigned>(scalar));
        EXPECT_FALSE(QMTextIsUnicodeWhitespace(scalar));
    }
    for (int c = 0; c < 128; ++c) {
        EXPECT_EQ(QMTextIsASCIIWhitespace(static_cast<char>(c)),
                  std::string(" \t\n\v\f\r").find(static_cast<char>(c)) != std::string::npos)
            << c;
    }
    EXPECT_FALSE(QMTextIsASCIIWhitespace('\xA0'));
}

TEST(QMTextWhitespace, TrimsKeepEachCallersDefinition) {
    struct Row {
        const char* name;
        std::string text;
        std::string ascii;
        std::string unicode;
        std::string spacesAndTabs;
    };
    const std::vector<Row> rows = {
        {"empty", "", "", "", ""},
        {"only blanks", " \t\r\n\v\f", "", "", "\r\n\v\f"},
        {"inner blanks stay", " a b\tc ", "a b\tc", "a b\tc", "a b\tc"},
        {"line breaks", "\nx\r\n", "x", "x", "\nx\r\n"},
        {"no-break and ideographic space", "\xC2\xA0x\xE3\x80\x80", "\xC2\xA0x\xE3\x80\x80", "x", "x"},
        {"line separator", "\xE2\x80\xA8x\xE2\x80\xA9", "\xE2\x80\xA8x\xE2\x80\xA9", "x",
         "\xE2\x80\xA8x\xE2\x80\xA9"},
        {"next line", "\xC2\x85x", "\xC2\x85x", "x", "\xC2\x85x"},
        {"ill-formed bytes stay", " \xFF x \xE2\x80 ", "\xFF x \xE2\x80", "\xFF x \xE2\x80",
         "\xFF x \xE2\x80"},
        {"a lone continuation is not a space", "\x80\xA0", "\x80\xA0", "\x80\xA0", "\x80\xA0"},
        {"space after a cut sequence", "x\xF0\xE2\x80\x80", "x\xF0\xE2\x80\x80", "x\xF0", "x\xF0"},
        {"zero-width space is not white space", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx",
         "\xE2\x80\x8Bx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMTextTrimASCIIWhitespace(row.text), row.ascii);
        EXPECT_EQ(QMTextTrimUnicodeWhitespace(row.text), row.unicode);
        EXPECT_EQ(QMTextTrimUnicodeSpacesAndTabs(row.text), row.spacesAndTabs);
    }
}

TEST(QMTextWhitespace, LeadingAndNamedByteTrims) {
    EXPECT_EQ(QMTextTrimLeadingASCIIWhitespace(" \t\n 12 "), "12 ");
    EXPECT_EQ(QMTextTrimLeadingASCIIWhitespace("  "), "");
    EXPECT_EQ(QMTextTrimBytes(" \t\"key\" \r", " \t\r"), "\"key\"");
    EXPECT_EQ(QMTextTrimBytes("\v\"key\"\f", " \t\r"), "\v\"key\"\f") << "bytes not named stay";
    EXPECT_EQ(QMTextTrimBytes(" \t ", " \t"), "");
    EXPECT_EQ(QMTextTrimBytes("", " "), "");
}
