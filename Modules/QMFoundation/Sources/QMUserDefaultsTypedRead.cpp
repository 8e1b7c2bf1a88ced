#include "QMUserDefaultsTypedRead.h"

#include <QMText/QMTextASCIICase.h>
#include <QMText/QMTextWhitespace.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// A leading '+' is accepted as well as '-'; the number is the longest prefix that reads as one.
std::string_view withoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" is not a number.
        if (!text.empty() && text.front() == '-') {
            return {};
        }
    }
    return text;
}

std::optional<double> leadingDouble(std::string_view text) {
    text = withoutPlus(QMTextTrimLeadingASCIIWhitespace(text));
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::int64_t> leadingInteger(std::string_view text) {
    text = withoutPlus(QMTextTrimLeadingASCIIWhitespace(text));
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    }
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return number;
}

std::int64_t truncatedToInteger(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (number >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

} // namespace

bool QMUserDefaultsReadBool(const QMPropertyListValue* value) {
    if (value == nullptr) {
        return false;
    }
    if (auto flag = value->boolValue()) {
        return *flag;
    }
    if (auto integer = value->integerValue()) {
        return *integer != 0;
    }
    if (auto number = value->doubleValue()) {
        return !std::isnan(*number) && *number != 0;
    }
    if (const auto* text = value->stringValue()) {
        const auto trimmed = QMTextTrimLeadingASCIIWhitespace(*text);
        if (QMTextEqualsIgnoringASCIICase(trimmed, "true") || QMTextEqualsIgnoringASCIICase(trimmed, "yes")) {
            return true;
        }
        const auto number = leadingDouble(*text);
        return number && !std::isnan(*number) && *number != 0;
    }
    return false;
}

std::int64_t QMUserDefaultsReadInteger(const QMPropertyListValue* value) {
    if (value == nullptr) {
        return 0;
    }
    if (auto integer = value->integerValue()) {
        return *integer;
    }
    if (auto number = value->doubleValue()) {
        return truncatedToInteger(*number);
    }
    if (auto flag = value->boolValue()) {
        return *flag ? 1 : 0;
    }
    if (const auto* text = value->stringValue()) {
        return leadingInteger(*text).value_or(0);
    }
    return 0;
}

double QMUserDefaultsReadDouble(const QMPropertyListValue* value) {
    if (value == nullptr) {
        return 0.0;
    }
    if (auto number = value->doubleValue()) {
        return *number;
    }
    if (auto integer = value->integerValue()) {
        return static_cast<double>(*integer);
    }
    if (auto flag = value->boolValue()) {
        return *flag ? 1.0 : 0.0;
    }
    if (const auto* text = value->stringValue()) {
        return leadingDouble(*text).value_or(0.0);
    }
    return 0.0;
}
