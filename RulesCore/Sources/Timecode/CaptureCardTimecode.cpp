// Capture card codes for a timing: the custom source frame rate and the timecode format.

#include "Sdi/SdiRate.h"

#include <RulesCore/qm_core_timecode.h>
#include <array>

using qm_core_detail::sdi::ReducedRate;

namespace {

struct SourceRateRow {
    ReducedRate rate;
    std::int32_t frameRate;
};

// Only the rates a custom source may run at; 48, 47.95, 120, 119.88 and 15 are never chosen.
constexpr std::array<SourceRateRow, 8> sourceRates{{
    {{24000, 1001}, QM_CORE_NTV2_FRAME_RATE_23_98},
    {{24, 1}, QM_CORE_NTV2_FRAME_RATE_24},
    {{25, 1}, QM_CORE_NTV2_FRAME_RATE_25},
    {{30000, 1001}, QM_CORE_NTV2_FRAME_RATE_29_97},
    {{30, 1}, QM_CORE_NTV2_FRAME_RATE_30},
    {{50, 1}, QM_CORE_NTV2_FRAME_RATE_50},
    {{60000, 1001}, QM_CORE_NTV2_FRAME_RATE_59_94},
    {{60, 1}, QM_CORE_NTV2_FRAME_RATE_60},
}};

// Indexed by the frame rate code 1..14. The high rates share the 60 fps format, the low ones 30 fps.
constexpr std::array<std::uint32_t, 15> nonDropFormats{
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED,
    QM_CORE_AJA_TIMECODE_FORMAT_60, // 60
    QM_CORE_AJA_TIMECODE_FORMAT_60, // 59.94
    QM_CORE_AJA_TIMECODE_FORMAT_30, // 30
    QM_CORE_AJA_TIMECODE_FORMAT_30, // 29.97
    QM_CORE_AJA_TIMECODE_FORMAT_25, // 25
    QM_CORE_AJA_TIMECODE_FORMAT_24, // 24
    QM_CORE_AJA_TIMECODE_FORMAT_24, // 23.98
    QM_CORE_AJA_TIMECODE_FORMAT_50, // 50
    QM_CORE_AJA_TIMECODE_FORMAT_48, // 48
    QM_CORE_AJA_TIMECODE_FORMAT_48, // 47.95
    QM_CORE_AJA_TIMECODE_FORMAT_60, // 120
    QM_CORE_AJA_TIMECODE_FORMAT_60, // 119.88
    QM_CORE_AJA_TIMECODE_FORMAT_30, // 15
    QM_CORE_AJA_TIMECODE_FORMAT_30, // 14.98
};

// Drop-frame exists only for the 1000/1001 rates whose nominal rate has a drop-frame form.
constexpr std::array<std::uint32_t, 15> dropFormats{
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED,
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 60
    QM_CORE_AJA_TIMECODE_FORMAT_60_DROP,     // 59.94
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 30
    QM_CORE_AJA_TIMECODE_FORMAT_30_DROP,     // 29.97
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 25
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 24
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 23.98
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 50
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 48
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 47.95
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 120
    QM_CORE_AJA_TIMECODE_FORMAT_60_DROP,     // 119.88
    QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED, // 15
    QM_CORE_AJA_TIMECODE_FORMAT_30_DROP,     // 14.98
};

} // namespace

extern "C" int32_t qm_core_t2_aja_custom_source_rate(const QMCoreSDITiming* timing) {
    if (timing == nullptr || !qm_core_detail::sdi::timingIsValid(*timing)) {
        return QM_CORE_NTV2_FRAME_RATE_NONE;
    }
    const ReducedRate rate = qm_core_detail::sdi::timingRate(*timing);
    for (const SourceRateRow& row : sourceRates) {
        if (row.rate == rate) {
            return row.frameRate;
        }
    }
    return QM_CORE_NTV2_FRAME_RATE_NONE;
}

extern "C" QMCoreAJATimecodeFormat qm_core_t2_aja_timecode_format(uint32_t frame_rate,
                                                                  qm_core_bool drop_frame) {
    if (frame_rate >= nonDropFormats.size()) {
        return QMCoreAJATimecodeFormat{0, QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED};
    }
    const std::uint32_t format = drop_frame != 0 ? dropFormats[frame_rate] : nonDropFormats[frame_rate];
    return QMCoreAJATimecodeFormat{format != QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED ? 1u : 0u, format};
}
