// The preset file's date form: an internet date-time in UTC with whole seconds.

#include <QMSettings/Naming/NamingContextCalendar.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <cstdio>

namespace {

constexpr std::int64_t secondsPerDay = 86'400;

// Days since 1970-01-01 of a proleptic Gregorian civil date.
constexpr std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

constexpr bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr std::int64_t daysInMonth(std::int64_t year, std::int64_t month) {
    constexpr std::int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The decimal number of exactly `count` ASCII digits at `offset`, or -1.
std::int64_t digitsAt(std::string_view text, std::size_t offset, std::size_t count) {
    if (offset + count > text.size()) {
        return -1;
    }
    std::int64_t value = 0;
    for (std::size_t index = offset; index < offset + count; ++index) {
        if (text[index] < '0' || text[index] > '9') {
            return -1;
        }
        value = value * 10 + (text[index] - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t offset, char expected) {
    return offset < text.size() && text[offset] == expected;
}

} // namespace

std::optional<std::string> RecordingConfigurationPresetDocument::iso8601Text(QMDate date) {
    if (!isSupportedCreationDate(date)) {
        return std::nullopt;
    }
    // Split in UTC; every supported date lies in years 1 to 4001, where the calendar's year of the
    // era is the plain year.
    NamingContextCalendar utc;
    utc.secondsFromGMT = 0;
    const auto parts = utc.parts(date);
    if (!parts) {
        return std::nullopt;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(parts->year), static_cast<long long>(parts->month),
                  static_cast<long long>(parts->day), static_cast<long long>(parts->hour),
                  static_cast<long long>(parts->minute), static_cast<long long>(parts->second));
    return std::string(text);
}

std::optional<QMDate> RecordingConfigurationPresetDocument::dateFromISO8601Text(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS followed by Z or an offset ±HH:MM.
    const std::int64_t year = digitsAt(text, 0, 4);
    const std::int64_t month = digitsAt(text, 5, 2);
    const std::int64_t day = digitsAt(text, 8, 2);
    const std::int64_t hour = digitsAt(text, 11, 2);
    const std::int64_t minute = digitsAt(text, 14, 2);
    const std::int64_t second = digitsAt(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || !charAt(text, 4, '-') || !charAt(text, 7, '-') ||
        !charAt(text, 10, 'T') || !charAt(text, 13, ':') || !charAt(text, 16, ':') ||
        day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    std::int64_t offsetSeconds = 0;
    if (text.size() == 20 && text[19] == 'Z') {
        offsetSeconds = 0;
    } else if (text.size() == 25 && (text[19] == '+' || text[19] == '-') && charAt(text, 22, ':')) {
        const std::int64_t offsetHours = digitsAt(text, 20, 2);
        const std::int64_t offsetMinutes = digitsAt(text, 23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[19] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const std::int64_t unix =
        daysFromCivil(year, month, day) * secondsPerDay + hour * 3600 + minute * 60 + second - offsetSeconds;
    return QMDate::fromUnixSeconds(static_cast<double>(unix));
}
