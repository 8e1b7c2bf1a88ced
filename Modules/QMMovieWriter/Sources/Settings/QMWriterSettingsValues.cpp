#include "Settings/QMWriterSettingsValues.h"

#include <cmath>
#include <limits>

namespace QMWriterSettingsValues {

const QMWriterSettingsValue* find(const QMWriterSettingsDictionary& settings, std::string_view key) {
    const auto entry = settings.find(key);
    return entry == settings.end() ? nullptr : &entry->second;
}

const QMPropertyListValue* findValue(const QMWriterSettingsDictionary& settings, std::string_view key) {
    const QMWriterSettingsValue* entry = find(settings, key);
    return entry == nullptr ? nullptr : std::get_if<QMPropertyListValue>(entry);
}

bool isNumber(const QMPropertyListValue& value) {
    const QMPropertyListValue::Kind kind = value.kind();
    return kind == QMPropertyListValue::Kind::boolean || kind == QMPropertyListValue::Kind::integer ||
           kind == QMPropertyListValue::Kind::real;
}

bool isBooleanNumber(const QMPropertyListValue& value) {
    return value.kind() == QMPropertyListValue::Kind::boolean;
}

double doubleOf(const QMPropertyListValue& value) {
    if (const std::optional<bool> flag = value.boolValue()) {
        return *flag ? 1.0 : 0.0;
    }
    if (const std::optional<std::int64_t> integer = value.integerValue()) {
        return static_cast<double>(*integer);
    }
    if (const std::optional<double> real = value.doubleValue()) {
        return *real;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

bool boolOf(const QMPropertyListValue& value) {
    if (const std::optional<std::int64_t> integer = value.integerValue()) {
        return *integer != 0;
    }
    const double number = doubleOf(value);
    return !std::isnan(number) && number != 0;
}

std::int32_t int32Of(const QMPropertyListValue& value) {
    if (const std::optional<std::int64_t> integer = value.integerValue()) {
        if (*integer > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (*integer < std::numeric_limits<std::int32_t>::min()) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<std::int32_t>(*integer);
    }
    const double number = std::trunc(doubleOf(value));
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(number);
}

std::uint64_t uint64Of(const QMPropertyListValue& value) {
    if (const std::optional<std::int64_t> integer = value.integerValue()) {
        return static_cast<std::uint64_t>(*integer);
    }
    const double number = std::trunc(doubleOf(value));
    if (std::isnan(number) || number <= 0) {
        return 0;
    }
    if (number >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(number);
}

} // namespace QMWriterSettingsValues
