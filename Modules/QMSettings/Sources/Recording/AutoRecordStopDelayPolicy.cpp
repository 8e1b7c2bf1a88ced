#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The nearest step (std::round rounds halves away from zero), at least the lower bound and at most
// the upper bound.
double snappedIntoRange(double seconds) {
    const double snapped = std::round(seconds * AutoRecordStopDelayPolicy::stepsPerSecond) /
                           AutoRecordStopDelayPolicy::stepsPerSecond;
    const double raised = std::max(snapped, AutoRecordStopDelayPolicy::range.lowerBound);
    return raised < AutoRecordStopDelayPolicy::range.upperBound ? raised
                                                                : AutoRecordStopDelayPolicy::range.upperBound;
}

} // namespace

double AutoRecordStopDelayPolicy::clamped(double seconds) {
    if (!std::isfinite(seconds)) {
        return defaultSeconds;
    }
    if (seconds < range.lowerBound) {
        return range.lowerBound;
    }
    return snappedIntoRange(std::min(seconds, range.upperBound));
}

bool AutoRecordStopDelayPolicy::isValidPersisted(double seconds) {
    return std::isfinite(seconds) && range.contains(seconds);
}

double AutoRecordStopDelayPolicy::landingForStoredValue(std::optional<double> seconds) {
    // A stored value out of range is a damaged or foreign value, not an edit to honour as far as it
    // goes, so it is replaced by the default rather than clamped.
    if (!seconds || !isValidPersisted(*seconds)) {
        return defaultSeconds;
    }
    return snappedIntoRange(*seconds);
}

std::string AutoRecordStopDelayPolicy::secondsText(double seconds) {
    return secondsText(seconds, std::locale());
}

std::string AutoRecordStopDelayPolicy::secondsText(double seconds, const std::locale& locale) {
    std::ostringstream stream;
    stream.imbue(locale);
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(2);
    stream << seconds;
    std::string text = stream.str();
    if (!std::isfinite(seconds)) {
        return text;
    }
    // Fixed notation always writes two fraction digits; drop the trailing zeros and then a bare
    // decimal separator, so 2.50 reads 2.5 and 2.00 reads 2.
    const char decimalPoint = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    const std::size_t separator = text.rfind(decimalPoint);
    if (separator == std::string::npos) {
        return text;
    }
    std::size_t end = text.size();
    while (end > separator + 1 && text[end - 1] == '0') {
        --end;
    }
    if (end == separator + 1) {
        end = separator;
    }
    text.erase(end);
    return text;
}
