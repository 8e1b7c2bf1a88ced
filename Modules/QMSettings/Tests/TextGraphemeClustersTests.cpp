#include <QMSettings/Shared/TextGraphemeClusters.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    for (const auto& character : text_grapheme_clusters::characters(text)) {
        result.emplace_back(text.substr(character.byteOffset, character.byteLength));
    }
    return result;
}

using Pieces = std::vector<std::string>;

} // namespace

TEST(TextGraphemeClusters, Segmentation) {
    const std::pair<std::string, Pieces> rows[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"\r\n\r", {"\r\n", "\r"}},
        {"\n\r", {"\n", "\r"}},
        {"e\u0301x", {"e\u0301", "x"}},
        {"\u0301a", {"\u0301", "a"}},
        {"a\u200D", {"a\u200D"}},
        // Hangul jamo L V T and precomposed syllables.
        {"\u1100\u1161\u11A8\uAC00\u11A8", {"\u1100\u1161\u11A8", "\uAC00\u11A8"}},
        // Emoji with skin tone, and a ZWJ family.
        {"\U0001F44D\U0001F3FD!", {"\U0001F44D\U0001F3FD", "!"}},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"}},
        // ZWJ after a letter does not join the next pictograph.
        {"a\u200D\U0001F469", {"a\u200D", "\U0001F469"}},
        // Regional indicators pair into flags.
        {"\U0001F1F0\U0001F1F7\U0001F1EF\U0001F1F5\U0001F1FA",
         {"\U0001F1F0\U0001F1F7", "\U0001F1EF\U0001F1F5", "\U0001F1FA"}},
        // A spacing mark (Devanagari vowel sign AA) stays with its consonant.
        {"\u0915\u093E", {"\u0915\u093E"}},
        // A prepended concatenation mark joins what follows.
        {"\u0600\u0661", {"\u0600\u0661"}},
        // NUL is a control: a character of its own.
        {std::string("a\0\u0301", 4), {"a", std::string("\0", 1), "\u0301"}},
        // Ill-formed bytes stand alone: each maximal ill-formed subpart is one character.
        {"\xFF\xC0\x80", {"\xFF", "\xC0", "\x80"}},
        {"\xE2\x82", {"\xE2\x82"}},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(pieces(text), expected) << text;
    }
}

TEST(TextGraphemeClusters, IllFormedBytesDecodeAsReplacement) {
    const auto characters = text_grapheme_clusters::characters("\xED\xA0\x80");
    ASSERT_EQ(characters.size(), 3u) << "a UTF-16 surrogate is not a scalar";
    for (const auto& character : characters) {
        EXPECT_EQ(character.scalars, std::vector<char32_t>{U'\uFFFD'});
    }
}

TEST(TextGraphemeClusters, NumericAndWellFormed) {
    for (char32_t scalar : {U'0', U'9', U'\u00BD', U'\u0661', U'\u2155', U'\u216B', U'\U0001D7D8'}) {
        EXPECT_TRUE(text_grapheme_clusters::isNumeric(scalar)) << static_cast<std::uint32_t>(scalar);
    }
    for (char32_t scalar : {U'x', U'.', U' ', U'\uFFFD', U'A'}) {
        EXPECT_FALSE(text_grapheme_clusters::isNumeric(scalar)) << static_cast<std::uint32_t>(scalar);
    }
    EXPECT_TRUE(text_grapheme_clusters::isWellFormedUTF8("plain \u00E9\U0001F600"));
    EXPECT_TRUE(text_grapheme_clusters::isWellFormedUTF8("\uFFFD"));
    for (const char* text : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_FALSE(text_grapheme_clusters::isWellFormedUTF8(text)) << text;
    }
    std::string encoded;
    for (char32_t scalar : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
        text_grapheme_clusters::appendUTF8(encoded, scalar);
    }
    EXPECT_EQ(encoded, "A\u00E9\u20AC\U0001F600");
}
