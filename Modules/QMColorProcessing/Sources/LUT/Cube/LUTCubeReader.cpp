#include "LUT/Cube/LUTCubeReader.h"

#include <QMText/QMTextASCIICase.h>
#include <QMText/QMTextWhitespace.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

constexpr std::int64_t minimumSize = 2;
constexpr std::int64_t maximumSize = 256;
// Room for the common 33-point lattice at most before rows arrive: a declared size alone never
// reserves more.
constexpr std::int64_t reservedRows = 33 * 33 * 33;
constexpr float domainTolerance = 1e-6f;

using Failure = QMUnexpected<LUTCubeParseError>;

// The rules a dialect names; everything else below is shared.
struct DialectRules {
    std::string_view lineEnds;
    std::string_view tokenSeparators;
    bool trimsUnicodeSpaces;
    bool refusesOutOfRangeNumbers;
};

constexpr DialectRules rulesOf(LUTCubeDialect dialect) {
    switch (dialect) {
    case LUTCubeDialect::preview:
        return {"\r\n", " \t", true, false};
    case LUTCubeDialect::baker:
        return {"\n", " \t\r\v\f", false, true};
    }
    return {"\r\n", " \t", true, false};
}

// Without spaces, tabs and the other Unicode space separators (UTF-8) at both ends.
std::string_view trimmed(std::string_view text) {
    return QMTextTrimUnicodeSpacesAndTabs(text);
}

// The next non-empty line of `text` from `position`, with `position` moved past its end; absent at
// the end of the text. Lines are walked one at a time so that a large file does not cost a second
// index of itself.
std::optional<std::string_view> nextNonEmptyLine(std::string_view text, std::size_t& position,
                                                 std::string_view lineEnds) {
    while (position < text.size()) {
        const auto start = position;
        const auto end = std::min(text.find_first_of(lineEnds, start), text.size());
        position = end + 1;
        if (end > start) {
            return text.substr(start, end - start);
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> tokens(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        i = std::min(line.find_first_not_of(separators, i), line.size());
        const auto start = i;
        i = std::min(line.find_first_of(separators, i), line.size());
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

locale_t posixLocale() {
    // Created once and never freed: the process-wide "C" locale for number reading.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The whole token as a 32-bit float read like strtof in the POSIX locale; infinity and NaN are
// returned as read.
std::optional<float> number(std::string_view token, const DialectRules& rules) {
    if (token.empty()) {
        return std::nullopt;
    }
    // strtof would skip leading white space (including a vertical tab or form feed).
    const char first = token.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\v' || first == '\f') {
        return std::nullopt;
    }
    const std::string copy(token); // strtof needs a terminated string
    if (copy.size() != std::char_traits<char>::length(copy.c_str())) {
        return std::nullopt; // an embedded NUL would end the read early
    }
    char* end = nullptr;
    errno = 0;
    const float value = strtof_l(copy.c_str(), &end, posixLocale());
    if (end != copy.c_str() + copy.size() || (rules.refusesOutOfRangeNumbers && errno == ERANGE)) {
        return std::nullopt;
    }
    return value;
}

// An optional sign and decimal digits within the signed 64-bit range.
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

struct ReadState {
    DialectRules rules;
    std::int64_t size = 0;
    bool domainMinSeen = false;
    bool domainMaxSeen = false;
    std::optional<std::string> title;
    std::vector<float> rgb;
    // Rows past size³ are only counted: the text is refused anyway and need not be held.
    std::int64_t rowCount = 0;
};

// What follows the keyword, without quotes and spaces around it.
std::string titleOf(std::string_view line, std::string_view keyword) {
    const auto afterKeyword = static_cast<std::size_t>(keyword.data() - line.data()) + keyword.size();
    auto rest = trimmed(line.substr(afterKeyword));
    while (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && rest.back() == '"') {
        rest.remove_suffix(1);
    }
    return std::string(rest);
}

std::optional<LUTCubeParseError> readSize(ReadState& state, const std::vector<std::string_view>& tokens) {
    if (state.size != 0 || tokens.size() != 2) {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::sizeParse);
    }
    const auto value = integer(tokens[1]);
    if (!value) {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::sizeParse);
    }
    if (*value < minimumSize || *value > maximumSize) {
        return LUTCubeParseError::sizeOutOfRange(*value);
    }
    state.size = *value;
    state.rgb.reserve(static_cast<std::size_t>(std::min(state.size * state.size * state.size, reservedRows)) *
                      3);
    return std::nullopt;
}

std::optional<LUTCubeParseError> readDomain(const ReadState& state, bool& seen, float expected,
                                            const std::vector<std::string_view>& tokens) {
    auto refused = LUTCubeParseError::domain(std::string(tokens[0]));
    if (tokens.size() != 4 || seen) {
        return refused;
    }
    for (std::size_t i = 1; i < 4; ++i) {
        const auto value = number(tokens[i], state.rules);
        if (!value || !std::isfinite(*value) || !(std::fabs(*value - expected) <= domainTolerance)) {
            return refused;
        }
    }
    seen = true;
    return std::nullopt;
}

std::optional<LUTCubeParseError> readRow(ReadState& state, const std::vector<std::string_view>& tokens) {
    const auto refused = LUTCubeParseError::of(LUTCubeParseError::Kind::rgb);
    if (state.size == 0 || tokens.size() != 3) {
        return refused;
    }
    std::array<float, 3> entry{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = number(tokens[i], state.rules);
        if (!value || !std::isfinite(*value)) {
            return refused;
        }
        entry[i] = std::fmin(std::fmax(*value, 0.0f), 1.0f);
    }
    if (state.rowCount < state.size * state.size * state.size) {
        state.rgb.insert(state.rgb.end(), entry.begin(), entry.end());
    }
    ++state.rowCount;
    return std::nullopt;
}

std::optional<LUTCubeParseError> readLine(ReadState& state, std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    if (state.rules.trimsUnicodeSpaces) {
        line = trimmed(line);
    }
    const auto parts = tokens(line, state.rules.tokenSeparators);
    if (parts.empty()) {
        return std::nullopt;
    }
    // Keywords are plain ASCII and ignore case.
    const auto is = [&](std::string_view keyword) {
        return QMTextEqualsIgnoringASCIICase(parts[0], keyword);
    };
    if (is("TITLE")) {
        state.title = titleOf(line, parts[0]);
        return std::nullopt;
    }
    if (is("LUT_3D_SIZE")) {
        return readSize(state, parts);
    }
    if (is("DOMAIN_MIN")) {
        return readDomain(state, state.domainMinSeen, 0.0f, parts);
    }
    if (is("DOMAIN_MAX")) {
        return readDomain(state, state.domainMaxSeen, 1.0f, parts);
    }
    if (is("LUT_1D_SIZE")) {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::unsupported1D);
    }
    return readRow(state, parts);
}

} // namespace

namespace LUTCubeReader {

QMExpected<LUTCubeLattice, LUTCubeParseError> read(std::string_view text, LUTCubeDialect dialect) {
    ReadState state;
    state.rules = rulesOf(dialect);
    std::size_t position = 0;
    while (const auto line = nextNonEmptyLine(text, position, state.rules.lineEnds)) {
        if (auto failure = readLine(state, *line)) {
            return Failure(std::move(*failure));
        }
    }
    if (state.size == 0) {
        return Failure(LUTCubeParseError::of(LUTCubeParseError::Kind::noHeader));
    }
    const auto expected = state.size * state.size * state.size;
    if (state.rowCount != expected) {
        return Failure(LUTCubeParseError::entryCountMismatch(state.rowCount, expected, state.size));
    }
    LUTCubeLattice lattice;
    lattice.size = state.size;
    lattice.title = std::move(state.title);
    lattice.rgb = std::move(state.rgb);
    return lattice;
}

} // namespace LUTCubeReader
