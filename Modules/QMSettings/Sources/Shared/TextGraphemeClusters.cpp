#include "Take/ClipMetadataCharacterClasses.h"

#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/Shared/TextGraphemeClusters.h>

namespace text_grapheme_clusters {

// One set of Unicode tables serves the whole module: segmentation and decoding come from the
// naming rules' tables, numeric types from the clip metadata character classes.

std::vector<Character> characters(std::string_view text) {
    std::vector<Character> result;
    std::size_t offset = 0;
    for (const std::size_t length : naming_unicode::graphemeClusterLengths(text)) {
        Character character;
        character.byteOffset = offset;
        character.byteLength = length;
        for (std::size_t at = offset; at < offset + length;) {
            const naming_unicode::DecodedScalar decoded = naming_unicode::decodeScalar(text, at);
            character.scalars.push_back(decoded.scalar);
            at += decoded.length;
        }
        result.push_back(std::move(character));
        offset += length;
    }
    return result;
}

bool isNumeric(char32_t scalar) {
    return clip_metadata_characters::isNumber(scalar);
}

bool isWellFormedUTF8(std::string_view text) {
    return naming_unicode::isValidUTF8(text);
}

void appendUTF8(std::string& out, char32_t scalar) {
    naming_unicode::appendUTF8(out, scalar);
}

} // namespace text_grapheme_clusters
