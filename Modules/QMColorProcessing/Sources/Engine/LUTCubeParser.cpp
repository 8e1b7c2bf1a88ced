#include "LUTCubeText.h"

#include <QMColorProcessing/LUTCubeParser.h>
#include <array>
#include <cmath>
#include <string>

namespace {

constexpr std::int64_t minimumSize = 2;
constexpr std::int64_t maximumSize = 256;
// Room for the common 33-point lattice before reading.
constexpr std::size_t reservedEntries = 33 * 33 * 33;
constexpr float domainTolerance = 1e-6f;

using Entry = std::array<float, 3>;
using Failure = QMUnexpected<LUTCubeParseError>;

struct ParseState {
    std::int64_t size = 0;
    bool sizeSeen = false;
    bool domainMinSeen = false;
    bool domainMaxSeen = false;
    std::optional<std::string> title;
    std::vector<Entry> entries;
    // Rows past size³ are only counted: the text is refused anyway and need not be held.
    std::int64_t rowCount = 0;
};

std::string titleOf(std::string_view line) {
    auto rest = LUTCubeText::trimmed(line.substr(5));
    while (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && rest.back() == '"') {
        rest.remove_suffix(1);
    }
    return std::string(rest);
}

std::optional<LUTCubeParseError> readSize(ParseState& state, const std::vector<std::string_view>& tokens) {
    if (state.sizeSeen || tokens.size() != 2) {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::sizeParse);
    }
    const auto value = LUTCubeText::integer(tokens[1]);
    if (!value) {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::sizeParse);
    }
    if (*value < minimumSize || *value > maximumSize) {
        return LUTCubeParseError::sizeOutOfRange(*value);
    }
    state.size = *value;
    state.sizeSeen = true;
    return std::nullopt;
}

std::optional<LUTCubeParseError> readDomain(bool& seen, float expected,
                                            const std::vector<std::string_view>& tokens) {
    auto refused = LUTCubeParseError::domain(std::string(tokens[0]));
    if (tokens.size() != 4 || seen) {
        return refused;
    }
    for (std::size_t i = 1; i < 4; ++i) {
        const auto value = LUTCubeText::number(tokens[i]);
        if (!value || !std::isfinite(*value) || !(std::fabs(*value - expected) <= domainTolerance)) {
            return refused;
        }
    }
    seen = true;
    return std::nullopt;
}

std::optional<LUTCubeParseError> readRow(ParseState& state, const std::vector<std::string_view>& tokens) {
    const auto refused = LUTCubeParseError::of(LUTCubeParseError::Kind::rgb);
    if (!state.sizeSeen || tokens.size() != 3) {
        return refused;
    }
    Entry entry{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = LUTCubeText::number(tokens[i]);
        if (!value || !std::isfinite(*value)) {
            return refused;
        }
        entry[i] = std::fmin(std::fmax(*value, 0.0f), 1.0f);
    }
    const auto expected = state.size * state.size * state.size;
    if (state.rowCount < expected) {
        state.entries.push_back(entry);
    }
    ++state.rowCount;
    return std::nullopt;
}

std::optional<LUTCubeParseError> readLine(ParseState& state, std::string_view rawLine) {
    if (const auto hash = rawLine.find('#'); hash != std::string_view::npos) {
        rawLine = rawLine.substr(0, hash);
    }
    const auto line = LUTCubeText::trimmed(rawLine);
    if (line.empty()) {
        return std::nullopt;
    }
    const auto tokens = LUTCubeText::tokens(line);
    const auto keyword = LUTCubeText::upperCased(tokens[0]);
    if (keyword == "TITLE") {
        state.title = titleOf(line);
        return std::nullopt;
    }
    if (keyword == "LUT_3D_SIZE") {
        return readSize(state, tokens);
    }
    if (keyword == "DOMAIN_MIN") {
        return readDomain(state.domainMinSeen, 0.0f, tokens);
    }
    if (keyword == "DOMAIN_MAX") {
        return readDomain(state.domainMaxSeen, 1.0f, tokens);
    }
    if (keyword == "LUT_1D_SIZE") {
        return LUTCubeParseError::of(LUTCubeParseError::Kind::unsupported1D);
    }
    return readRow(state, tokens);
}

} // namespace

QMExpected<LUTCubeParseResult, LUTCubeParseError> LUTCubeParser::parse(std::string_view text) {
    ParseState state;
    state.entries.reserve(reservedEntries);
    std::size_t position = 0;
    while (const auto line = LUTCubeText::nextNonEmptyLine(text, position)) {
        if (auto failure = readLine(state, *line)) {
            return Failure(std::move(*failure));
        }
    }
    if (state.size < 1) {
        return Failure(LUTCubeParseError::of(LUTCubeParseError::Kind::noHeader));
    }
    const auto expected = state.size * state.size * state.size;
    if (state.rowCount != expected) {
        return Failure(LUTCubeParseError::entryCountMismatch(state.rowCount, expected, state.size));
    }
    LUTCubeParseResult result;
    result.size = state.size;
    result.title = std::move(state.title);
    result.rgbaFloat32.reserve(static_cast<std::size_t>(expected) * 4);
    for (const auto& entry : state.entries) {
        result.rgbaFloat32.insert(result.rgbaFloat32.end(), {entry[0], entry[1], entry[2], 1.0f});
    }
    return result;
}
