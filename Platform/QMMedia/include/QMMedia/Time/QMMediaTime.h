#pragma once
// Media time as a rational number of seconds: a 64-bit value counted in 1/timescale seconds, with
// flags for the non-numeric times (invalid, positive and negative infinity, indefinite) and an epoch
// that separates timelines which restart at zero (a loop, a new take).
//
// All arithmetic is exact in 128-bit integers; a result is rounded only where its timescale cannot
// hold it exactly, and then by the rounding asked for (half away from zero unless said otherwise),
// with `hasBeenRounded` set. A result whose value does not fit 64 bits becomes positive or negative
// infinity, so a caller that checks `isNumeric()` after the arithmetic sees the overflow.
// A plain value: copy it freely; any thread.

#include <compare>
#include <cstdint>

enum class QMMediaTimeRounding : std::uint8_t {
    // The nearest tick; halves go away from zero (2.5 -> 3, -2.5 -> -3).
    halfAwayFromZero,
    // Truncation (2.7 -> 2, -2.7 -> -2).
    towardZero,
    // The next tick away from zero (2.1 -> 3, -2.1 -> -3).
    awayFromZero,
    // The next tick above (2.1 -> 3, -2.7 -> -2).
    towardPositiveInfinity,
    // The next tick below (2.7 -> 2, -2.1 -> -3).
    towardNegativeInfinity,
};

struct QMMediaTime {
    // Flag bits; a time without `valid` is invalid whatever else it holds.
    static constexpr std::uint32_t valid = 1U << 0;
    static constexpr std::uint32_t hasBeenRounded = 1U << 1;
    static constexpr std::uint32_t positiveInfinity = 1U << 2;
    static constexpr std::uint32_t negativeInfinity = 1U << 3;
    static constexpr std::uint32_t indefinite = 1U << 4;

    // The largest timescale; timescales are positive 32-bit integers.
    static constexpr std::int32_t maximumTimescale = 2147483647;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;

    // value/timescale seconds; invalid for a timescale below 1.
    static constexpr QMMediaTime make(std::int64_t value, std::int32_t timescale, std::int64_t epoch = 0) {
        if (timescale < 1) {
            return invalidTime();
        }
        return QMMediaTime{value, timescale, valid, epoch};
    }
    // The nearest time to `seconds` at the timescale, rounded half away from zero; infinity when it
    // does not fit, invalid for a non-number or a timescale below 1.
    static QMMediaTime makeWithSeconds(double seconds, std::int32_t timescale);
    static constexpr QMMediaTime invalidTime() { return QMMediaTime{}; }
    static constexpr QMMediaTime zero() { return QMMediaTime{0, 1, valid, 0}; }
    static constexpr QMMediaTime positiveInfinityTime() {
        return QMMediaTime{0, 0, valid | positiveInfinity, 0};
    }
    static constexpr QMMediaTime negativeInfinityTime() {
        return QMMediaTime{0, 0, valid | negativeInfinity, 0};
    }
    static constexpr QMMediaTime indefiniteTime() { return QMMediaTime{0, 0, valid | indefinite, 0}; }

    constexpr bool isValid() const { return (flags & valid) != 0; }
    constexpr bool isPositiveInfinity() const { return isValid() && (flags & positiveInfinity) != 0; }
    constexpr bool isNegativeInfinity() const { return isValid() && (flags & negativeInfinity) != 0; }
    constexpr bool isIndefinite() const { return isValid() && (flags & indefinite) != 0; }
    // Valid and neither infinite nor indefinite, with a positive timescale.
    constexpr bool isNumeric() const {
        return isValid() && (flags & (positiveInfinity | negativeInfinity | indefinite)) == 0 &&
               timescale >= 1;
    }
    constexpr bool wasRounded() const { return (flags & hasBeenRounded) != 0; }

    // The time in seconds; NaN for invalid and indefinite times, infinities for the infinite ones.
    double seconds() const;

    // Order of all times: by epoch for numeric times of different epochs, then negative infinity <
    // numeric times < positive infinity < indefinite < invalid. Numeric times compare exactly
    // (1/2 equals 2/4), so equality means the same instant, not the same fields.
    friend std::strong_ordering operator<=>(const QMMediaTime& a, const QMMediaTime& b);
    friend bool operator==(const QMMediaTime& a, const QMMediaTime& b) { return (a <=> b) == 0; }
};

// The time at another timescale (1 to maximumTimescale, else invalid). Non-numeric times pass
// unchanged.
QMMediaTime QMMediaTimeConvertScale(const QMMediaTime& time, std::int32_t timescale,
                                    QMMediaTimeRounding rounding = QMMediaTimeRounding::halfAwayFromZero);

// Sum and difference. Invalid when either is invalid or the epochs of two numeric times differ;
// indefinite when either is indefinite or infinities of opposite sign meet; an infinite operand
// gives its infinity. The result's timescale is the operands' common one, else their least common
// multiple when it fits 32 bits, else the larger of the two (rounded as asked).
QMMediaTime QMMediaTimeAdd(const QMMediaTime& a, const QMMediaTime& b,
                           QMMediaTimeRounding rounding = QMMediaTimeRounding::halfAwayFromZero);
QMMediaTime QMMediaTimeSubtract(const QMMediaTime& a, const QMMediaTime& b,
                                QMMediaTimeRounding rounding = QMMediaTimeRounding::halfAwayFromZero);

// time × multiplier / divisor at the time's own timescale. Invalid for divisor 0; an infinity keeps
// or flips its sign with the ratio's, and becomes indefinite when multiplied by zero.
QMMediaTime QMMediaTimeMultiplyByRatio(const QMMediaTime& time, std::int64_t multiplier, std::int64_t divisor,
                                       QMMediaTimeRounding rounding = QMMediaTimeRounding::halfAwayFromZero);

// -time (infinities swap; invalid and indefinite pass unchanged).
QMMediaTime QMMediaTimeNegate(const QMMediaTime& time);

// The same instant with value and timescale divided by their greatest common divisor (flags and
// epoch kept); non-numeric times pass unchanged.
QMMediaTime QMMediaTimeReduced(const QMMediaTime& time);

// Whether converting the numeric time to the timescale (at least 1), rounding toward zero, gives a
// numeric time equal to it.
bool QMMediaTimeIsExactlyRepresentable(const QMMediaTime& time, std::int32_t timescale);
