// The 1000/1001 rule: a measured frame rate becomes a nominal integer rate, integral or fractional,
// and an exact frame duration.

#include <RulesCore/qm_core_timecode.h>
#include <cstdint>

namespace {

struct Classified {
    bool valid = false;
    std::int64_t nominal = 0;
    bool fractional = false;
};

double absolute(double value) {
    return value < 0 ? -value : value;
}

Classified classify(double fps) {
    // The range test also refuses NaN and the infinities.
    if (!(fps >= 0.5 && fps < 1000.5)) {
        return {};
    }
    // Nearest integer, halves away from zero; fps - whole is exact for these magnitudes.
    std::int64_t nominal = static_cast<std::int64_t>(fps);
    if (fps - static_cast<double>(nominal) >= 0.5) {
        ++nominal;
    }
    const double integral = static_cast<double>(nominal);
    const double fractionalRate = integral * 1000.0 / 1001.0;
    // A quarter of the gap between the two candidates: measurement jitter never reaches across.
    const double tolerance = (integral - fractionalRate) / 4.0;
    if (absolute(fps - integral) <= tolerance) {
        return {true, nominal, false};
    }
    if (absolute(fps - fractionalRate) <= tolerance) {
        return {true, nominal, true};
    }
    return {};
}

} // namespace

extern "C" QMCoreNominalRate qm_core_timecode_classify_nominal_rate(double frames_per_second) {
    const Classified rate = classify(frames_per_second);
    QMCoreNominalRate result{};
    if (rate.valid) {
        result.nominalRate = static_cast<uint32_t>(rate.nominal);
        result.fractional = rate.fractional ? 1 : 0;
        result.valid = 1;
    }
    return result;
}

extern "C" QMCoreFrameDuration qm_core_timecode_derive_frame_duration(int64_t requested_timescale,
                                                                      double frames_per_second) {
    const Classified rate = classify(frames_per_second);
    if (!rate.valid) {
        return QMCoreFrameDuration{};
    }
    QMCoreFrameDuration duration{};
    duration.value = rate.fractional ? 1001 : 1;
    duration.timescale = rate.fractional ? rate.nominal * 1000 : rate.nominal;
    duration.nominalRate = static_cast<int32_t>(rate.nominal);
    duration.valid = 1;
    duration.fractional = rate.fractional ? 1 : 0;
    duration.reserved = 0;

    // Re-express the duration over the caller's timescale only when that is exact.
    std::int64_t scaled = 0;
    if (requested_timescale > 0 && !__builtin_mul_overflow(requested_timescale, duration.value, &scaled) &&
        scaled % duration.timescale == 0 && scaled / duration.timescale > 0) {
        duration.value = scaled / duration.timescale;
        duration.timescale = requested_timescale;
    }
    return duration;
}
