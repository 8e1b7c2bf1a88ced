#include <QMText/QMUTF8.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct DecodeRow {
    const char* name;
    std::string text;
    QMUTF8Decoded expected;
};

constexpr char32_t kBad = QMUTF8ReplacementCharacter;

} // namespace

TEST(QMUTF8Decode, FirstSequenceOfTheText) {
    using enum QMUTF8Error;
    const std::vector<DecodeRow> rows = {
        // Well-formed, at each length and at the edges of each range.
        {"NUL", std::string(1, '\0'), {0, 1, none}},
        {"last ASCII", "\x7F", {0x7F, 1, none}},
        {"first two-byte", "\xC2\x80", {0x80, 2, none}},
        {"last two-byte", "\xDF\xBF", {0x7FF, 2, none}},
        {"first three-byte", "\xE0\xA0\x80", {0x800, 3, none}},
        {"last before surrogates", "\xED\x9F\xBF", {0xD7FF, 3, none}},
        {"first after surrogates", "\xEE\x80\x80", {0xE000, 3, none}},
        {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD, 3, none}},
        {"last three-byte", "\xEF\xBF\xBF", {0xFFFF, 3, none}},
        {"first four-byte", "\xF0\x90\x80\x80", {0x10000, 4, none}},
        {"last scalar", "\xF4\x8F\xBF\xBF", {0x10FFFF, 4, none}},
        {"only the first sequence", "\xC3\xA9z", {0xE9, 2, none}},
        // Overlong forms: a shorter sequence exists.
        {"overlong slash C0", "\xC0\xAF", {kBad, 1, overlong}},
        {"overlong C1", "\xC1\xBF", {kBad, 1, overlong}},
        {"overlong three-byte slash", "\xE0\x80\xAF", {kBad, 1, overlong}},
        {"overlong three-byte U+07FF", "\xE0\x9F\xBF", {kBad, 1, overlong}},
        {"overlong four-byte slash", "\xF0\x80\x80\xAF", {kBad, 1, overlong}},
        {"overlong four-byte U+FFFF", "\xF0\x8F\xBF\xBF", {kBad, 1, overlong}},
        // Surrogates, lone and paired (CESU-8).
        {"high surrogate", "\xED\xA0\x80", {kBad, 1, surrogate}},
        {"low surrogate", "\xED\xBF\xBF", {kBad, 1, surrogate}},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB2\xA9", {kBad, 1, surrogate}},
        // Above U+10FFFF.
        {"U+110000", "\xF4\x90\x80\x80", {kBad, 1, beyondUnicode}},
        {"F5 lead", "\xF5\x80\x80\x80", {kBad, 1, beyondUnicode}},
        {"F7 lead", "\xF7\xBF\xBF\xBF", {kBad, 1, beyondUnicode}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {kBad, 1, invalidByte}},
        {"FE", "\xFE", {kBad, 1, invalidByte}},
        {"FF", "\xFF", {kBad, 1, invalidByte}},
        // Continuation bytes where a character starts.
        {"first continuation", "\x80", {kBad, 1, unexpectedContinuation}},
        {"last continuation", "\xBF", {kBad, 1, unexpectedContinuation}},
        // Cut short by the end of the text: the bytes present are the maximal subpart.
        {"two-byte at end", "\xC3", {kBad, 1, truncated}},
        {"three-byte missing one", "\xE2\x82", {kBad, 2, truncated}},
        {"four-byte missing one", "\xF0\x9F\x98", {kBad, 3, truncated}},
        {"four-byte missing two", "\xF0\x9F", {kBad, 2, truncated}},
        // Cut short by a byte that is not a continuation.
        {"two-byte then ASCII", "\xC3z", {kBad, 1, missingContinuation}},
        {"three-byte then ASCII", "\xE2\x82z", {kBad, 2, missingContinuation}},
        {"four-byte then lead", "\xF0\x9F\x98\xC3\xA9", {kBad, 3, missingContinuation}},
        {"lead then lead", "\xE2\xE2\x82\xAC", {kBad, 1, missingContinuation}},
    };
    for (const DecodeRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMUTF8DecodeNext(row.text, 0), row.expected);
        EXPECT_EQ(QMUTF8IsValid(row.text.substr(0, row.expected.length)), row.expected.isValid());
    }
}

TEST(QMUTF8Decode, ReadsAtTheOffsetAndNeverPastTheEnd) {
    const std::string text = "a\xE2\x82\xAC";
    EXPECT_EQ(QMUTF8DecodeNext(text, 1), (QMUTF8Decoded{0x20AC, 3, QMUTF8Error::none}));
    EXPECT_EQ(QMUTF8DecodeNext(text, 2),
              (QMUTF8Decoded{QMUTF8ReplacementCharacter, 1, QMUTF8Error::unexpectedContinuation}));
    EXPECT_EQ(QMUTF8DecodeNext(text, 4),
              (QMUTF8Decoded{QMUTF8ReplacementCharacter, 0, QMUTF8Error::truncated}));
    // A view of the first three bytes must not see the fourth.
    EXPECT_EQ(QMUTF8DecodeNext(std::string_view(text).substr(0, 3), 1).error, QMUTF8Error::truncated);
}

TEST(QMUTF8Encode, EveryScalarRoundTripsAndOthersBecomeReplacement) {
    for (const char32_t scalar :
         {U'\0', U'A', char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xD7FF},
          char32_t{0xE000}, char32_t{0xFFFD}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x1F3AC},
          char32_t{0x10FFFF}}) {
        std::string encoded;
        QMUTF8Append(encoded, scalar);
        SCOPED_TRACE(static_cast<unsigned>(scalar));
        EXPECT_EQ(QMUTF8DecodeNext(encoded, 0), (QMUTF8Decoded{scalar, encoded.size(), QMUTF8Error::none}));
    }
    for (const char32_t notScalar :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string encoded;
        QMUTF8Append(encoded, notScalar);
        EXPECT_EQ(encoded, "\xEF\xBF\xBD");
        EXPECT_FALSE(QMUTF8IsScalar(notScalar));
    }
}

TEST(QMUTF8Repair, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(QMUTF8Repaired("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(QMUTF8Repaired(""), "");
    EXPECT_EQ(QMUTF8Repaired("a\xE2\x82z"), "a" + replacement + "z");
    EXPECT_EQ(QMUTF8Repaired("\xF0\x80\x80\xAF"), replacement + replacement + replacement + replacement);
    EXPECT_EQ(QMUTF8Repaired("\xED\xA0\x80x"), replacement + replacement + replacement + "x");
    EXPECT_EQ(QMUTF8Repaired("ok\xF0\x9F\x98"), "ok" + replacement);
}
