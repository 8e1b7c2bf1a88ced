#include "LUTCubeText.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace LUTCubeText {
namespace {

// The byte length of the Unicode space separator (or tab) that starts `text`, else 0.
std::size_t leadingSpaceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty()) {
        return 0;
    }
    if (text[0] == ' ' || text[0] == '\t') {
        return 1;
    }
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) == 0xA0) { // U+00A0
        return 2;
    }
    if (text.size() >= 3) {
        const unsigned c0 = byte(0), c1 = byte(1), c2 = byte(2);
        if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) { // U+1680
            return 3;
        }
        if (c0 == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xAF)) { // U+2000–200A, 202F
            return 3;
        }
        if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) { // U+205F
            return 3;
        }
        if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) { // U+3000
            return 3;
        }
    }
    return 0;
}

// The byte length of the space separator that ends `text`, else 0.
std::size_t trailingSpaceLength(std::string_view text) {
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (text.size() >= length && leadingSpaceLength(text.substr(text.size() - length)) == length) {
            return length;
        }
    }
    return 0;
}

locale_t posixLocale() {
    // Created once and never freed: the process-wide "C" locale for number reading.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::optional<std::string_view> nextNonEmptyLine(std::string_view text, std::size_t& position) {
    while (position < text.size()) {
        const auto start = position;
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        position = end;
        if (position < text.size()) {
            const bool crlf =
                text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n';
            position += crlf ? 2 : 1;
        }
        if (end > start) {
            return text.substr(start, end - start);
        }
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    while (const auto length = leadingSpaceLength(text)) {
        text.remove_prefix(length);
    }
    while (const auto length = trailingSpaceLength(text)) {
        text.remove_suffix(length);
    }
    return text;
}

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const auto start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

std::optional<float> number(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    // strtof would skip leading white space (including a NUL-free vertical tab or form feed).
    const char first = token.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\v' || first == '\f') {
        return std::nullopt;
    }
    const std::string copy(token); // strtof needs a terminated string
    if (copy.size() != std::char_traits<char>::length(copy.c_str())) {
        return std::nullopt; // an embedded NUL would end the read early
    }
    char* end = nullptr;
    const float value = strtof_l(copy.c_str(), &end, posixLocale());
    if (end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> integer(std::string_view token) {
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') {
            return std::nullopt;
        }
    }
    if (token.empty() || (token.size() == 1 && token.front() == '-')) {
        return std::nullopt;
    }
    long long value = 0;
    const auto* end = token.data() + token.size();
    const auto [pointer, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc{} || pointer != end) {
        return std::nullopt;
    }
    return value;
}

std::string upperCased(std::string_view token) {
    std::string result(token);
    for (auto& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

} // namespace LUTCubeText
