#include "DeviceIdentityText.h"

#include <charconv>
#include <locale.h>
#include <wctype.h>

namespace DeviceIdentityText {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// Decodes the sequence at the start of text (not empty). Overlong forms, surrogates and values past
// U+10FFFF are invalid and consume one byte.
Decoded decodeFirst(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return {0xFFFD, 1, false};
    }
    if (text.size() < length) {
        return {0xFFFD, 1, false};
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto continuation = static_cast<unsigned char>(text[index]);
        if ((continuation & 0xC0) != 0x80) {
            return {0xFFFD, 1, false};
        }
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {0xFFFD, 1, false};
    }
    return {codePoint, length, true};
}

void appendUTF8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// The C library's UTF-8 character tables, opened once and never changed: the mapping must not
// follow the user's locale.
locale_t unicodeCharacterTables() {
    static const locale_t tables = [] {
        locale_t opened = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (opened == static_cast<locale_t>(nullptr)) {
            opened = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        }
        return opened;
    }();
    return tables;
}

char32_t asciiLower(char32_t codePoint) {
    return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + ('a' - 'A') : codePoint;
}

char32_t simpleLowercase(char32_t codePoint) {
    if (codePoint < 0x80) {
        return asciiLower(codePoint);
    }
    const locale_t tables = unicodeCharacterTables();
    if (tables == static_cast<locale_t>(nullptr)) {
        return codePoint;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(codePoint), tables));
}

char asciiLowerByte(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

} // namespace

bool isWhiteSpace(char32_t codePoint) {
    switch (codePoint) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return codePoint >= 0x2000 && codePoint <= 0x200A;
    }
}

std::string_view trimmed(std::string_view text) {
    // Leading side: walk forward over white space.
    while (!text.empty()) {
        const Decoded first = decodeFirst(text);
        if (!first.valid || !isWhiteSpace(first.codePoint)) {
            break;
        }
        text.remove_prefix(first.length);
    }
    // Trailing side: step back to the start of the last sequence (at most 4 bytes), then test it.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const Decoded last = decodeFirst(text.substr(start));
        if (!last.valid || start + last.length != text.size() || !isWhiteSpace(last.codePoint)) {
            break;
        }
        text.remove_suffix(last.length);
    }
    return text;
}

std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
}

std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const Decoded decoded = decodeFirst(text.substr(position));
        if (decoded.valid && isWhiteSpace(decoded.codePoint)) {
            if (position > pieceStart) {
                pieces.push_back(text.substr(pieceStart, position - pieceStart));
            }
            pieceStart = position + decoded.length;
        }
        position += decoded.length;
    }
    if (text.size() > pieceStart) {
        pieces.push_back(text.substr(pieceStart));
    }
    return pieces;
}

std::string lowercased(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const Decoded decoded = decodeFirst(text.substr(position));
        if (!decoded.valid) {
            out.push_back(text[position]);
        } else if (decoded.codePoint == 0x0130) {
            // The one letter whose full lower-case mapping is two code points: i and a combining dot.
            out += "i\xCC\x87";
        } else {
            appendUTF8(out, simpleLowercase(decoded.codePoint));
        }
        position += decoded.length;
    }
    return out;
}

bool hasPrefixIgnoringCase(std::string_view text, std::string_view asciiPrefix) {
    return text.size() >= asciiPrefix.size() &&
           equalsIgnoringCase(text.substr(0, asciiPrefix.size()), asciiPrefix);
}

bool equalsIgnoringCase(std::string_view text, std::string_view asciiText) {
    if (text.size() != asciiText.size()) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (asciiLowerByte(text[index]) != asciiLowerByte(asciiText[index])) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> lastOccurrenceIgnoringCase(std::string_view text, std::string_view asciiNeedle) {
    if (asciiNeedle.size() > text.size()) {
        return std::nullopt;
    }
    for (std::size_t start = text.size() - asciiNeedle.size() + 1; start-- > 0;) {
        if (equalsIgnoringCase(text.substr(start, asciiNeedle.size()), asciiNeedle)) {
            return start;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> parseDecimalInt64(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    for (char character : text) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr std::uint64_t largestPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > largestPositive + 1) {
            return std::nullopt;
        }
        return magnitude == largestPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largestPositive) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

bool isHex(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char character : text) {
        const bool digit = character >= '0' && character <= '9';
        const bool lower = character >= 'a' && character <= 'f';
        const bool upper = character >= 'A' && character <= 'F';
        if (!digit && !lower && !upper) {
            return false;
        }
    }
    return true;
}

} // namespace DeviceIdentityText
