#include <QMSettings/Capture/ObservedFormatLabel.h>
#include <QMSettings/Shared/TextGraphemeClusters.h>

namespace ObservedFormatLabel {

namespace {

using text_grapheme_clusters::Character;

bool isNumeric(const Character& character) {
    return text_grapheme_clusters::isNumeric(character.scalars.front());
}

bool isLowercaseX(const Character& character) {
    return character.scalars.size() == 1 && character.scalars.front() == U'x';
}

} // namespace

std::optional<Parts> parts(std::string_view label) {
    const std::vector<Character> characters = text_grapheme_clusters::characters(label);
    std::size_t index = 0;
    while (index < characters.size() && (isNumeric(characters[index]) || isLowercaseX(characters[index]))) {
        ++index;
    }
    if (index == characters.size()) {
        return std::nullopt;
    }
    const std::size_t scanStart = characters[index].byteOffset;
    std::size_t rateIndex = index + 1;
    while (rateIndex < characters.size() && !isNumeric(characters[rateIndex])) {
        ++rateIndex;
    }
    if (rateIndex == characters.size()) {
        return std::nullopt;
    }
    const std::size_t rateStart = characters[rateIndex].byteOffset;
    return Parts{std::string(label.substr(0, scanStart)),
                 std::string(label.substr(scanStart, rateStart - scanStart)),
                 std::string(label.substr(rateStart))};
}

} // namespace ObservedFormatLabel
