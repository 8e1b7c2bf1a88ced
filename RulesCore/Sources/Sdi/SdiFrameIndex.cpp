// Frame index arithmetic of a conversion plan, in 128 bits so that no product wraps.

#include <RulesCore/qm_core_sdi.h>
#include <cstdint>
#include <limits>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr Wide largest64 = std::numeric_limits<std::uint64_t>::max();

constexpr QMCoreSDIFrameIndex refused{0, 0};

bool planIsUsable(const QMCoreSDIConversionPlan* plan) {
    return plan != nullptr && plan->valid != 0 && plan->sourceFrames != 0 && plan->outputFrames != 0;
}

QMCoreSDIFrameIndex answer(Wide value) {
    if (value > largest64) {
        return refused;
    }
    return QMCoreSDIFrameIndex{static_cast<std::uint64_t>(value), 1};
}

Wide floorScaled(std::uint64_t value, std::uint64_t multiplier, std::uint64_t divisor) {
    return static_cast<Wide>(value) * multiplier / divisor;
}

Wide ceilScaled(Wide value, std::uint64_t multiplier, std::uint64_t divisor) {
    // value is below 2^64, so value * multiplier + divisor - 1 stays below 2^128.
    return (value * multiplier + (divisor - 1)) / divisor;
}

} // namespace

extern "C" QMCoreSDIFrameIndex qm_core_sdi_source_frame_for_output(const QMCoreSDIConversionPlan* plan,
                                                                   uint64_t output_frame) {
    if (!planIsUsable(plan)) {
        return refused;
    }
    return answer(floorScaled(output_frame, plan->sourceFrames, plan->outputFrames));
}

extern "C" QMCoreSDIFrameIndex qm_core_sdi_output_frame_anchor(const QMCoreSDIConversionPlan* plan,
                                                               uint64_t source_frame) {
    if (!planIsUsable(plan)) {
        return refused;
    }
    return answer(floorScaled(source_frame, plan->outputFrames, plan->sourceFrames));
}

extern "C" QMCoreSDIFrameIndex qm_core_sdi_output_frames_for_source_count(const QMCoreSDIConversionPlan* plan,
                                                                          uint64_t source_count) {
    if (!planIsUsable(plan)) {
        return refused;
    }
    return answer(ceilScaled(source_count, plan->outputFrames, plan->sourceFrames));
}

extern "C" QMCoreSDIFrameIndex qm_core_sdi_output_repeats_for_source(const QMCoreSDIConversionPlan* plan,
                                                                     uint64_t source_frame) {
    if (!planIsUsable(plan) || source_frame == std::numeric_limits<std::uint64_t>::max()) {
        return refused;
    }
    const Wide first = ceilScaled(source_frame, plan->outputFrames, plan->sourceFrames);
    const Wide next = ceilScaled(static_cast<Wide>(source_frame) + 1, plan->outputFrames, plan->sourceFrames);
    const QMCoreSDIFrameIndex repeats = answer(next - first);
    // A source frame that no output frame shows has no repeat count.
    return repeats.value == 0 ? refused : repeats;
}
