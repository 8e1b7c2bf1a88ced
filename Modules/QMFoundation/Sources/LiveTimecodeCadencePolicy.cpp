#include <QMFoundation/LiveFrameObservationPolicy.h>
#include <QMFoundation/LiveTimecodeCadencePolicy.h>
#include <algorithm>
#include <cmath>

bool LiveTimecodeCadencePolicy::isValid(std::optional<double> framesPerSecond) {
    // NaN fails both comparisons, so only the infinities need the finiteness test.
    return framesPerSecond && std::isfinite(*framesPerSecond) && *framesPerSecond >= 1.0 &&
           *framesPerSecond <= maximumTimebaseFramesPerSecond;
}

std::optional<double>
LiveTimecodeCadencePolicy::timebaseFramesPerSecond(std::optional<double> framesPerSecond) {
    if (!isValid(framesPerSecond)) {
        return std::nullopt;
    }
    return framesPerSecond;
}

std::optional<double>
LiveTimecodeCadencePolicy::normalizedFramesPerSecond(std::optional<double> framesPerSecond) {
    return timebaseFramesPerSecond(framesPerSecond);
}

double LiveTimecodeCadencePolicy::observationFramesPerSecond(std::optional<double> framesPerSecond) {
    const auto timebase = timebaseFramesPerSecond(framesPerSecond);
    if (!timebase) {
        return maximumObservationFramesPerSecond;
    }
    return std::min(observationMultiplier * *timebase, maximumObservationFramesPerSecond);
}

std::int64_t LiveTimecodeCadencePolicy::intervalNanoseconds(std::optional<double> framesPerSecond) {
    // The observation rate lies in [2, 120], so the quotient always fits.
    const double interval = 1'000'000'000.0 / observationFramesPerSecond(framesPerSecond);
    return std::max<std::int64_t>(std::llround(interval), 1);
}

std::int64_t LiveTimecodeCadencePolicy::leeway(std::optional<double> framesPerSecond) {
    return LiveFrameObservationPolicy::leeway(intervalNanoseconds(framesPerSecond));
}

std::optional<std::int64_t>
LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(std::optional<double> framesPerSecond) {
    const auto timebase = timebaseFramesPerSecond(framesPerSecond);
    if (!timebase) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(std::llround(*timebase), 1);
}
