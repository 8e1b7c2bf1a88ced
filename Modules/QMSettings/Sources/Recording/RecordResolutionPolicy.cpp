#include <QMSettings/Recording/RecordResolutionPolicy.h>
#include <algorithm>
#include <cstdint>

namespace RecordResolutionPolicy {

namespace {

Output passthrough(std::int64_t sourceWidth, std::int64_t sourceHeight) {
    return Output{std::max<std::int64_t>(sourceWidth, 0), std::max<std::int64_t>(sourceHeight, 0), true};
}

} // namespace

Output effectiveOutput(std::int64_t sourceWidth, std::int64_t sourceHeight, RecordResolution target) {
    if (sourceWidth < 1 || sourceHeight < 1) {
        return passthrough(sourceWidth, sourceHeight);
    }
    const std::optional<std::int64_t> targetHeight = target.targetHeight();
    if (!targetHeight || sourceHeight <= *targetHeight) {
        return passthrough(sourceWidth, sourceHeight);
    }
    std::int64_t product = 0;
    if (__builtin_mul_overflow(sourceWidth, *targetHeight, &product)) {
        // No real format is that wide; write the source as it comes.
        return passthrough(sourceWidth, sourceHeight);
    }
    const std::int64_t width = nearestEven(product, sourceHeight);
    if (width < sourceWidth && width >= 64) {
        return Output{width, *targetHeight, false};
    }
    return passthrough(sourceWidth, sourceHeight);
}

std::int64_t nearestEven(std::int64_t numerator, std::int64_t denominator) {
    if (denominator <= 0 || numerator < 0) {
        return 0;
    }
    // D = 2 × denominator may not fit in 64 bits; then the quotient is 0 and the remainder is the
    // numerator. 2 × r > D is compared as r > denominator, which cannot overflow.
    const bool doubledFits = denominator <= INT64_MAX / 2;
    std::int64_t quotient = doubledFits ? numerator / (denominator * 2) : 0;
    const std::int64_t remainder = doubledFits ? numerator % (denominator * 2) : numerator;
    if (remainder > denominator) {
        quotient += 1;
    }
    return quotient * 2;
}

std::int64_t bridgeRecordTargetHeight(std::int64_t sourceWidth, std::int64_t sourceHeight,
                                      RecordResolution target) {
    const std::optional<std::int64_t> targetHeight = target.targetHeight();
    if (!targetHeight) {
        return 0;
    }
    if (sourceWidth < 1 || sourceHeight < 1) {
        return *targetHeight;
    }
    return effectiveOutput(sourceWidth, sourceHeight, target).isPassthrough ? 0 : *targetHeight;
}

bool isOfferedDownconvert(std::int64_t sourceHeight, RecordResolution target) {
    const std::optional<std::int64_t> targetHeight = target.targetHeight();
    if (!targetHeight || sourceHeight < 1) {
        return true;
    }
    return *targetHeight < sourceHeight;
}

std::string effectiveDisplayLabel(std::int64_t sourceWidth, std::int64_t sourceHeight,
                                  RecordResolution target) {
    const Output output = effectiveOutput(sourceWidth, sourceHeight, target);
    std::string label = std::to_string(sourceWidth) + "\u00D7" + std::to_string(sourceHeight);
    if (output.isPassthrough) {
        return label + " (Auto)";
    }
    return label + " \u2192 " + std::to_string(output.width) + "\u00D7" + std::to_string(output.height);
}

} // namespace RecordResolutionPolicy
