#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>

namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The well-formed sequence that ends the text, if there is one: back over at most three
// continuation bytes to a possible lead, then decoded forwards.
QMUTF8Decoded decodeLast(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && isContinuation(text[start])) {
        --start;
    }
    const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, start);
    if (decoded.isValid() && start + decoded.length == text.size()) {
        return decoded;
    }
    return {QMUTF8ReplacementCharacter, 1, decoded.isValid() ? QMUTF8Error::truncated : decoded.error};
}

template <class Predicate> std::string_view trimScalars(std::string_view text, Predicate isTrimmed) {
    while (!text.empty()) {
        const QMUTF8Decoded first = QMUTF8DecodeNext(text, 0);
        if (!first.isValid() || !isTrimmed(first.scalar)) {
            break;
        }
        text.remove_prefix(first.length);
    }
    while (!text.empty()) {
        const QMUTF8Decoded last = decodeLast(text);
        if (!last.isValid() || !isTrimmed(last.scalar)) {
            break;
        }
        text.remove_suffix(last.length);
    }
    return text;
}

} // namespace

bool QMTextIsUnicodeLineBreak(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool QMTextIsUnicodeSpaceOrTab(char32_t scalar) {
    switch (scalar) {
    case 0x09:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return scalar >= 0x2000 && scalar <= 0x200A;
    }
}

bool QMTextIsUnicodeWhitespace(char32_t scalar) {
    return QMTextIsUnicodeSpaceOrTab(scalar) || QMTextIsUnicodeLineBreak(scalar);
}

std::string_view QMTextTrimASCIIWhitespace(std::string_view text) {
    while (!text.empty() && QMTextIsASCIIWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return QMTextTrimLeadingASCIIWhitespace(text);
}

std::string_view QMTextTrimLeadingASCIIWhitespace(std::string_view text) {
    while (!text.empty() && QMTextIsASCIIWhitespace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view QMTextTrimBytes(std::string_view text, std::string_view bytes) {
    const std::size_t first = text.find_first_not_of(bytes);
    if (first == std::string_view::npos) {
        return text.substr(text.size());
    }
    return text.substr(first, text.find_last_not_of(bytes) - first + 1);
}

std::string_view QMTextTrimUnicodeWhitespace(std::string_view text) {
    return trimScalars(text, QMTextIsUnicodeWhitespace);
}

std::string_view QMTextTrimUnicodeSpacesAndTabs(std::string_view text) {
    return trimScalars(text, QMTextIsUnicodeSpaceOrTab);
}
