#include <QMText/QMUTF8.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(QMUTF8, WellFormedAndIllFormedSequences) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t validPrefix;
    };
    const std::vector<Row> rows = {
        {"empty", "", 0},
        {"ASCII", "look.cube", 9},
        {"two bytes", "caf\xC3\xA9", 5},
        {"three bytes", "\xE2\x82\xAC", 3},
        {"four bytes", "\xF0\x9F\x8E\xAC", 4},
        {"highest scalar", "\xF4\x8F\xBF\xBF", 4},
        {"NUL is text", std::string("a\0b", 3), 3},
        {"Latin-1 byte", "/media/caf\xE9/look.cube", 10},
        {"lone continuation", "a\x80", 1},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong C1", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0},
        {"surrogate", "x\xED\xA0\x80", 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"F5 lead", "\xF5\x80\x80\x80", 0},
        {"FF byte", "ok\xFF", 2},
        {"truncated at end", "ok\xE2\x82", 2},
        {"truncated before ASCII", "\xE2\x82z", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMUTF8ValidPrefixLength(row.text), row.validPrefix);
        EXPECT_EQ(QMUTF8IsValid(row.text), row.validPrefix == row.text.size());
    }
}

TEST(QMUTF8, DiagnosticsEscapeOnlyTheBadBytes) {
    EXPECT_EQ(QMUTF8EscapedForDiagnostics("/media/caf\xE9/look.cube"), "/media/caf\\xE9/look.cube");
    EXPECT_EQ(QMUTF8EscapedForDiagnostics("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(QMUTF8EscapedForDiagnostics("\xE2\x82z\xFF"), "\\xE2\\x82z\\xFF");
    EXPECT_EQ(QMUTF8EscapedForDiagnostics(""), "");
}
