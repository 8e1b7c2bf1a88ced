// Validity and comparison of SDI timings.

#include "Sdi/SdiRate.h"

#include <RulesCore/qm_core_sdi.h>

using namespace qm_core_detail::sdi;

extern "C" qm_core_bool qm_core_sdi_timing_is_valid(const QMCoreSDITiming* timing) {
    return timing != nullptr && timingIsValid(*timing) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_sdi_timing_matches(const QMCoreSDITiming* first,
                                                   const QMCoreSDITiming* second) {
    if (first == nullptr || second == nullptr || !timingIsValid(*first) || !timingIsValid(*second)) {
        return 0;
    }
    const bool sameRaster = first->width == second->width && first->height == second->height;
    return sameRaster && first->scan == second->scan && timingRate(*first) == timingRate(*second) ? 1 : 0;
}

extern "C" uint64_t qm_core_sdi_timing_gcd(uint64_t a, uint64_t b) {
    return greatestCommonDivisor(a, b);
}

extern "C" qm_core_bool qm_core_sdi_cadence_is(const QMCoreSDITiming* timing, uint64_t rate_numerator,
                                               uint64_t rate_denominator) {
    if (timing == nullptr || !timingIsValid(*timing) || rate_numerator == 0 || rate_denominator == 0) {
        return 0;
    }
    return timingRate(*timing) == reduceRate(rate_numerator, rate_denominator) ? 1 : 0;
}
