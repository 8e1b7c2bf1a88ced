#include "DeviceIdentityText.h"

#include <QMText/QMTextASCIICase.h>
#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <charconv>
#include <locale.h>
#include <wctype.h>

namespace DeviceIdentityText {
namespace {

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

char32_t simpleLowercase(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<unsigned char>(QMTextASCIILowercased(static_cast<char>(codePoint)));
    }
    const locale_t tables = unicodeCharacterTables();
    if (tables == static_cast<locale_t>(nullptr)) {
        return codePoint;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(codePoint), tables));
}

} // namespace

bool isWhiteSpace(char32_t codePoint) {
    return QMTextIsUnicodeWhitespace(codePoint);
}

std::string_view trimmed(std::string_view text) {
    return QMTextTrimUnicodeWhitespace(text);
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
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, position);
        if (decoded.isValid() && isWhiteSpace(decoded.scalar)) {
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
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, position);
        if (!decoded.isValid()) {
            out.append(text.substr(position, decoded.length));
        } else if (decoded.scalar == 0x0130) {
            // The one letter whose full lower-case mapping is two code points: i and a combining dot.
            out += "i\xCC\x87";
        } else {
            QMUTF8Append(out, simpleLowercase(decoded.scalar));
        }
        position += decoded.length;
    }
    return out;
}

bool hasPrefixIgnoringCase(std::string_view text, std::string_view asciiPrefix) {
    return QMTextStartsWithIgnoringASCIICase(text, asciiPrefix);
}

bool equalsIgnoringCase(std::string_view text, std::string_view asciiText) {
    return QMTextEqualsIgnoringASCIICase(text, asciiText);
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
