#pragma once
// The text steps the delivery settings rules share, on top of the naming bridge's Unicode data:
// scalar predicates over well-formed UTF-8, white space, the first scalar of the last character,
// lower-casing, and comparison by canonical equivalence.
// Internal to the module; pure functions, any thread.

#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace delivery_validation_unicode {

// True when the text is well-formed UTF-8 and every scalar satisfies the predicate.
template <class Predicate> bool allScalars(std::string_view text, Predicate&& predicate) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const naming_unicode::DecodedScalar decoded = naming_unicode::decodeScalar(text, offset);
        if (!decoded.valid || !predicate(decoded.scalar)) {
            return false;
        }
        offset += decoded.length;
    }
    return true;
}

// The Unicode White_Space property: tab to carriage return, U+0085 and the space separators (Zs),
// U+2028 and U+2029.
inline bool isWhiteSpace(char32_t scalar) {
    return naming_unicode::isWhiteSpaceOrNewline(scalar);
}

// The first scalar of the text's last extended grapheme cluster; invalid for the empty text or an
// ill-formed byte.
naming_unicode::DecodedScalar firstScalarOfLastCharacter(std::string_view text);

// Full, locale-independent lower-casing (ill-formed bytes read as U+FFFD).
inline std::string lowercased(std::string_view text) {
    return naming_unicode::lowercased(text);
}

// Canonical equivalence with letter case significant: "é" as one scalar equals "e" followed by a
// combining acute accent. Text that is not well-formed UTF-8 equals only the same bytes.
bool canonicallyEquivalent(std::string_view a, std::string_view b);
// A hash that agrees with canonicallyEquivalent.
std::size_t canonicalHash(std::string_view text);

} // namespace delivery_validation_unicode
