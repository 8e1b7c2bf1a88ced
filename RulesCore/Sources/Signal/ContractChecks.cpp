// Checks of a resolved colour contract: whether its tags and colour space name are canonical, and
// whether the Rec.709 SDR conversion and preview paths admit it.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

namespace qm_core_detail {
namespace {

bool isResolved(const QMCoreCVSignalContract* contract) {
    return contract != nullptr && contract->resolved != 0;
}

bool isWidened(std::uint32_t breadth) {
    return breadth == QM_CORE_CV_BREADTH_WIDENED_SDR;
}

bool isSd601Primaries(std::uint32_t primaries) {
    return primaries == QM_CORE_CV_PRIMARIES_SMPTEC || primaries == QM_CORE_CV_PRIMARIES_EBU3213;
}

} // namespace
} // namespace qm_core_detail

using namespace qm_core_detail;

extern "C" qm_core_bool qm_core_cv_canonical_matrix_matches(int32_t matrixTag,
                                                            const QMCoreCVSignalContract* contract) {
    if (!isResolved(contract)) {
        return false;
    }
    switch (contract->matrix) {
    case QM_CORE_CV_MATRIX_REC2020:
        return matrixTag == QM_CORE_CV_MATRIX_TAG_ITUR_2020;
    case QM_CORE_CV_MATRIX_REC601:
        return matrixTag == QM_CORE_CV_MATRIX_TAG_ITUR_601;
    case QM_CORE_CV_MATRIX_REC709:
        return matrixTag == QM_CORE_CV_MATRIX_TAG_ITUR_709;
    default:
        return false;
    }
}

extern "C" qm_core_bool qm_core_cv_cg_color_space_matches(int32_t cgColorSpace,
                                                          const QMCoreCVSignalContract* contract,
                                                          qm_core_bool contractPresent, uint32_t breadth) {
    if (cgColorSpace == QM_CORE_CV_NAME_NONE) {
        return true;
    }
    if (!isWidened(breadth)) {
        return cgColorSpace == QM_CORE_CV_NAME_ITUR_709;
    }
    if (contractPresent == 0 || !isResolved(contract)) {
        return false;
    }
    switch (contract->primaries) {
    case QM_CORE_CV_PRIMARIES_P3D65:
        return cgColorSpace == QM_CORE_CV_NAME_DISPLAY_P3;
    case QM_CORE_CV_PRIMARIES_REC2020:
        return cgColorSpace == QM_CORE_CV_NAME_ITUR_2020;
    case QM_CORE_CV_PRIMARIES_REC709:
        return cgColorSpace == QM_CORE_CV_NAME_ITUR_709;
    default:
        return false;
    }
}

extern "C" qm_core_bool qm_core_cv_conversion_color_space_admitted(const QMCoreCVSignalContract* contract,
                                                                   uint32_t breadth) {
    if (!isResolved(contract)) {
        return false;
    }
    const QMCoreCVSignalContract& c = *contract;
    if (!isWidened(breadth)) {
        return c.colorSpace == QM_CORE_CV_COLOR_SPACE_REC709;
    }
    switch (c.colorSpace) {
    case QM_CORE_CV_COLOR_SPACE_REC709:
        return c.primaries == QM_CORE_CV_PRIMARIES_REC709;
    case QM_CORE_CV_COLOR_SPACE_REC601SD:
        return isSd601Primaries(c.primaries);
    case QM_CORE_CV_COLOR_SPACE_REC2020:
        return c.primaries == QM_CORE_CV_PRIMARIES_REC2020;
    case QM_CORE_CV_COLOR_SPACE_P3D65:
        return c.primaries == QM_CORE_CV_PRIMARIES_P3D65 && c.transfer == QM_CORE_CV_TRANSFER_SRGB;
    default:
        return false;
    }
}

extern "C" qm_core_bool qm_core_cv_packed_yuv_matrix_matches(const QMCoreCVSignalContract* contract,
                                                             uint32_t breadth) {
    if (!isResolved(contract)) {
        return false;
    }
    const QMCoreCVSignalContract& c = *contract;
    if (!isWidened(breadth)) {
        return c.matrix == QM_CORE_CV_MATRIX_REC709;
    }
    if (isSd601Primaries(c.primaries)) {
        return c.matrix == QM_CORE_CV_MATRIX_REC601;
    }
    if (c.primaries == QM_CORE_CV_PRIMARIES_REC709) {
        return c.matrix == QM_CORE_CV_MATRIX_REC709;
    }
    if (c.primaries == QM_CORE_CV_PRIMARIES_REC2020) {
        return c.matrix == QM_CORE_CV_MATRIX_REC2020;
    }
    return false;
}

extern "C" uint32_t qm_core_cv_packed_yuv_shader_value(uint32_t range) {
    return range == QM_CORE_CV_RANGE_FULL ? 1u : 0u;
}

extern "C" uint32_t qm_core_cv_source_bgra_axes_for_rec709_preview(const QMCoreCVSignalContract* contract) {
    if (!isResolved(contract)) {
        return QM_CORE_CV_BGRA_AXES_NONE;
    }
    const QMCoreCVSignalContract& c = *contract;
    // The value is primaries x 256 + transfer.
    const auto axes = [](std::uint32_t primaries, std::uint32_t transfer) {
        return primaries * 256u + transfer;
    };
    switch (c.colorSpace) {
    case QM_CORE_CV_COLOR_SPACE_REC709:
        if (c.primaries == QM_CORE_CV_PRIMARIES_REC709 && c.transfer == QM_CORE_CV_TRANSFER_REC709) {
            return axes(QM_CORE_CV_PRIMARIES_REC709, QM_CORE_CV_TRANSFER_REC709);
        }
        break;
    case QM_CORE_CV_COLOR_SPACE_REC601SD:
        if (isSd601Primaries(c.primaries) && c.transfer == QM_CORE_CV_TRANSFER_REC709) {
            return axes(c.primaries, QM_CORE_CV_TRANSFER_REC709);
        }
        break;
    case QM_CORE_CV_COLOR_SPACE_REC2020:
        if (c.primaries == QM_CORE_CV_PRIMARIES_REC2020 && c.transfer == QM_CORE_CV_TRANSFER_REC709) {
            return axes(QM_CORE_CV_PRIMARIES_REC2020, QM_CORE_CV_TRANSFER_REC709);
        }
        break;
    case QM_CORE_CV_COLOR_SPACE_P3D65:
        if (c.primaries == QM_CORE_CV_PRIMARIES_P3D65 && c.transfer == QM_CORE_CV_TRANSFER_SRGB) {
            return axes(QM_CORE_CV_PRIMARIES_P3D65, QM_CORE_CV_TRANSFER_SRGB);
        }
        break;
    default:
        break;
    }
    return QM_CORE_CV_BGRA_AXES_NONE;
}

extern "C" uint32_t qm_core_cv_source_primaries_for_rec709_preview(const QMCoreCVSignalContract* contract) {
    if (!isResolved(contract)) {
        return QM_CORE_CV_PRIMARIES_NONE;
    }
    const QMCoreCVSignalContract& c = *contract;
    if (c.colorSpace == QM_CORE_CV_COLOR_SPACE_REC709 && c.primaries == QM_CORE_CV_PRIMARIES_REC709) {
        return QM_CORE_CV_PRIMARIES_REC709;
    }
    if (c.colorSpace == QM_CORE_CV_COLOR_SPACE_REC601SD && isSd601Primaries(c.primaries)) {
        return c.primaries;
    }
    if (c.colorSpace == QM_CORE_CV_COLOR_SPACE_REC2020 && c.primaries == QM_CORE_CV_PRIMARIES_REC2020) {
        return QM_CORE_CV_PRIMARIES_REC2020;
    }
    return QM_CORE_CV_PRIMARIES_NONE;
}
