// Conversions between timecode components and frame counts, and the per-day and per-minute counts.

#include "Timecode/TimecodeArithmetic.h"

#include <RulesCore/qm_core_timecode.h>

using namespace qm_core_detail::timecode;

extern "C" int64_t qm_core_timecode_components_to_frame_count(QMCoreTimecodeComponents components,
                                                              int32_t nominal_rate, qm_core_bool drop_frame) {
    return componentsToFrameCount(components, nominal_rate, drop_frame != 0);
}

extern "C" QMCoreTimecodeComponents qm_core_timecode_frame_count_to_components(int64_t frame_count,
                                                                               int32_t nominal_rate,
                                                                               qm_core_bool drop_frame) {
    return frameCountToComponents(frame_count, nominal_rate, drop_frame != 0);
}

extern "C" int64_t qm_core_timecode_frames_per_day(uint32_t nominal_rate, qm_core_bool drop_frame) {
    if (nominal_rate < 1 || nominal_rate > 120) {
        return 0;
    }
    const std::int64_t rate = nominal_rate;
    if (drop_frame == 0) {
        return rate * 86400;
    }
    if (!rateHasDropFrame(rate)) {
        return 0;
    }
    // 24 hours hold 1296 minutes that are not a multiple of ten (24 * 54).
    return rate * 86400 - droppedPerMinute(rate) * 1296;
}

extern "C" uint32_t qm_core_timecode_drop_frames_per_minute(int32_t nominal_rate) {
    return static_cast<uint32_t>(droppedPerMinute(nominal_rate));
}

extern "C" qm_core_bool qm_core_timecode_supports_drop_frame_nominal(int32_t nominal_rate) {
    return rateHasDropFrame(nominal_rate) ? 1 : 0;
}
