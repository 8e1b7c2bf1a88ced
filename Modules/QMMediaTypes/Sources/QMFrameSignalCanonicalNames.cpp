#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMediaTypes/QMFrameSignalCanonicalNames.h>

std::string_view QMFrameSignalCanonicalNameValue(QMFrameSignalCanonicalName name) {
    switch (name) {
    case QMFrameSignalCanonicalName::cgITUR709:
        return kQMColorSpaceITUR_709;
    case QMFrameSignalCanonicalName::cgITUR2020:
        return kQMColorSpaceITUR_2020;
    case QMFrameSignalCanonicalName::cgITUR2100PQ:
        return kQMColorSpaceITUR_2100_PQ;
    case QMFrameSignalCanonicalName::cgITUR2100HLG:
        return kQMColorSpaceITUR_2100_HLG;
    case QMFrameSignalCanonicalName::cgDisplayP3:
        return kQMColorSpaceDisplayP3;
    case QMFrameSignalCanonicalName::primaries709:
        return kQMImageBufferColorPrimaries_ITU_R_709_2;
    case QMFrameSignalCanonicalName::primaries2020:
        return kQMImageBufferColorPrimaries_ITU_R_2020;
    case QMFrameSignalCanonicalName::primariesSMPTEC:
        return kQMImageBufferColorPrimaries_SMPTE_C;
    case QMFrameSignalCanonicalName::primariesEBU3213:
        return kQMImageBufferColorPrimaries_EBU_3213;
    case QMFrameSignalCanonicalName::primariesP3D65:
        return kQMImageBufferColorPrimaries_P3_D65;
    case QMFrameSignalCanonicalName::matrix709:
        return kQMImageBufferYCbCrMatrix_ITU_R_709_2;
    case QMFrameSignalCanonicalName::matrix601:
        return kQMImageBufferYCbCrMatrix_ITU_R_601_4;
    case QMFrameSignalCanonicalName::matrix2020:
        return kQMImageBufferYCbCrMatrix_ITU_R_2020;
    case QMFrameSignalCanonicalName::transfer709:
        return kQMImageBufferTransferFunction_ITU_R_709_2;
    case QMFrameSignalCanonicalName::transfer2020:
        return kQMImageBufferTransferFunction_ITU_R_2020;
    case QMFrameSignalCanonicalName::transferSRGB:
        return kQMImageBufferTransferFunction_sRGB;
    case QMFrameSignalCanonicalName::transferPQ:
        return kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ;
    case QMFrameSignalCanonicalName::transferHLG:
        return kQMImageBufferTransferFunction_ITU_R_2100_HLG;
    }
    return {};
}

std::string_view QMFrameSignalAvailableCanonicalNameValue(QMFrameSignalAvailableCanonicalName name) {
    switch (name) {
    case QMFrameSignalAvailableCanonicalName::cgCoreMedia709:
        return kQMColorSpaceCoreMedia709;
    }
    return {};
}

namespace qm_frame_signal_detail {

const std::array<std::string_view, 5> corePrimariesNames = {
    kQMImageBufferColorPrimaries_ITU_R_709_2, kQMImageBufferColorPrimaries_ITU_R_2020,
    kQMImageBufferColorPrimaries_SMPTE_C,     kQMImageBufferColorPrimaries_EBU_3213,
    kQMImageBufferColorPrimaries_P3_D65,
};

const std::array<std::string_view, 5> coreTransferNames = {
    kQMImageBufferTransferFunction_ITU_R_709_2,    kQMImageBufferTransferFunction_ITU_R_2020,
    kQMImageBufferTransferFunction_sRGB,           kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ,
    kQMImageBufferTransferFunction_ITU_R_2100_HLG,
};

const std::array<std::string_view, 3> coreMatrixNames = {
    kQMImageBufferYCbCrMatrix_ITU_R_709_2,
    kQMImageBufferYCbCrMatrix_ITU_R_601_4,
    kQMImageBufferYCbCrMatrix_ITU_R_2020,
};

} // namespace qm_frame_signal_detail
