#include <QMText/QMUTF8.h>

namespace {

QMUTF8Decoded illFormed(std::size_t length, QMUTF8Error error) {
    return {QMUTF8ReplacementCharacter, length, error};
}

bool isContinuation(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

} // namespace

QMUTF8Decoded QMUTF8DecodeNext(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return illFormed(0, QMUTF8Error::truncated);
    }
    const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(text[offset + index]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, QMUTF8Error::none};
    }
    // The well-formed byte sequences of the Unicode standard (chapter 3): the lead fixes the length,
    // and for some leads the range of the second byte, which is what rules out overlong forms,
    // surrogates and values above U+10FFFF.
    std::size_t length = 0;
    char32_t scalar = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    QMUTF8Error belowLow = QMUTF8Error::missingContinuation;
    QMUTF8Error aboveHigh = QMUTF8Error::missingContinuation;
    if (lead <= 0xBF) {
        return illFormed(1, QMUTF8Error::unexpectedContinuation);
    } else if (lead <= 0xC1) {
        return illFormed(1, QMUTF8Error::overlong);
    } else if (lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
    } else if (lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
        if (lead == 0xE0) {
            secondLow = 0xA0;
            belowLow = QMUTF8Error::overlong;
        } else if (lead == 0xED) {
            secondHigh = 0x9F;
            aboveHigh = QMUTF8Error::surrogate;
        }
    } else if (lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90;
            belowLow = QMUTF8Error::overlong;
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;
            aboveHigh = QMUTF8Error::beyondUnicode;
        }
    } else if (lead <= 0xF7) {
        return illFormed(1, QMUTF8Error::beyondUnicode);
    } else {
        return illFormed(1, QMUTF8Error::invalidByte);
    }
    for (std::size_t index = 1; index < length; ++index) {
        if (offset + index >= text.size()) {
            return illFormed(index, QMUTF8Error::truncated);
        }
        const std::uint8_t next = byte(index);
        if (!isContinuation(next)) {
            return illFormed(index, QMUTF8Error::missingContinuation);
        }
        if (index == 1 && next < secondLow) {
            return illFormed(1, belowLow);
        }
        if (index == 1 && next > secondHigh) {
            return illFormed(1, aboveHigh);
        }
        scalar = (scalar << 6) | (next & 0x3F);
    }
    return {scalar, length, QMUTF8Error::none};
}

std::size_t QMUTF8ValidPrefixLength(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
        if (!decoded.isValid()) {
            break;
        }
        offset += decoded.length;
    }
    return offset;
}

void QMUTF8Append(std::string& out, char32_t scalar) {
    if (!QMUTF8IsScalar(scalar)) {
        scalar = QMUTF8ReplacementCharacter;
    }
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

std::string QMUTF8Repaired(std::string_view text) {
    std::size_t valid = QMUTF8ValidPrefixLength(text);
    if (valid == text.size()) {
        return std::string(text);
    }
    std::string repaired;
    repaired.reserve(text.size() + 2);
    while (!text.empty()) {
        repaired.append(text.substr(0, valid));
        if (valid == text.size()) {
            break;
        }
        const QMUTF8Decoded bad = QMUTF8DecodeNext(text, valid);
        QMUTF8Append(repaired, QMUTF8ReplacementCharacter);
        text.remove_prefix(valid + bad.length);
        valid = QMUTF8ValidPrefixLength(text);
    }
    return repaired;
}

std::string QMUTF8EscapedForDiagnostics(std::string_view text) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t valid = QMUTF8ValidPrefixLength(text);
        escaped.append(text.substr(0, valid));
        if (valid == text.size()) {
            break;
        }
        const auto bad = static_cast<std::uint8_t>(text[valid]);
        escaped += "\\x";
        escaped += kDigits[bad >> 4];
        escaped += kDigits[bad & 0x0F];
        text.remove_prefix(valid + 1);
    }
    return escaped;
}
