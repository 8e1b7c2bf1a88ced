#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>

namespace naming_unicode {
namespace {

enum class GraphemeBreak : std::uint8_t {
    other,
    cr,
    lf,
    control,
    extend,
    zwj,
    regionalIndicator,
    prepend,
    spacingMark,
    l,
    v,
    t,
    lv,
    lvt,
};

enum class IndicConjunct : std::uint8_t { none, consonant, linker, extend };

struct ScalarRange {
    char32_t first;
    char32_t last;
};
struct GraphemeBreakRange {
    char32_t first;
    char32_t last;
    GraphemeBreak value;
};
struct IndicConjunctRange {
    char32_t first;
    char32_t last;
    IndicConjunct value;
};
struct CombiningClassRange {
    char32_t first;
    char32_t last;
    std::uint8_t value;
};
// A scalar and where its mapping lies in kMappedScalars.
struct ScalarMapping {
    char32_t scalar;
    std::uint16_t offset;
    std::uint8_t length;
};
struct Composition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

#include "Naming/NamingRulesUnicodeTables.inc"

// Hangul syllables compose and decompose by arithmetic, not by table.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kLeadFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailFirst = 0x11A7;
constexpr char32_t kLeadCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailCount = 28;
constexpr char32_t kSyllablesPerLead = kVowelCount * kTrailCount;
constexpr char32_t kSyllableCount = kLeadCount * kSyllablesPerLead;

template <class Range> const Range* findRange(std::span<const Range> ranges, char32_t scalar) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), scalar,
                               [](char32_t value, const Range& range) { return value < range.first; });
    if (it == ranges.begin()) {
        return nullptr;
    }
    --it;
    return scalar <= it->last ? &*it : nullptr;
}

GraphemeBreak graphemeBreak(char32_t scalar) {
    const auto* range = findRange(std::span<const GraphemeBreakRange>(kGraphemeBreakRanges), scalar);
    return range ? range->value : GraphemeBreak::other;
}

bool isExtendedPictographic(char32_t scalar) {
    return findRange(std::span<const ScalarRange>(kExtendedPictographicRanges), scalar) != nullptr;
}

IndicConjunct indicConjunct(char32_t scalar) {
    const auto* range = findRange(std::span<const IndicConjunctRange>(kIndicConjunctRanges), scalar);
    return range ? range->value : IndicConjunct::none;
}

std::uint8_t combiningClass(char32_t scalar) {
    const auto* range = findRange(std::span<const CombiningClassRange>(kCombiningClassRanges), scalar);
    return range ? range->value : 0;
}

bool isNonspacingMark(char32_t scalar) {
    return findRange(std::span<const ScalarRange>(kNonspacingMarkRanges), scalar) != nullptr;
}

std::optional<std::span<const char32_t>> mapping(std::span<const ScalarMapping> table, char32_t scalar) {
    auto it =
        std::lower_bound(table.begin(), table.end(), scalar,
                         [](const ScalarMapping& entry, char32_t value) { return entry.scalar < value; });
    if (it == table.end() || it->scalar != scalar) {
        return std::nullopt;
    }
    return std::span<const char32_t>(kMappedScalars + it->offset, it->length);
}

std::optional<char32_t> composePair(char32_t first, char32_t second) {
    if (first >= kLeadFirst && first < kLeadFirst + kLeadCount && second >= kVowelFirst &&
        second < kVowelFirst + kVowelCount) {
        return kHangulFirst + ((first - kLeadFirst) * kVowelCount + (second - kVowelFirst)) * kTrailCount;
    }
    if (first >= kHangulFirst && first < kHangulFirst + kSyllableCount &&
        (first - kHangulFirst) % kTrailCount == 0 && second > kTrailFirst &&
        second < kTrailFirst + kTrailCount) {
        return first + (second - kTrailFirst);
    }
    const Composition key{first, second, 0};
    const auto less = [](const Composition& a, const Composition& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    };
    const auto* end = std::end(kCompositions);
    const auto* it = std::lower_bound(std::begin(kCompositions), end, key, less);
    if (it == end || it->first != first || it->second != second) {
        return std::nullopt;
    }
    return it->composite;
}

std::vector<char32_t> decodedScalars(std::string_view text) {
    std::vector<char32_t> scalars;
    scalars.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedScalar decoded = decodeScalar(text, offset);
        scalars.push_back(decoded.scalar);
        offset += decoded.length;
    }
    return scalars;
}

std::string encoded(const std::vector<char32_t>& scalars) {
    std::string out;
    out.reserve(scalars.size());
    for (char32_t scalar : scalars) {
        appendUTF8(out, scalar);
    }
    return out;
}

// Canonical decomposition followed by the canonical ordering of every run of marks.
std::vector<char32_t> canonicallyDecomposed(const std::vector<char32_t>& scalars) {
    std::vector<char32_t> out;
    out.reserve(scalars.size());
    for (char32_t scalar : scalars) {
        if (scalar >= kHangulFirst && scalar < kHangulFirst + kSyllableCount) {
            const char32_t index = scalar - kHangulFirst;
            out.push_back(kLeadFirst + index / kSyllablesPerLead);
            out.push_back(kVowelFirst + (index % kSyllablesPerLead) / kTrailCount);
            if (index % kTrailCount != 0) {
                out.push_back(kTrailFirst + index % kTrailCount);
            }
        } else if (const auto decomposition = mapping(kDecompositions, scalar)) {
            out.insert(out.end(), decomposition->begin(), decomposition->end());
        } else {
            out.push_back(scalar);
        }
    }
    for (std::size_t start = 0; start < out.size();) {
        if (combiningClass(out[start]) == 0) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < out.size() && combiningClass(out[end]) != 0) {
            ++end;
        }
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start),
                         out.begin() + static_cast<std::ptrdiff_t>(end),
                         [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        start = end;
    }
    return out;
}

std::vector<char32_t> canonicallyComposed(const std::vector<char32_t>& decomposed) {
    std::vector<char32_t> out;
    out.reserve(decomposed.size());
    std::optional<std::size_t> starter;
    int lastClass = 0;
    for (char32_t scalar : decomposed) {
        const int scalarClass = combiningClass(scalar);
        if (starter) {
            const bool adjacent = out.size() - 1 == *starter;
            // A mark may join the starter unless a mark of the same or a higher class, or another
            // starter, stands between them.
            if (adjacent || (lastClass != 0 && lastClass < scalarClass)) {
                if (const auto composite = composePair(out[*starter], scalar)) {
                    out[*starter] = *composite;
                    continue;
                }
            }
        }
        if (scalarClass == 0) {
            starter = out.size();
        }
        lastClass = scalarClass;
        out.push_back(scalar);
    }
    return out;
}

std::string mapped(std::string_view text, std::span<const ScalarMapping> table) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedScalar decoded = decodeScalar(text, offset);
        if (const auto replacement = mapping(table, decoded.scalar)) {
            for (char32_t scalar : *replacement) {
                appendUTF8(out, scalar);
            }
        } else {
            appendUTF8(out, decoded.scalar);
        }
        offset += decoded.length;
    }
    return out;
}

// Where a grapheme-break decision stands after the scalars read so far.
struct BreakState {
    GraphemeBreak previous = GraphemeBreak::control;
    // Regional indicators in a row, ending with the previous scalar.
    std::size_t regionalIndicators = 0;
    // An extended pictographic scalar followed by extenders (and then a joiner) ends here.
    enum class Emoji { none, pictographic, joined } emoji = Emoji::none;
    // A consonant followed by extenders and linkers, at least one linker among them, ends here.
    enum class Conjunct { none, consonant, linked } conjunct = Conjunct::none;
};

bool isControlLike(GraphemeBreak value) {
    return value == GraphemeBreak::cr || value == GraphemeBreak::lf || value == GraphemeBreak::control;
}

bool joins(const BreakState& state, GraphemeBreak current, char32_t scalar) {
    const GraphemeBreak previous = state.previous;
    if (previous == GraphemeBreak::cr && current == GraphemeBreak::lf) {
        return true;
    }
    if (isControlLike(previous) || isControlLike(current)) {
        return false;
    }
    if (previous == GraphemeBreak::l && (current == GraphemeBreak::l || current == GraphemeBreak::v ||
                                         current == GraphemeBreak::lv || current == GraphemeBreak::lvt)) {
        return true;
    }
    if ((previous == GraphemeBreak::lv || previous == GraphemeBreak::v) &&
        (current == GraphemeBreak::v || current == GraphemeBreak::t)) {
        return true;
    }
    if ((previous == GraphemeBreak::lvt || previous == GraphemeBreak::t) && current == GraphemeBreak::t) {
        return true;
    }
    if (current == GraphemeBreak::extend || current == GraphemeBreak::zwj ||
        current == GraphemeBreak::spacingMark || previous == GraphemeBreak::prepend) {
        return true;
    }
    if (state.conjunct == BreakState::Conjunct::linked && indicConjunct(scalar) == IndicConjunct::consonant) {
        return true;
    }
    if (previous == GraphemeBreak::zwj && state.emoji == BreakState::Emoji::joined &&
        isExtendedPictographic(scalar)) {
        return true;
    }
    return previous == GraphemeBreak::regionalIndicator && current == GraphemeBreak::regionalIndicator &&
           state.regionalIndicators % 2 == 1;
}

void advance(BreakState& state, GraphemeBreak current, char32_t scalar) {
    state.previous = current;
    state.regionalIndicators = current == GraphemeBreak::regionalIndicator ? state.regionalIndicators + 1 : 0;
    if (isExtendedPictographic(scalar)) {
        state.emoji = BreakState::Emoji::pictographic;
    } else if (state.emoji == BreakState::Emoji::pictographic && current == GraphemeBreak::extend) {
        // still the same emoji
    } else if (state.emoji == BreakState::Emoji::pictographic && current == GraphemeBreak::zwj) {
        state.emoji = BreakState::Emoji::joined;
    } else {
        state.emoji = BreakState::Emoji::none;
    }
    const IndicConjunct conjunct = indicConjunct(scalar);
    if (conjunct == IndicConjunct::consonant) {
        state.conjunct = BreakState::Conjunct::consonant;
    } else if (state.conjunct != BreakState::Conjunct::none && conjunct == IndicConjunct::linker) {
        state.conjunct = BreakState::Conjunct::linked;
    } else if (state.conjunct == BreakState::Conjunct::none || conjunct != IndicConjunct::extend) {
        state.conjunct = BreakState::Conjunct::none;
    }
}

} // namespace

DecodedScalar decodeScalar(std::string_view text, std::size_t offset) {
    const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
    return {decoded.scalar, decoded.length, decoded.isValid()};
}

bool isValidUTF8(std::string_view text) {
    return QMUTF8IsValid(text);
}

std::string repairedUTF8(std::string_view text) {
    return QMUTF8Repaired(text);
}

void appendUTF8(std::string& out, char32_t scalar) {
    QMUTF8Append(out, scalar);
}

std::vector<std::size_t> graphemeClusterLengths(std::string_view text) {
    std::vector<std::size_t> lengths;
    BreakState state;
    bool first = true;
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedScalar decoded = decodeScalar(text, offset);
        // Ill-formed bytes stand alone, as controls do.
        const GraphemeBreak current = decoded.valid ? graphemeBreak(decoded.scalar) : GraphemeBreak::control;
        if (first || !joins(state, current, decoded.scalar)) {
            lengths.push_back(0);
        }
        lengths.back() += decoded.length;
        advance(state, current, decoded.valid ? decoded.scalar : QMUTF8ReplacementCharacter);
        first = false;
        offset += decoded.length;
    }
    return lengths;
}

std::string nfc(std::string_view text) {
    bool ascii = true;
    for (char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        return std::string(text);
    }
    return encoded(canonicallyComposed(canonicallyDecomposed(decodedScalars(text))));
}

std::string lowercased(std::string_view text) {
    return mapped(text, kLowercaseMappings);
}

std::string uppercased(std::string_view text) {
    return mapped(text, kUppercaseMappings);
}

std::string foldedForComparison(std::string_view text) {
    const std::string folded = mapped(text, kCaseFoldMappings);
    std::vector<char32_t> decomposed = canonicallyDecomposed(decodedScalars(folded));
    std::erase_if(decomposed, isNonspacingMark);
    return encoded(canonicallyComposed(decomposed));
}

bool isWhiteSpace(char32_t scalar) {
    return QMTextIsUnicodeSpaceOrTab(scalar);
}

bool isWhiteSpaceOrNewline(char32_t scalar) {
    return QMTextIsUnicodeWhitespace(scalar);
}

std::string_view trimmingWhiteSpace(std::string_view text) {
    return QMTextTrimUnicodeSpacesAndTabs(text);
}

std::string_view trimmingWhiteSpaceAndNewlines(std::string_view text) {
    return QMTextTrimUnicodeWhitespace(text);
}

} // namespace naming_unicode
