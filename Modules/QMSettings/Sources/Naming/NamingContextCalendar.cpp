#include <QMSettings/Naming/NamingContextCalendar.h>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr double kLimitSeconds = 1.0e14;
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

struct CivilDate {
    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (astronomical year numbering).
CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floorDivide(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t yearLength(std::int64_t year) {
    return isLeapYear(year) ? 366 : 365;
}

std::int64_t dayOfYear(const CivilDate& date) {
    static constexpr std::int64_t kDaysBeforeMonth[] = {0,   31,  59,  90,  120, 151,
                                                        181, 212, 243, 273, 304, 334};
    return kDaysBeforeMonth[date.month - 1] + date.day + (date.month > 2 && isLeapYear(date.year) ? 1 : 0);
}

// Week rules as calendars apply them: the week of a day of the period, given its weekday (1 to 7).
std::int64_t weekNumber(std::int64_t dayOfPeriod, std::int64_t weekday, std::int64_t firstWeekday,
                        std::int64_t minimumDays) {
    std::int64_t periodStartWeekday = (weekday - firstWeekday - dayOfPeriod + 1) % 7;
    if (periodStartWeekday < 0) {
        periodStartWeekday += 7;
    }
    std::int64_t week = (dayOfPeriod + periodStartWeekday - 1) / 7;
    if (7 - periodStartWeekday >= minimumDays) {
        ++week;
    }
    return week;
}

std::int64_t weekOfYear(const CivilDate& date, std::int64_t weekday, std::int64_t firstWeekday,
                        std::int64_t minimumDays) {
    const std::int64_t doy = dayOfYear(date);
    const std::int64_t relativeWeekday = (weekday + 7 - firstWeekday) % 7;
    const std::int64_t week = weekNumber(doy, weekday, firstWeekday, minimumDays);
    if (week == 0) {
        // The first days of a year that belong to the last week of the year before.
        return weekNumber(doy + yearLength(date.year - 1), weekday, firstWeekday, minimumDays);
    }
    const std::int64_t lastDay = yearLength(date.year);
    if (doy >= lastDay - 5) {
        std::int64_t lastRelativeWeekday = (relativeWeekday + lastDay - doy) % 7;
        if (lastRelativeWeekday < 0) {
            lastRelativeWeekday += 7;
        }
        // The last days of a year that belong to week 1 of the next.
        if (6 - lastRelativeWeekday >= minimumDays && doy + 7 - relativeWeekday > lastDay) {
            return 1;
        }
    }
    return week;
}

std::int64_t localOffset(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

} // namespace

std::optional<NamingContextCalendar::Parts> NamingContextCalendar::parts(QMDate date) const {
    const double unix = date.unixSeconds();
    if (!std::isfinite(unix) || std::fabs(unix) > kLimitSeconds) {
        return std::nullopt;
    }
    const auto utcSeconds = static_cast<std::int64_t>(std::floor(unix));
    const std::int64_t offset = secondsFromGMT ? *secondsFromGMT : localOffset(utcSeconds);
    const std::int64_t localSeconds = utcSeconds + offset;
    const std::int64_t days = floorDivide(localSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = localSeconds - days * kSecondsPerDay;
    const CivilDate civil = civilFromDays(days);
    // 1970-01-01 was a Thursday; weekdays count 1 Sunday to 7 Saturday.
    std::int64_t weekday = (days + 4) % 7;
    if (weekday < 0) {
        weekday += 7;
    }
    ++weekday;
    const std::int64_t first = std::clamp<std::int64_t>(firstWeekday, 1, 7);
    const std::int64_t minimum = std::clamp<std::int64_t>(minimumDaysInFirstWeek, 1, 7);
    Parts result;
    result.year = civil.year > 0 ? civil.year : 1 - civil.year;
    result.month = civil.month;
    result.day = civil.day;
    result.weekOfYear = weekOfYear(civil, weekday, first, minimum);
    result.hour = secondOfDay / 3600;
    result.minute = secondOfDay / 60 % 60;
    result.second = secondOfDay % 60;
    return result;
}
