#include <QMFoundationKit/QMUTF8.h>
#include <cstdint>

namespace {

// The length of the well-formed sequence that starts at the offset, or 0 when none does
// (the table of well-formed byte sequences in the Unicode standard, chapter 3).
std::size_t sequenceLength(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(text[offset + index]); };
    const std::size_t available = text.size() - offset;
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms below U+0800 and no surrogates.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // No overlong forms below U+10000 and nothing above U+10FFFF.
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (available < length || byte(1) < secondLow || byte(1) > secondHigh) {
        return 0;
    }
    for (std::size_t index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::size_t QMUTF8ValidPrefixLength(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t length = sequenceLength(text, offset);
        if (length == 0) {
            break;
        }
        offset += length;
    }
    return offset;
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
