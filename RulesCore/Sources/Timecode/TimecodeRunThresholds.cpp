// Frame thresholds of the record-flag detector's timecode-run trigger for a frame rate.

#include "Sdi/SdiRate.h"

#include <RulesCore/qm_core_timecode.h>
#include <cstdint>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t largest32 = UINT32_MAX;

std::uint64_t ceilDivide(Wide numerator, Wide denominator) {
    return static_cast<std::uint64_t>((numerator + denominator - 1) / denominator);
}

} // namespace

extern "C" QMCoreTimecodeRunThresholds qm_core_t2_timecode_run_thresholds(uint64_t rate_numerator,
                                                                          uint64_t rate_denominator) {
    const QMCoreTimecodeRunThresholds refused{};
    std::uint64_t p = rate_numerator;
    std::uint64_t q = rate_denominator;
    bool defaulted = false;
    if (p == 0 && q == 0) {
        // No rate known yet: assume the fastest common rate.
        p = 60;
        q = 1;
        defaulted = true;
    }
    if (p == 0 || q == 0 || p < q || static_cast<Wide>(p) > static_cast<Wide>(q) * 120) {
        return refused;
    }
    if (p > largest32 || q > largest32) {
        const std::uint64_t divisor = qm_core_detail::sdi::greatestCommonDivisor(p, q);
        p /= divisor;
        q /= divisor;
        if (p > largest32 || q < 1 || q > largest32) {
            return refused;
        }
    }
    const std::uint64_t half = ceilDivide(p, static_cast<Wide>(q) * 2);
    const std::uint64_t twoFifths = ceilDivide(static_cast<Wide>(p) * 2, static_cast<Wide>(q) * 5);
    if (half < 1 || twoFifths < 1) {
        return refused;
    }
    // At most 120 fps, so both fit easily.
    return QMCoreTimecodeRunThresholds{static_cast<int32_t>(half), static_cast<int32_t>(twoFifths), 1,
                                       defaulted ? 1u : 0u};
}
