#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Lengths = std::vector<std::size_t>;

TEST(NamingRulesUnicode, GraphemeClusters) {
    struct Case {
        const char* name;
        std::string text;
        Lengths lengths;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ascii", "a{b", {1, 1, 1}},
        {"brace and combining acute", "{\xCC\x81}", {3, 1}},
        {"CR LF is one cluster", "a\r\nb", {1, 2, 1}},
        {"LF CR are two", "\n\r", {1, 1}},
        {"controls stand alone", "\x01\xCC\x81", {1, 2}},
        {"decomposed e acute", "e\xCC\x81x", {3, 1}},
        {"hangul jamo L V T", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8!", {9, 1}},
        {"precomposed hangul syllables", "\xEC\x94\xAC\xEC\x94\xAC", {3, 3}},
        {"emoji joined by ZWJ", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", {11}},
        {"ZWJ without a preceding emoji", "a\xE2\x80\x8D\xF0\x9F\x92\xBB", {4, 4}},
        {"flags pair up", "\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7\xF0\x9F\x87\xAF", {8, 4}},
        {"prepend joins what follows", "\xD8\x80{", {3}},
        {"spacing mark joins", "\xE0\xA4\x95\xE0\xA4\xBE", {6}},
        {"devanagari conjunct", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xA4", {9}},
        {"ill-formed bytes stand alone", "a\xFF\xCC\x81", {1, 1, 2}},
        {"truncated sequence", "\xE2\x82", {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(naming_unicode::graphemeClusterLengths(c.text), c.lengths) << c.name;
    }
}

TEST(NamingRulesUnicode, CanonicalComposition) {
    struct Case {
        std::string input;
        std::string composed;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"e\xCC\x81", "\xC3\xA9"},                                // e + acute -> é
        {"\xC3\xA9", "\xC3\xA9"},                                 // already composed
        {"a\xCC\xA3\xCC\x82", "\xE1\xBA\xAD"},                    // a + dot below + circumflex -> ậ
        {"a\xCC\x82\xCC\xA3", "\xE1\xBA\xAD"},                    // marks in the other order
        {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"}, // jamo -> 각
        {"\xE2\x84\xAB", "\xC3\x85"},                             // angstrom sign -> Å (singleton)
        {"\xCC\x81"
         "a",
         "\xCC\x81"
         "a"},                                        // a mark before any starter stays
        {"\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"}, // composition exclusion stays decomposed
        {"a\xFF", "a\xEF\xBF\xBD"},                   // ill-formed byte repaired
    };
    for (const Case& c : cases) {
        EXPECT_EQ(naming_unicode::nfc(c.input), c.composed) << c.input;
    }
}

TEST(NamingRulesUnicode, CaseMappingsAndFolding) {
    EXPECT_EQ(naming_unicode::lowercased("SCENE \xC3\x89T\xC3\x89"), "scene \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(naming_unicode::lowercased("\xE2\x84\xAA"), "k") << "the Kelvin sign lower-cases to ASCII";
    EXPECT_EQ(naming_unicode::lowercased("\xC4\xB0"), "i\xCC\x87") << "full mapping of dotted I";
    EXPECT_EQ(naming_unicode::lowercased("\xEC\x94\xAC"), "\xEC\x94\xAC") << "no case in Hangul";
    EXPECT_EQ(naming_unicode::uppercased("hh:mm:ss"), "HH:MM:SS");
    EXPECT_EQ(naming_unicode::uppercased("\xC3\x9F"), "SS") << "sharp s upper-cases to two letters";
    EXPECT_EQ(naming_unicode::uppercased("\xC5\xBF"), "S") << "long s upper-cases to ASCII";
    EXPECT_EQ(naming_unicode::foldedForComparison("Caf\xC3\xA9"),
              naming_unicode::foldedForComparison("CAFE"));
    EXPECT_EQ(naming_unicode::foldedForComparison("Stra\xC3\x9F"
                                                  "e"),
              "strasse");
    EXPECT_NE(naming_unicode::foldedForComparison("Take 1"), naming_unicode::foldedForComparison("Take 2"));
}

TEST(NamingRulesUnicode, TrimsAndDecoding) {
    EXPECT_EQ(naming_unicode::trimmingWhiteSpace(" \t\xC2\xA0x y\t "), "x y");
    EXPECT_EQ(naming_unicode::trimmingWhiteSpace("\nx\n"), "\nx\n") << "line breaks stay";
    EXPECT_EQ(naming_unicode::trimmingWhiteSpaceAndNewlines("\r\n \xE2\x80\xA8x\xE3\x80\x80\n"), "x");
    EXPECT_EQ(naming_unicode::trimmingWhiteSpaceAndNewlines(" \xFF "), "\xFF") << "ill-formed bytes are kept";
    EXPECT_EQ(naming_unicode::trimmingWhiteSpaceAndNewlines("   "), "");

    EXPECT_TRUE(naming_unicode::isValidUTF8("\xF0\x9F\x98\x80"));
    for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"}) {
        EXPECT_FALSE(naming_unicode::isValidUTF8(bad)) << bad;
    }
    // Each maximal ill-formed subpart becomes one replacement character.
    EXPECT_EQ(naming_unicode::repairedUTF8("a\xE2\x82"
                                           "b\xC0\x80"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}
