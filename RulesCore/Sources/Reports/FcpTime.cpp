// Time values of the Final Cut report and delivery: frame durations, clip and marker times, ratings.

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kSafeDurationSeconds = 0.04;
constexpr double kRateTolerance = 0.02;
constexpr int64_t kTicksPerSecond = 90000;
// (2^63 - 1) / 90000 - 1: the largest tick count the report writes.
constexpr int64_t kMaximumTicks = 102481911520607;

struct KnownRate {
    double fps;
    QMCoreReportRational duration;
};

constexpr KnownRate kKnownRates[] = {
    {23.976, {1001, 24000}}, {24.0, {100, 2400}},      {25.0, {100, 2500}},   {29.97, {1001, 30000}},
    {30.0, {100, 3000}},     {48.0, {100, 4800}},      {50.0, {100, 5000}},   {59.94, {1001, 60000}},
    {60.0, {100, 6000}},     {119.88, {1001, 120000}}, {120.0, {100, 12000}},
};

bool rateIsUsable(double fps) {
    return std::isfinite(fps) && fps >= 1.0 && fps <= 240.0;
}

} // namespace

extern "C" QMCoreReportRational qm_core_report_fcp_frame_duration(double fps) {
    const double rate = rateIsUsable(fps) ? fps : 24.0;
    for (const KnownRate& known : kKnownRates) {
        if (std::fabs(rate - known.fps) < kRateTolerance) {
            return known.duration;
        }
    }
    // rate lies within 1 to 240 here, so the rounded timescale is 100 to 24000.
    return QMCoreReportRational{100, static_cast<int64_t>(std::round(rate * 100.0))};
}

extern "C" double qm_core_report_fcp_safe_duration(double seconds) {
    return (std::isfinite(seconds) && seconds > 0.0) ? seconds : kSafeDurationSeconds;
}

extern "C" QMCoreReportTimeValue qm_core_report_fcp_time(qm_core_bool fps_present, double seconds,
                                                         double fps) {
    const double usableSeconds = (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
    if (fps_present != 0 && rateIsUsable(fps)) {
        const QMCoreReportRational duration = qm_core_report_fcp_frame_duration(fps);
        const double frames = usableSeconds * static_cast<double>(duration.denominator) /
                              static_cast<double>(duration.numerator);
        if (!std::isfinite(frames) || !(frames > 0.0)) {
            return QMCoreReportTimeValue{0, duration.denominator};
        }
        const int64_t limit = std::numeric_limits<int64_t>::max() / duration.numerator - 1;
        int64_t count = limit;
        if (frames < static_cast<double>(limit)) {
            count = static_cast<int64_t>(std::round(frames));
            if (count > limit) {
                count = limit;
            }
        }
        return QMCoreReportTimeValue{duration.numerator * count, duration.denominator};
    }
    const double ticks = usableSeconds * static_cast<double>(kTicksPerSecond);
    if (!std::isfinite(ticks) || !(ticks > 0.0)) {
        return QMCoreReportTimeValue{0, kTicksPerSecond};
    }
    if (ticks >= static_cast<double>(kMaximumTicks)) {
        return QMCoreReportTimeValue{kMaximumTicks, kTicksPerSecond};
    }
    return QMCoreReportTimeValue{static_cast<int64_t>(std::round(ticks)), kTicksPerSecond};
}

extern "C" double qm_core_report_fcp_marker_offset(double offset_seconds, double clip_duration_seconds) {
    double bound = clip_duration_seconds - kSafeDurationSeconds;
    if (std::isnan(bound) || bound < 0.0) {
        bound = 0.0;
    }
    double offset = std::isfinite(offset_seconds) ? offset_seconds : 0.0;
    if (offset < 0.0) {
        offset = 0.0;
    }
    return offset < bound ? offset : bound;
}

extern "C" int32_t qm_core_report_fcp_rating(qm_core_bool circled, int64_t rating) {
    if (circled != 0) {
        return QM_CORE_REPORT_FCP_RATING_CIRCLE;
    }
    if (rating > 0) {
        return QM_CORE_REPORT_FCP_RATING_GOOD;
    }
    return rating < 0 ? QM_CORE_REPORT_FCP_RATING_BAD : QM_CORE_REPORT_FCP_RATING_NONE;
}
