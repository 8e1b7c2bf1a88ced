#include "Take/ClipMetadataCharacterClasses.h"

#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cstdint>
#include <iterator>

namespace clip_metadata_characters {

namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "Take/ClipMetadataCharacterClassesTables.inc"

template <std::size_t N> bool contains(const CodePointRange (&ranges)[N], char32_t scalar) {
    const auto* found =
        std::upper_bound(std::begin(ranges), std::end(ranges), scalar,
                         [](char32_t value, const CodePointRange& range) { return value < range.first; });
    if (found == std::begin(ranges)) {
        return false;
    }
    return scalar <= std::prev(found)->last;
}

constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr char32_t kZeroWidthJoiner = 0x200D;

struct Scalar {
    char32_t value;
    std::size_t length;
};

// One UTF-8 scalar at offset; an invalid or truncated sequence, an overlong form, a surrogate or a
// value above U+10FFFF reads as one invalid byte.
Scalar decode(std::string_view text, std::size_t offset) {
    const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
    if (!decoded.isValid()) {
        return {kInvalid, 1};
    }
    return {decoded.scalar, decoded.length};
}

bool isExtender(char32_t scalar) {
    return scalar != kInvalid && contains(kExtenderRanges, scalar);
}

struct Character {
    char32_t first;
    std::size_t length;
};

// The character at offset: its first scalar and every continuing mark or joiner; the scalar after a
// zero-width joiner belongs to the same character.
Character character(std::string_view text, std::size_t offset) {
    const Scalar first = decode(text, offset);
    std::size_t length = first.length;
    if (first.value == kInvalid) {
        return {kInvalid, length};
    }
    bool joined = first.value == kZeroWidthJoiner;
    while (offset + length < text.size()) {
        const Scalar next = decode(text, offset + length);
        if (next.value == kInvalid) {
            break;
        }
        if (!joined && !isExtender(next.value)) {
            break;
        }
        joined = next.value == kZeroWidthJoiner;
        length += next.length;
    }
    return {first.value, length};
}

template <class Predicate> Run run(std::string_view text, std::size_t offset, Predicate predicate) {
    Run result;
    while (offset < text.size()) {
        const Character next = character(text, offset);
        if (next.first == kInvalid || !predicate(next.first)) {
            break;
        }
        offset += next.length;
        result.byteLength += next.length;
        ++result.characterCount;
    }
    return result;
}

} // namespace

bool isLetter(char32_t scalar) {
    return contains(kLetterRanges, scalar);
}
bool isNumber(char32_t scalar) {
    return contains(kNumberRanges, scalar);
}

Run leadingLetters(std::string_view text) {
    return run(text, 0, isLetter);
}

Run numberRun(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) {
        return {};
    }
    return run(text, byteOffset, isNumber);
}

bool isCharacterBoundary(std::string_view text, std::size_t byteOffset) {
    std::size_t offset = 0;
    while (offset < byteOffset && offset < text.size()) {
        offset += character(text, offset).length;
    }
    return offset == byteOffset;
}

} // namespace clip_metadata_characters
