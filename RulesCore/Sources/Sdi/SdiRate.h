#pragma once
// Rate arithmetic shared by the SDI timing rules and the device timing rules of the timecode area:
// greatest common divisor, reduced rates and timing validity.

#include <RulesCore/qm_core_sdi.h>
#include <cstdint>

namespace qm_core_detail::sdi {

constexpr std::uint64_t greatestCommonDivisor(std::uint64_t a, std::uint64_t b) {
    while (b != 0) {
        const std::uint64_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// A rate as a fraction in lowest terms. Only 0/0 stays 0/0.
struct ReducedRate {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;

    friend constexpr bool operator==(ReducedRate, ReducedRate) = default;
};

constexpr ReducedRate reduceRate(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t divisor = greatestCommonDivisor(numerator, denominator);
    if (divisor == 0) {
        return {};
    }
    return {numerator / divisor, denominator / divisor};
}

// The timing's rate, time scale over frame duration, with both terms taken as unsigned values.
constexpr ReducedRate timingRate(const QMCoreSDITiming& timing) {
    return reduceRate(static_cast<std::uint64_t>(timing.timeScale),
                      static_cast<std::uint64_t>(timing.frameDuration));
}

constexpr bool scanIsKnown(std::int32_t scan) {
    return scan == QM_CORE_SDI_SCAN_PROGRESSIVE || scan == QM_CORE_SDI_SCAN_INTERLACED ||
           scan == QM_CORE_SDI_SCAN_PSF;
}

constexpr bool timingIsValid(const QMCoreSDITiming& timing) {
    return timing.width >= 1 && timing.height >= 1 && timing.frameDuration != 0 && timing.timeScale != 0 &&
           scanIsKnown(timing.scan);
}

} // namespace qm_core_detail::sdi
