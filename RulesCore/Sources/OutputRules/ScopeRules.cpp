// EBU R 103 scope rules: gamut warning, accepted colour spaces, active area, declared aperture, claim
// status and field step.

#include <RulesCore/qm_core_output_rules.h>
#include <cmath>
#include <cstdint>

namespace {

__extension__ typedef unsigned __int128 Wide;

// The known codes of the shared video colour-space enumeration.
constexpr std::uint32_t firstColorSpace = 1;
constexpr std::uint32_t lastColorSpace = 7;

} // namespace

extern "C" qm_core_bool qm_core_scope_gamut_warning(uint64_t out_of_gamut_samples, uint64_t measured_samples,
                                                    uint32_t threshold_per_mille) {
    if (measured_samples == 0 || out_of_gamut_samples > measured_samples || threshold_per_mille > 1000) {
        return 0;
    }
    return static_cast<Wide>(out_of_gamut_samples) * 1000 >
                   static_cast<Wide>(measured_samples) * threshold_per_mille
               ? 1
               : 0;
}

extern "C" qm_core_bool qm_core_scope_measurement_accepts(uint32_t color_space) {
    return color_space >= firstColorSpace && color_space <= lastColorSpace ? 1 : 0;
}

extern "C" qm_core_bool qm_core_scope_r103_active_area(uint32_t width, uint32_t height, int32_t /*scan*/,
                                                       QMCoreScopeR103ActiveArea* area) {
    if (area == nullptr) {
        return 0;
    }
    if (width == 720 && height == 576) {
        // 625-line standard definition: the measured area starts 9 samples in.
        *area = QMCoreScopeR103ActiveArea{9, 0, 711, 576};
        return 1;
    }
    if (width >= 1280 && height >= 720) {
        *area = QMCoreScopeR103ActiveArea{0, 0, width, height};
        return 1;
    }
    return 0;
}

extern "C" qm_core_bool qm_core_scope_r103_aperture_declared(double aperture_width, double aperture_height,
                                                             double horizontal_offset, double vertical_offset,
                                                             double buffer_width, double buffer_height) {
    const bool finite = std::isfinite(aperture_width) && std::isfinite(aperture_height) &&
                        std::isfinite(horizontal_offset) && std::isfinite(vertical_offset) &&
                        std::isfinite(buffer_width) && std::isfinite(buffer_height);
    if (!finite || aperture_width <= 0.0 || aperture_height <= 0.0) {
        return 0;
    }
    if (aperture_width > buffer_width || aperture_height > buffer_height) {
        return 0;
    }
    return std::fabs(horizontal_offset) <= (buffer_width - aperture_width) / 2.0 &&
                   std::fabs(vertical_offset) <= (buffer_height - aperture_height) / 2.0
               ? 1
               : 0;
}

extern "C" uint32_t qm_core_scope_r103_claim_status(int32_t scan, uint32_t width, uint32_t height,
                                                    qm_core_bool /*aperture_declared*/) {
    if (scan != QM_CORE_FIELD_STRUCTURE_PROGRESSIVE && scan != QM_CORE_FIELD_STRUCTURE_INTERLACED &&
        scan != QM_CORE_FIELD_STRUCTURE_PSF) {
        return QM_CORE_SCOPE_R103_SCAN_UNKNOWN;
    }
    // Standard-definition active areas are only known for interlaced 625-line pictures.
    const bool sd525 = width == 720 && height >= 480 && height <= 486;
    const bool sd625NotInterlaced =
        width == 720 && height == 576 && scan != QM_CORE_FIELD_STRUCTURE_INTERLACED;
    return sd525 || sd625NotInterlaced ? QM_CORE_SCOPE_R103_SD_AREA_UNKNOWN : QM_CORE_SCOPE_R103_APPLIES;
}

extern "C" uint32_t qm_core_scope_r103_field_step(int32_t scan) {
    switch (scan) {
    case QM_CORE_FIELD_STRUCTURE_PSF:
    case QM_CORE_FIELD_STRUCTURE_PROGRESSIVE:
        return 1;
    case QM_CORE_FIELD_STRUCTURE_INTERLACED:
        return 2;
    default:
        return 0;
    }
}
