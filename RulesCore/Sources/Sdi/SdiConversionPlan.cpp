// The conversion plan from a source timing to an output timing.

#include "Sdi/SdiRate.h"

#include <RulesCore/qm_core_sdi.h>
#include <array>

using namespace qm_core_detail::sdi;

namespace {

struct CadenceRow {
    ReducedRate source;
    ReducedRate output;
    std::uint64_t sourceFrames;
    std::uint64_t outputFrames;
};

// Only raising cadences exist: 2:3 pulldown for film rates and frame doubling for 25, 29.97 and 30.
// The 1000/1001 family never mixes with the integer family.
constexpr std::array<CadenceRow, 5> cadenceRows{{
    {{24000, 1001}, {60000, 1001}, 2, 5},
    {{24, 1}, {60, 1}, 2, 5},
    {{25, 1}, {50, 1}, 1, 2},
    {{30000, 1001}, {60000, 1001}, 1, 2},
    {{30, 1}, {60, 1}, 1, 2},
}};

QMCoreSDIConversionPlan makePlan(std::uint64_t sourceFrames, std::uint64_t outputFrames, bool scaled,
                                 bool cadence) {
    return QMCoreSDIConversionPlan{sourceFrames, outputFrames, 1, scaled ? 1u : 0u, cadence ? 1u : 0u, 0};
}

} // namespace

extern "C" QMCoreSDIConversionPlan qm_core_sdi_plan_conversion(const QMCoreSDITiming* source,
                                                               const QMCoreSDITiming* output) {
    const QMCoreSDIConversionPlan none{};
    if (source == nullptr || output == nullptr || !timingIsValid(*source) || !timingIsValid(*output)) {
        return none;
    }
    const ReducedRate sourceRate = timingRate(*source);
    const ReducedRate outputRate = timingRate(*output);
    const bool sameRaster = source->width == output->width && source->height == output->height;
    if (sameRaster && source->scan == output->scan && sourceRate == outputRate) {
        return makePlan(1, 1, false, false);
    }
    // Scaling and cadence are only done on whole progressive frames.
    if (source->scan != QM_CORE_SDI_SCAN_PROGRESSIVE || output->scan != QM_CORE_SDI_SCAN_PROGRESSIVE) {
        return none;
    }
    if (sourceRate == outputRate) {
        return makePlan(1, 1, true, false);
    }
    for (const CadenceRow& row : cadenceRows) {
        if (row.source == sourceRate && row.output == outputRate) {
            return makePlan(row.sourceFrames, row.outputFrames, !sameRaster, true);
        }
    }
    return none;
}
