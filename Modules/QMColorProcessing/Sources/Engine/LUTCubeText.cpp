#include "LUTCubeText.h"

#include <QMText/QMTextWhitespace.h>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace LUTCubeText {
namespace {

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
    return QMTextTrimUnicodeSpacesAndTabs(text);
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
