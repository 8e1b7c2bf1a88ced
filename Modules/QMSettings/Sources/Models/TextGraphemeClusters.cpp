#include "TextGraphemeClusters.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace text_grapheme_clusters {

namespace {

enum class Break : std::uint8_t {
    other,
    control,
    cr,
    lf,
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

struct BreakRange {
    char32_t first;
    char32_t last;
    Break value;
};

struct ScalarRange {
    char32_t first;
    char32_t last;
};

#include "TextGraphemeClustersTables.inc"

template <class Range, std::size_t N> const Range* find(const Range (&table)[N], char32_t scalar) {
    const Range* end = std::end(table);
    const Range* found = std::upper_bound(std::begin(table), end, scalar,
                                          [](char32_t s, const Range& r) { return s < r.first; });
    if (found == std::begin(table)) {
        return nullptr;
    }
    --found;
    return scalar <= found->last ? found : nullptr;
}

Break breakOf(char32_t scalar) {
    const BreakRange* range = find(breakRanges, scalar);
    return range != nullptr ? range->value : Break::other;
}

bool isExtendedPictographic(char32_t scalar) {
    return find(extendedPictographicRanges, scalar) != nullptr;
}

struct Decoded {
    char32_t scalar;
    std::size_t length;
};

// One scalar at offset; an ill-formed sequence yields U+FFFD for its first byte only.
Decoded decode(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t scalar = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
        minimum = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    if (offset + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char next = byte(offset + index);
        if ((next & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        scalar = (scalar << 6) | (next & 0x3F);
    }
    if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
        return {0xFFFD, 1};
    }
    return {scalar, length};
}

bool isControlLike(Break value) {
    return value == Break::control || value == Break::cr || value == Break::lf;
}

} // namespace

std::vector<Character> characters(std::string_view text) {
    std::vector<Character> result;
    Break previous = Break::other;
    // For the emoji rule: the current character is pictographic followed only by Extend so far.
    bool pictographicRun = false;
    bool pictographicThenZWJ = false;
    // Regional indicators seen in a row (pairs form flags).
    std::size_t regionalCount = 0;

    std::size_t offset = 0;
    while (offset < text.size()) {
        const Decoded decoded = decode(text, offset);
        const Break current = breakOf(decoded.scalar);
        const bool pictographic = isExtendedPictographic(decoded.scalar);

        bool joins = false;
        if (!result.empty()) {
            if (previous == Break::cr && current == Break::lf) {
                joins = true;
            } else if (isControlLike(previous) || isControlLike(current)) {
                joins = false;
            } else if (previous == Break::l && (current == Break::l || current == Break::v ||
                                                current == Break::lv || current == Break::lvt)) {
                joins = true;
            } else if ((previous == Break::lv || previous == Break::v) &&
                       (current == Break::v || current == Break::t)) {
                joins = true;
            } else if ((previous == Break::lvt || previous == Break::t) && current == Break::t) {
                joins = true;
            } else if (current == Break::extend || current == Break::zwj || current == Break::spacingMark) {
                joins = true;
            } else if (previous == Break::prepend) {
                joins = true;
            } else if (previous == Break::zwj && pictographicThenZWJ && pictographic) {
                joins = true;
            } else if (previous == Break::regionalIndicator && current == Break::regionalIndicator) {
                joins = regionalCount % 2 == 1;
            }
        }

        if (joins) {
            Character& last = result.back();
            last.byteLength += decoded.length;
            last.scalars.push_back(decoded.scalar);
        } else {
            result.push_back(Character{offset, decoded.length, {decoded.scalar}});
        }

        // Track the emoji sequence: ExtPict Extend* ZWJ × ExtPict.
        if (pictographic) {
            pictographicRun = true;
            pictographicThenZWJ = false;
        } else if (current == Break::extend && pictographicRun) {
            pictographicThenZWJ = false;
        } else if (current == Break::zwj && pictographicRun) {
            pictographicRun = false;
            pictographicThenZWJ = true;
        } else {
            pictographicRun = false;
            pictographicThenZWJ = false;
        }
        regionalCount = current == Break::regionalIndicator ? regionalCount + 1 : 0;
        previous = current;
        offset += decoded.length;
    }
    return result;
}

bool isNumeric(char32_t scalar) {
    return find(numericRanges, scalar) != nullptr;
}

bool isWellFormedUTF8(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const Decoded decoded = decode(text, offset);
        if (decoded.scalar == 0xFFFD && decoded.length == 1 &&
            static_cast<unsigned char>(text[offset]) >= 0x80) {
            return false;
        }
        offset += decoded.length;
    }
    return true;
}

void appendUTF8(std::string& out, char32_t scalar) {
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

} // namespace text_grapheme_clusters
