#include "Naming/NamingTemplateTape.h"

#include <QMSettings/Naming/NamingRulesUnicode.h>

std::vector<std::uint8_t> namingTemplateBraceTape(std::string_view text) {
    std::vector<std::uint8_t> tape;
    tape.reserve(text.size());
    std::size_t offset = 0;
    for (std::size_t length : naming_unicode::graphemeClusterLengths(text)) {
        std::uint8_t mark = 0;
        if (length == 1 && text[offset] == '{') {
            mark = 1;
        } else if (length == 1 && text[offset] == '}') {
            mark = 2;
        }
        tape.push_back(mark);
        tape.insert(tape.end(), length - 1, 0);
        offset += length;
    }
    return tape;
}
