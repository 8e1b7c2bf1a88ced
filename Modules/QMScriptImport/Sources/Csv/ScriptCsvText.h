#pragma once
// The text rules the CSV and PDF script readers share, over UTF-8 text, on ICU: user-perceived
// characters (extended grapheme clusters), the white-space sets, line breaks, lower-casing,
// composition and the loose (case- and diacritic-insensitive) comparison.
// Internal to the module. Pure functions, any thread; a ClusterWalker belongs to one thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace script_import_text {

// One user-perceived character: where its bytes lie and its first scalar.
struct Cluster {
    std::string_view text;
    char32_t firstScalar = 0;
};

// Walks the characters of a well-formed UTF-8 text in order. The text must outlive the walker.
class ClusterWalker {
public:
    explicit ClusterWalker(std::string_view text);
    ~ClusterWalker();
    ClusterWalker(const ClusterWalker&) = delete;
    ClusterWalker& operator=(const ClusterWalker&) = delete;

    // The next character, or none at the end of the text.
    std::optional<Cluster> next();

private:
    std::size_t followingBoundary();

    struct State;
    std::string_view text_;
    std::size_t offset_ = 0;
    std::unique_ptr<State> state_;
};

// The first scalar of a well-formed UTF-8 text; U+FFFD when empty.
char32_t firstScalar(std::string_view text);

// The platform's whitespace-and-newline set: general category Z, U+0009 to U+000D and U+0085.
bool isTrimScalar(char32_t scalar);
// A character is white space when its first scalar has the White_Space property.
bool isWhiteSpace(char32_t scalar);
// U+000A to U+000D, U+0085, U+2028, U+2029.
bool isLineBreak(char32_t scalar);
// A scalar with a Unicode numeric type (decimal digits and every other number character).
bool isNumber(char32_t scalar);
// A scalar of a letter category (Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t scalar);

// The text without leading and trailing scalars of the whitespace-and-newline set.
std::string_view trimmed(std::string_view text);

// Full Unicode lower-casing, no locale rules.
std::string lowercased(std::string_view text);
// Normalisation form C.
std::string composed(std::string_view text);
// The comparison key of the loose rules: diacritics removed and case folded, no locale rules. Two
// texts are loosely equal when their keys are equal, and one loosely contains the other when its
// key contains the other's key.
std::string looseKey(std::string_view text);

// Appends the UTF-8 bytes of one scalar.
void appendUTF8(std::string& out, char32_t scalar);

} // namespace script_import_text
