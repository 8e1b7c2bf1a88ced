#include "QMLocalizationPlaceholderScanner.h"

#include <QMLocalization/QMLocalizationFormat.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Token = QMLocalizationPlaceholderToken;

// A text split into literal runs and placeholders; "%%" is already a literal "%".
struct Piece {
    std::string_view literal;
    std::optional<Token> placeholder;
};

struct ParsedFormat {
    std::vector<Piece> pieces;
    std::size_t placeholderCount = 0;
    bool positional = false;
};

QMExpected<ParsedFormat, QMLocalizationFormatError> parse(std::string_view format) {
    ParsedFormat parsed;
    bool sawPlain = false;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const Token token = QMLocalizationScanPlaceholder(format, i);
        if (token.kind == Token::Kind::malformed) {
            return QMUnexpected(QMLocalizationFormatError::malformedPlaceholder);
        }
        if (token.kind == Token::Kind::percent) {
            // Keep the first "%" in the literal run, drop the second.
            parsed.pieces.push_back({format.substr(runStart, i + 1 - runStart), std::nullopt});
            i += token.length;
            runStart = i;
            continue;
        }
        parsed.pieces.push_back({format.substr(runStart, i - runStart), token});
        ++parsed.placeholderCount;
        (token.position == 0 ? sawPlain : parsed.positional) = true;
        i += token.length;
        runStart = i;
    }
    parsed.pieces.push_back({format.substr(runStart), std::nullopt});
    if (sawPlain && parsed.positional) {
        return QMUnexpected(QMLocalizationFormatError::malformedPlaceholder);
    }
    return parsed;
}

// Checks the argument count: one argument per placeholder, or with positions every position
// from 1 to the number of arguments used and none beyond.
bool countsMatch(const ParsedFormat& parsed, std::size_t argumentCount) {
    if (!parsed.positional) {
        return parsed.placeholderCount == argumentCount;
    }
    std::vector<bool> used(argumentCount, false);
    for (const auto& piece : parsed.pieces) {
        if (!piece.placeholder) {
            continue;
        }
        const std::size_t index = piece.placeholder->position - 1;
        if (index >= argumentCount) {
            return false;
        }
        used[index] = true;
    }
    return std::all_of(used.begin(), used.end(), [](bool value) { return value; });
}

template <class Integer> void appendInteger(std::string& out, Integer value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Appends the argument as its placeholder asks, or fails for a mismatch.
bool appendArgument(std::string& out, const Token& token, const QMLocalizationFormatArgument& argument) {
    const auto& storage = argument.storage();
    switch (token.conversion) {
    case QMLocalizationConversion::object:
        if (const auto* text = std::get_if<std::string>(&storage)) {
            out += *text;
            return true;
        }
        return false;
    case QMLocalizationConversion::signedInteger:
        if (const auto* value = std::get_if<std::int64_t>(&storage)) {
            appendInteger(out, *value);
            return true;
        }
        if (const auto* value = std::get_if<std::uint64_t>(&storage);
            value && *value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            appendInteger(out, *value);
            return true;
        }
        return false;
    case QMLocalizationConversion::unsignedInteger:
        if (const auto* value = std::get_if<std::uint64_t>(&storage)) {
            appendInteger(out, *value);
            return true;
        }
        if (const auto* value = std::get_if<std::int64_t>(&storage); value && *value >= 0) {
            appendInteger(out, static_cast<std::uint64_t>(*value));
            return true;
        }
        return false;
    case QMLocalizationConversion::real:
        if (const auto* value = std::get_if<double>(&storage)) {
            if (!std::isfinite(*value)) {
                // What printf writes for these, without a sign for NaN.
                out += std::isnan(*value) ? "nan" : (*value < 0 ? "-inf" : "inf");
                return true;
            }
            // Fixed notation of a double needs at most 309 integer digits, a sign, a point and
            // the decimals.
            std::array<char, 340> buffer{};
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value,
                                              std::chars_format::fixed, token.precision);
            if (result.ec != std::errc{}) {
                return false;
            }
            out.append(buffer.data(), result.ptr);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

QMExpected<std::string, QMLocalizationFormatError>
QMLocalizationFormat(std::string_view format, std::span<const QMLocalizationFormatArgument> arguments) {
    auto parsed = parse(format);
    if (!parsed) {
        return QMUnexpected(parsed.error());
    }
    if (!countsMatch(*parsed, arguments.size())) {
        return QMUnexpected(QMLocalizationFormatError::argumentCountMismatch);
    }
    std::string out;
    out.reserve(format.size() + 16 * arguments.size());
    std::size_t next = 0;
    for (const auto& piece : parsed->pieces) {
        out += piece.literal;
        if (!piece.placeholder) {
            continue;
        }
        const std::size_t index = parsed->positional ? piece.placeholder->position - 1 : next++;
        if (!appendArgument(out, *piece.placeholder, arguments[index])) {
            return QMUnexpected(QMLocalizationFormatError::argumentTypeMismatch);
        }
    }
    return out;
}

QMLocalizationPlaceholderSignature QMLocalizationPlaceholders(std::string_view text) {
    QMLocalizationPlaceholderSignature signature;
    std::vector<std::string> positional;
    bool sawPlain = false;
    bool sawPositional = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        const Token token = QMLocalizationScanPlaceholder(text, i);
        i += token.length;
        if (token.kind != Token::Kind::placeholder) {
            continue;
        }
        if (token.position == 0) {
            sawPlain = true;
            signature.conversions.emplace_back(token.spelling);
            continue;
        }
        sawPositional = true;
        if (positional.size() < token.position) {
            positional.resize(token.position);
        }
        auto& slot = positional[token.position - 1];
        if (!slot.empty() && slot != token.spelling) {
            signature.inconsistent = true;
        }
        slot = std::string(token.spelling);
    }
    if (sawPositional) {
        if (sawPlain) {
            signature.inconsistent = true;
        }
        if (std::any_of(positional.begin(), positional.end(),
                        [](const auto& slot) { return slot.empty(); })) {
            signature.inconsistent = true;
        }
        signature.conversions.insert(signature.conversions.end(), positional.begin(), positional.end());
    }
    return signature;
}
