#pragma once
// The calendar a naming context splits its date with: proleptic Gregorian, in a time zone, with
// the week rules of week-of-year numbering. The default is the platform's plain Gregorian
// calendar: the system's local time zone, weeks starting on Sunday, week 1 the week holding
// 1 January.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <cstdint>
#include <optional>

struct NamingContextCalendar {
    // Seconds east of UTC; none for the system's local time zone at the date in question.
    std::optional<std::int32_t> secondsFromGMT;
    // 1 Sunday to 7 Saturday; values outside are clamped.
    std::int32_t firstWeekday = 1;
    // How many days of a new year the first week must hold (1 to 7; values outside are clamped).
    std::int32_t minimumDaysInFirstWeek = 1;

    struct Parts {
        // The year of the era: 1 BC is year 1, as calendars count.
        std::int64_t year = 0;
        std::int64_t month = 0;
        std::int64_t day = 0;
        std::int64_t weekOfYear = 0;
        std::int64_t hour = 0;
        std::int64_t minute = 0;
        std::int64_t second = 0;
        friend bool operator==(const Parts&, const Parts&) = default;
    };

    // The parts of a date; none for a date that is not finite or lies beyond about three million
    // years from now, which no calendar field can hold.
    std::optional<Parts> parts(QMDate date) const;

    friend bool operator==(const NamingContextCalendar&, const NamingContextCalendar&) = default;
};
