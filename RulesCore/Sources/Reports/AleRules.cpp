// The ALE planning step: which takes are written, and the frame-rate groups (one document each).

#include "Reports/ReportTexts.h"

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using qm_core_detail::report::kMaximumTableCount;
using qm_core_detail::report::sameBytes;
using qm_core_detail::report::textsAreValid;
using qm_core_detail::report::viewOf;

constexpr size_t kCdlComponents = 3;
constexpr size_t kMaximumGroupCount = size_t{1} << 31;

bool componentsAreFinite(const double* values, size_t count) {
    if (values == nullptr || count != kCdlComponents) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

QMCoreReportALEPlanResult refusedPlan() {
    return QMCoreReportALEPlanResult{QM_CORE_REPORT_STATUS_REFUSED, 0, 0};
}

bool planArgumentsAreValid(const QMCoreReportText* texts, size_t textCount, const QMCoreReportALEClip* clips,
                           size_t clipCount, const QMCoreReportALEGroup* groups, const int32_t* groupOfTake,
                           const int32_t* exclusion) {
    if (textCount >= kMaximumTableCount || clipCount >= kMaximumTableCount) {
        return false;
    }
    // Group numbers travel as signed 32-bit values, so no plan may hold more groups than that.
    if (clipCount > kMaximumGroupCount) {
        return false;
    }
    if (textCount > 0 && texts == nullptr) {
        return false;
    }
    if (clipCount > 0 &&
        (clips == nullptr || groups == nullptr || groupOfTake == nullptr || exclusion == nullptr)) {
        return false;
    }
    if (!textsAreValid(texts, textCount)) {
        return false;
    }
    for (size_t i = 0; i < clipCount; ++i) {
        if (clips[i].fps_key >= textCount) {
            return false;
        }
    }
    return true;
}

// Stable: a group moves only past groups of a strictly greater rate.
void sortGroupsByRate(QMCoreReportALEGroup* groups, size_t count) {
    for (size_t i = 1; i < count; ++i) {
        const QMCoreReportALEGroup moving = groups[i];
        size_t j = i;
        while (j > 0 && groups[j - 1].fps > moving.fps) {
            groups[j] = groups[j - 1];
            --j;
        }
        groups[j] = moving;
    }
}

} // namespace

extern "C" int32_t qm_core_report_ale_exclusion(qm_core_bool receipt_present, int64_t frame_num,
                                                int64_t frame_den, qm_core_bool start_present,
                                                qm_core_bool end_present) {
    if (start_present == 0 || receipt_present == 0 || frame_den < 1 || frame_num < 1) {
        return QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT;
    }
    return end_present == 0 ? QM_CORE_REPORT_ALE_NO_END : QM_CORE_REPORT_ALE_WRITTEN;
}

extern "C" qm_core_bool qm_core_report_ale_exports_cdl(qm_core_bool cdl_enabled, qm_core_bool cdl_baked,
                                                       const double* slope, size_t slope_count,
                                                       const double* offset, size_t offset_count,
                                                       const double* power, size_t power_count, double amount,
                                                       double saturation) {
    if (cdl_enabled == 0 || cdl_baked != 0 || !std::isfinite(saturation)) {
        return 0;
    }
    if (!(std::fabs(amount - 1.0) < 0.0001)) {
        return 0;
    }
    return (componentsAreFinite(slope, slope_count) && componentsAreFinite(offset, offset_count) &&
            componentsAreFinite(power, power_count))
               ? 1
               : 0;
}

extern "C" QMCoreReportALEPlanResult
qm_core_report_ale_plan(const QMCoreReportText* texts, size_t text_count, const QMCoreReportALEClip* clips,
                        size_t clip_count, QMCoreReportALEGroup* groups_out, int32_t* group_of_take_out,
                        int32_t* exclusion_out) {
    if (!planArgumentsAreValid(texts, text_count, clips, clip_count, groups_out, group_of_take_out,
                               exclusion_out)) {
        return refusedPlan();
    }
    size_t groupCount = 0;
    uint32_t anyEpisode = 0;
    for (size_t take = 0; take < clip_count; ++take) {
        const QMCoreReportALEClip& clip = clips[take];
        group_of_take_out[take] = -1;
        exclusion_out[take] = QM_CORE_REPORT_ALE_WRITTEN;
        if (clip.is_test != 0) {
            continue;
        }
        const int32_t code =
            qm_core_report_ale_exclusion(clip.receipt_present != 0, clip.frame_num, clip.frame_den,
                                         clip.start_present != 0, clip.end_present != 0);
        exclusion_out[take] = code;
        if (clip.episode_present != 0) {
            anyEpisode = 1;
        }
        if (code != QM_CORE_REPORT_ALE_WRITTEN) {
            continue;
        }
        const auto key = viewOf(texts[clip.fps_key]);
        size_t group = 0;
        while (group < groupCount && !sameBytes(viewOf(texts[groups_out[group].fps_key]), key)) {
            ++group;
        }
        if (group == groupCount) {
            groups_out[group] =
                QMCoreReportALEGroup{clip.fps, clip.fps_key, 0, static_cast<uint32_t>(groupCount)};
            ++groupCount;
        }
        ++groups_out[group].take_count;
        group_of_take_out[take] = static_cast<int32_t>(groups_out[group].original_index);
    }
    sortGroupsByRate(groups_out, groupCount);
    return QMCoreReportALEPlanResult{0, groupCount, anyEpisode};
}
