#include "Look/LookFileText.h"

#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <system_error>

namespace look_file_text {

namespace {

// The C locale, made once and never changed, so number reading ignores the process locale.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::vector<std::string_view> splitOnWhitespace(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t itemStart = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto decoded = naming_unicode::decodeScalar(text, offset);
        const bool separator = decoded.valid && naming_unicode::isWhiteSpaceOrNewline(decoded.scalar);
        if (separator && offset > itemStart) {
            items.push_back(text.substr(itemStart, offset - itemStart));
        }
        offset += decoded.length;
        if (separator) {
            itemStart = offset;
        }
    }
    if (text.size() > itemStart) {
        items.push_back(text.substr(itemStart));
    }
    return items;
}

std::vector<std::string_view> splitOnSpaces(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        if (end > start) {
            items.push_back(text.substr(start, end - start));
        }
        if (space == std::string_view::npos) {
            break;
        }
        start = space + 1;
    }
    return items;
}

std::optional<double> wholeDouble(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const unsigned char first = static_cast<unsigned char>(text.front());
    // strtod would skip leading white space; a number here starts at its first byte.
    if (first == ' ' || (first >= 0x09 && first <= 0x0D)) {
        return std::nullopt;
    }
    // An embedded NUL would end the C string early and hide the rest of the text.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string terminated(text);
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> wholeDecimalInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string formattedMixAmount(double value) {
    const double amount = ColorMixAmountPolicy::normalized(value, 1.0);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, amount == 0.0 ? 0.0 : amount,
                                            std::chars_format::general, 17);
    if (error != std::errc()) {
        return {};
    }
    return std::string(buffer, end);
}

} // namespace look_file_text
