#include "Delivery/DeliveryValidationUnicode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace unicode = delivery_validation_unicode;

TEST(DeliveryValidationUnicode, AllScalarsDemandsWellFormedText) {
    const auto notTab = [](char32_t scalar) { return scalar != U'\t'; };
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", true},
        {"tab\t", false},
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE3\x81", false},         // truncated
        {"\x80", false},             // lone continuation byte
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(unicode::allScalars(text, notTab), expected) << text;
    }
}

TEST(DeliveryValidationUnicode, WhiteSpaceProperty) {
    for (const char32_t scalar :
         {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
          U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(unicode::isWhiteSpace(scalar)) << static_cast<std::uint32_t>(scalar);
    }
    for (const char32_t scalar : {U'a', U'\u200B', U'\u200D', U'\u0008', U'\u001F', U'\uFEFF'}) {
        EXPECT_FALSE(unicode::isWhiteSpace(scalar)) << static_cast<std::uint32_t>(scalar);
    }
}

TEST(DeliveryValidationUnicode, FirstScalarOfLastCharacter) {
    EXPECT_FALSE(unicode::firstScalarOfLastCharacter("").valid);
    EXPECT_EQ(unicode::firstScalarOfLastCharacter("abc").scalar, U'c');
    // A space that carries a combining mark is still a space character.
    EXPECT_EQ(unicode::firstScalarOfLastCharacter("ab \xCC\x81").scalar, U' ');
    EXPECT_EQ(unicode::firstScalarOfLastCharacter("ab\xC3\xA9").scalar, U'\u00E9');
    EXPECT_FALSE(unicode::firstScalarOfLastCharacter("ab\xFF").valid);
}

TEST(DeliveryValidationUnicode, LowerCasing) {
    EXPECT_EQ(unicode::lowercased("/Day 1/A-Cam"), "/day 1/a-cam");
    EXPECT_EQ(unicode::lowercased("\xC3\x84\xCE\xA3\xD0\x96"), "\xC3\xA4\xCF\x83\xD0\xB6"); // ÄΣЖ
}

TEST(DeliveryValidationUnicode, CanonicalEquivalence) {
    EXPECT_TRUE(unicode::canonicallyEquivalent("caf\xC3\xA9", "cafe\xCC\x81"));
    // Marks in either order: dot below (class 220) and acute (class 230).
    EXPECT_TRUE(unicode::canonicallyEquivalent("a\xCC\x81\xCC\xA3", "a\xCC\xA3\xCC\x81"));
    // A Hangul syllable and its jamo.
    EXPECT_TRUE(unicode::canonicallyEquivalent("\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"));
    EXPECT_FALSE(unicode::canonicallyEquivalent("caf\xC3\xA9", "CAF\xC3\x89"));
    EXPECT_FALSE(unicode::canonicallyEquivalent("abc", "abd"));
    // Compatibility forms are not canonical equivalents: the "fi" ligature is not "fi".
    EXPECT_FALSE(unicode::canonicallyEquivalent("\xEF\xAC\x81", "fi"));
    // Different ill-formed bytes are not made equal by repair.
    EXPECT_FALSE(unicode::canonicallyEquivalent("a\xFF", "a\xFE"));
    EXPECT_TRUE(unicode::canonicallyEquivalent("a\xFF", "a\xFF"));
    EXPECT_EQ(unicode::canonicalHash("caf\xC3\xA9"), unicode::canonicalHash("cafe\xCC\x81"));
}

} // namespace
