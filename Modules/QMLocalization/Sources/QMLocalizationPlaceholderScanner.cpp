#include "QMLocalizationPlaceholderScanner.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The conversion starting at text[at], or a malformed token.
QMLocalizationPlaceholderToken scanConversion(std::string_view text, std::size_t at) {
    using Token = QMLocalizationPlaceholderToken;
    Token token;
    const std::string_view rest = text.substr(at);
    auto make = [&](QMLocalizationConversion conversion, std::size_t length, int precision) {
        token.kind = Token::Kind::placeholder;
        token.conversion = conversion;
        token.precision = precision;
        token.spelling = rest.substr(0, length);
        token.length = length;
        return token;
    };
    if (rest.starts_with("@")) {
        return make(QMLocalizationConversion::object, 1, 0);
    }
    if (rest.starts_with("d")) {
        return make(QMLocalizationConversion::signedInteger, 1, 0);
    }
    if (rest.starts_with("lld")) {
        return make(QMLocalizationConversion::signedInteger, 3, 0);
    }
    if (rest.starts_with("llu")) {
        return make(QMLocalizationConversion::unsignedInteger, 3, 0);
    }
    if (rest.starts_with(".")) {
        std::size_t i = 1;
        int precision = 0;
        while (i < rest.size() && isDigit(rest[i]) && i <= 2) {
            precision = precision * 10 + (rest[i] - '0');
            ++i;
        }
        if (i > 1 && i < rest.size() && rest[i] == 'f' && precision <= kQMLocalizationMaxPrecision) {
            return make(QMLocalizationConversion::real, i + 1, precision);
        }
    }
    token.kind = Token::Kind::malformed;
    token.length = 0;
    return token;
}

} // namespace

QMLocalizationPlaceholderToken QMLocalizationScanPlaceholder(std::string_view text, std::size_t at) {
    using Token = QMLocalizationPlaceholderToken;
    Token malformed;
    malformed.kind = Token::Kind::malformed;
    malformed.length = 1;

    std::size_t next = at + 1;
    if (next >= text.size()) {
        return malformed;
    }
    if (text[next] == '%') {
        Token percent;
        percent.kind = Token::Kind::percent;
        percent.length = 2;
        return percent;
    }

    std::uint32_t position = 0;
    if (isDigit(text[next]) && text[next] != '0') {
        std::size_t i = next;
        while (i < text.size() && isDigit(text[i])) {
            position = position * 10 + static_cast<std::uint32_t>(text[i] - '0');
            if (position > kQMLocalizationMaxPosition) {
                return malformed;
            }
            ++i;
        }
        if (i >= text.size() || text[i] != '$') {
            return malformed;
        }
        next = i + 1;
    }

    Token token = scanConversion(text, next);
    if (token.kind != Token::Kind::placeholder) {
        return malformed;
    }
    token.position = position;
    token.length = next - at + token.length;
    return token;
}
