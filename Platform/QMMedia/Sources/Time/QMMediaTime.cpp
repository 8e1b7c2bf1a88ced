#include <QMMedia/Time/QMMediaTime.h>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// GCC and Clang spell the 128-bit integer as an extension.
__extension__ typedef __int128 Int128;

constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();

Int128 absolute(Int128 value) {
    return value < 0 ? -value : value;
}

Int128 greatestCommonDivisor(Int128 a, Int128 b) {
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const Int128 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// numerator / denominator (denominator > 0) rounded as asked.
Int128 roundedQuotient(Int128 numerator, Int128 denominator, QMMediaTimeRounding rounding) {
    const Int128 quotient = numerator / denominator; // truncates toward zero
    const Int128 remainder = numerator % denominator;
    if (remainder == 0) {
        return quotient;
    }
    const Int128 awayStep = numerator < 0 ? -1 : 1;
    switch (rounding) {
    case QMMediaTimeRounding::towardZero:
        return quotient;
    case QMMediaTimeRounding::awayFromZero:
        return quotient + awayStep;
    case QMMediaTimeRounding::towardPositiveInfinity:
        return numerator > 0 ? quotient + 1 : quotient;
    case QMMediaTimeRounding::towardNegativeInfinity:
        return numerator < 0 ? quotient - 1 : quotient;
    case QMMediaTimeRounding::halfAwayFromZero:
        break;
    }
    // |remainder| < denominator ≤ 2^95, so doubling it cannot overflow.
    return 2 * absolute(remainder) >= denominator ? quotient + awayStep : quotient;
}

// The time numerator/denominator seconds at the timescale, rounded as asked, or the signed infinity
// when the value does not fit 64 bits. 0 < denominator ≤ 2^95.
QMMediaTime timeFromRational(Int128 numerator, Int128 denominator, std::int32_t timescale, std::int64_t epoch,
                             QMMediaTimeRounding rounding) {
    // numerator × timescale / denominator = whole × timescale + part × timescale / denominator, where
    // whole and part are the quotient and remainder of numerator / denominator (part has the sign
    // of numerator, so every rounding mode rounds the second term alone). part × timescale < 2^126.
    const Int128 whole = numerator / denominator;
    const Int128 part = numerator % denominator;
    const QMMediaTime overflow =
        numerator < 0 ? QMMediaTime::negativeInfinityTime() : QMMediaTime::positiveInfinityTime();
    if (whole > kInt64Max || whole < kInt64Min) {
        return overflow;
    }
    const Int128 partScaled = part * timescale;
    const Int128 fraction = roundedQuotient(partScaled, denominator, rounding);
    const Int128 value = whole * timescale + fraction;
    if (value > kInt64Max || value < kInt64Min) {
        return overflow;
    }
    QMMediaTime result = QMMediaTime::make(static_cast<std::int64_t>(value), timescale, epoch);
    if (fraction * denominator != partScaled) {
        result.flags |= QMMediaTime::hasBeenRounded;
    }
    return result;
}

// Rank of the kinds of time in the total order; numeric times share a rank.
int kindRank(const QMMediaTime& time) {
    if (!time.isValid()) {
        return 4;
    }
    if (time.isIndefinite()) {
        return 3;
    }
    if (time.isPositiveInfinity()) {
        return 2;
    }
    if (time.isNegativeInfinity()) {
        return 0;
    }
    return 1;
}

QMMediaTime sumOrDifference(const QMMediaTime& a, const QMMediaTime& b, bool subtract,
                            QMMediaTimeRounding rounding) {
    if (!a.isValid() || !b.isValid()) {
        return QMMediaTime::invalidTime();
    }
    if (a.isIndefinite() || b.isIndefinite()) {
        return QMMediaTime::indefiniteTime();
    }
    const bool aInfinite = a.isPositiveInfinity() || a.isNegativeInfinity();
    const QMMediaTime signedB = subtract ? QMMediaTimeNegate(b) : b;
    const bool bInfinite = signedB.isPositiveInfinity() || signedB.isNegativeInfinity();
    if (aInfinite && bInfinite) {
        return a.isPositiveInfinity() == signedB.isPositiveInfinity() ? a : QMMediaTime::indefiniteTime();
    }
    if (aInfinite) {
        return a;
    }
    if (bInfinite) {
        return signedB;
    }
    if (!a.isNumeric() || !b.isNumeric() || a.epoch != b.epoch) {
        return QMMediaTime::invalidTime();
    }
    const Int128 denominator = Int128{a.timescale} * b.timescale;
    const Int128 aPart = Int128{a.value} * b.timescale;
    const Int128 bPart = Int128{b.value} * a.timescale;
    const Int128 numerator = subtract ? aPart - bPart : aPart + bPart;
    std::int32_t timescale = a.timescale;
    if (a.timescale != b.timescale) {
        const std::int64_t multiple = std::lcm(std::int64_t{a.timescale}, std::int64_t{b.timescale});
        timescale = multiple <= QMMediaTime::maximumTimescale ? static_cast<std::int32_t>(multiple)
                                                              : std::max(a.timescale, b.timescale);
    }
    QMMediaTime result = timeFromRational(numerator, denominator, timescale, a.epoch, rounding);
    if (result.isNumeric()) {
        result.flags |= (a.flags | b.flags) & QMMediaTime::hasBeenRounded;
    }
    return result;
}

} // namespace

QMMediaTime QMMediaTime::makeWithSeconds(double seconds, std::int32_t timescale) {
    if (std::isnan(seconds) || timescale < 1) {
        return invalidTime();
    }
    const double scaled = std::round(seconds * timescale); // std::round rounds halves away from zero
    // 2^63 is exact as a double; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (scaled >= kLimit) {
        return positiveInfinityTime();
    }
    if (scaled < -kLimit) {
        return negativeInfinityTime();
    }
    return make(static_cast<std::int64_t>(scaled), timescale);
}

double QMMediaTime::seconds() const {
    if (isPositiveInfinity()) {
        return std::numeric_limits<double>::infinity();
    }
    if (isNegativeInfinity()) {
        return -std::numeric_limits<double>::infinity();
    }
    if (!isNumeric()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return static_cast<double>(value) / timescale;
}

std::strong_ordering operator<=>(const QMMediaTime& a, const QMMediaTime& b) {
    const int aRank = kindRank(a);
    const int bRank = kindRank(b);
    if (aRank != bRank || aRank != 1) {
        return aRank <=> bRank;
    }
    // A valid time with a non-positive timescale is malformed; it sorts among the invalid ones.
    if (a.timescale < 1 || b.timescale < 1) {
        return (a.timescale < 1) <=> (b.timescale < 1);
    }
    if (a.epoch != b.epoch) {
        return a.epoch <=> b.epoch;
    }
    const Int128 left = Int128{a.value} * b.timescale;
    const Int128 right = Int128{b.value} * a.timescale;
    return left < right ? std::strong_ordering::less
                        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

QMMediaTime QMMediaTimeConvertScale(const QMMediaTime& time, std::int32_t timescale,
                                    QMMediaTimeRounding rounding) {
    if (timescale < 1) {
        return QMMediaTime::invalidTime();
    }
    if (!time.isNumeric()) {
        return time;
    }
    if (time.timescale == timescale) {
        return time;
    }
    QMMediaTime result = timeFromRational(time.value, time.timescale, timescale, time.epoch, rounding);
    if (result.isNumeric()) {
        result.flags |= time.flags & QMMediaTime::hasBeenRounded;
    }
    return result;
}

QMMediaTime QMMediaTimeAdd(const QMMediaTime& a, const QMMediaTime& b, QMMediaTimeRounding rounding) {
    return sumOrDifference(a, b, false, rounding);
}

QMMediaTime QMMediaTimeSubtract(const QMMediaTime& a, const QMMediaTime& b, QMMediaTimeRounding rounding) {
    return sumOrDifference(a, b, true, rounding);
}

QMMediaTime QMMediaTimeMultiplyByRatio(const QMMediaTime& time, std::int64_t multiplier, std::int64_t divisor,
                                       QMMediaTimeRounding rounding) {
    if (!time.isValid() || divisor == 0) {
        return QMMediaTime::invalidTime();
    }
    if (time.isIndefinite()) {
        return time;
    }
    const bool negativeRatio = (multiplier < 0) != (divisor < 0);
    if (time.isPositiveInfinity() || time.isNegativeInfinity()) {
        if (multiplier == 0) {
            return QMMediaTime::indefiniteTime();
        }
        return negativeRatio ? QMMediaTimeNegate(time) : time;
    }
    if (!time.isNumeric()) {
        return QMMediaTime::invalidTime();
    }
    // Keep the divisor positive; |value × multiplier| < 2^126 fits.
    Int128 numerator = Int128{time.value} * multiplier;
    Int128 denominator = Int128{divisor} * time.timescale;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    QMMediaTime result = timeFromRational(numerator, denominator, time.timescale, time.epoch, rounding);
    if (result.isNumeric()) {
        result.flags |= time.flags & QMMediaTime::hasBeenRounded;
    }
    return result;
}

QMMediaTime QMMediaTimeNegate(const QMMediaTime& time) {
    if (time.isPositiveInfinity()) {
        return QMMediaTime::negativeInfinityTime();
    }
    if (time.isNegativeInfinity()) {
        return QMMediaTime::positiveInfinityTime();
    }
    if (!time.isNumeric()) {
        return time;
    }
    if (time.value == std::numeric_limits<std::int64_t>::min()) {
        return QMMediaTime::positiveInfinityTime();
    }
    QMMediaTime result = time;
    result.value = -time.value;
    return result;
}

QMMediaTime QMMediaTimeReduced(const QMMediaTime& time) {
    if (!time.isNumeric()) {
        return time;
    }
    const Int128 common = greatestCommonDivisor(time.value, time.timescale);
    QMMediaTime result = time;
    result.value = static_cast<std::int64_t>(time.value / common);
    result.timescale = static_cast<std::int32_t>(time.timescale / common);
    return result;
}

bool QMMediaTimeIsExactlyRepresentable(const QMMediaTime& time, std::int32_t timescale) {
    if (!time.isNumeric() || timescale < 1) {
        return false;
    }
    const QMMediaTime converted = QMMediaTimeConvertScale(time, timescale, QMMediaTimeRounding::towardZero);
    return converted.isNumeric() && converted == time;
}
