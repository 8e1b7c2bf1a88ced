#pragma once
// A point in time as seconds since the reference date 2001-01-01 00:00:00 UTC, the form every
// stored document of the system uses. Plain value type; any thread.

#include <compare>

class QMDate {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kUnixEpochOffsetSeconds = 978307200.0;

    constexpr QMDate() = default;
    static constexpr QMDate fromSecondsSinceReferenceDate(double seconds) { return QMDate(seconds); }
    static constexpr QMDate fromUnixSeconds(double seconds) { return QMDate(seconds - kUnixEpochOffsetSeconds); }
    // The wall clock now.
    static QMDate now();

    constexpr double secondsSinceReferenceDate() const { return seconds_; }
    constexpr double unixSeconds() const { return seconds_ + kUnixEpochOffsetSeconds; }

    friend constexpr bool operator==(const QMDate&, const QMDate&) = default;
    friend constexpr auto operator<=>(const QMDate&, const QMDate&) = default;

private:
    constexpr explicit QMDate(double seconds) : seconds_(seconds) {}
    double seconds_ = 0;
};
