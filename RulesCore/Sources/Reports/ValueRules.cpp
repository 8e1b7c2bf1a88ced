// Number and status rules shared by the shot-report view model and the verification export.

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMaximumUnmeasuredCodes = 1000000;

} // namespace

extern "C" qm_core_bool qm_core_report_finite_number(double x) {
    return std::isfinite(x) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_naming_finite(double x) {
    return qm_core_report_finite_number(x);
}

extern "C" int64_t qm_core_report_bounded_integer(int64_t low, int64_t high, double x) {
    if (!std::isfinite(x) || low > high || x <= static_cast<double>(low)) {
        return low;
    }
    if (x >= static_cast<double>(high)) {
        return high;
    }
    // |x| < 2^63 here, so the rounded value converts; the clamp covers bounds a double cannot hold.
    const auto rounded = static_cast<int64_t>(std::round(x));
    if (rounded < low) {
        return low;
    }
    return rounded > high ? high : rounded;
}

extern "C" qm_core_bool qm_core_report_valid_fps(qm_core_bool present, double fps) {
    return (present != 0 && std::isfinite(fps) && fps >= 1.0 && fps <= 240.0) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_report_valid_nd(qm_core_bool present, double density) {
    // Comparisons refuse NaN; negative zero compares equal to 0.
    return (present != 0 && density >= 0.0 && density <= 3.0) ? 1 : 0;
}

extern "C" size_t qm_core_report_unmeasured_count(const uint32_t* codes, size_t count) {
    if (codes == nullptr || count == 0 || count > kMaximumUnmeasuredCodes) {
        return 0;
    }
    size_t unmeasured = 0;
    for (size_t i = 0; i < count; ++i) {
        if (codes[i] == 0) {
            ++unmeasured;
        }
    }
    return unmeasured;
}

extern "C" uint32_t qm_core_report_status_route(qm_core_bool read_succeeded, uint32_t journal_state) {
    if (read_succeeded != 0 && journal_state < QM_CORE_REPORT_ROUTE_UNREADABLE) {
        return journal_state;
    }
    return QM_CORE_REPORT_ROUTE_UNREADABLE;
}
