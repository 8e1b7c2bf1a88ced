#include "Color/QMColorTagCodePoints.h"

#include <QMMedia/QMImageBufferKeys.h>

std::uint16_t QMColorPrimariesCodePoint(std::string_view tag) {
    if (tag == kQMImageBufferColorPrimaries_ITU_R_709_2) {
        return 1;
    }
    if (tag == kQMImageBufferColorPrimaries_ITU_R_2020) {
        return 9;
    }
    if (tag == kQMImageBufferColorPrimaries_SMPTE_C) {
        return 6;
    }
    if (tag == kQMImageBufferColorPrimaries_EBU_3213) {
        return 5;
    }
    if (tag == kQMImageBufferColorPrimaries_P3_D65) {
        return 12;
    }
    if (tag == kQMImageBufferColorPrimaries_DCI_P3) {
        return 11;
    }
    return kQMColorCodePointUnspecified;
}

std::uint16_t QMTransferFunctionCodePoint(std::string_view tag) {
    if (tag == kQMImageBufferTransferFunction_ITU_R_709_2) {
        return 1;
    }
    if (tag == kQMImageBufferTransferFunction_ITU_R_2020) {
        return 14;
    }
    if (tag == kQMImageBufferTransferFunction_sRGB) {
        return 13;
    }
    if (tag == kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ) {
        return 16;
    }
    if (tag == kQMImageBufferTransferFunction_ITU_R_2100_HLG) {
        return 18;
    }
    if (tag == kQMImageBufferTransferFunction_Linear) {
        return 8;
    }
    return kQMColorCodePointUnspecified;
}

std::uint16_t QMYCbCrMatrixCodePoint(std::string_view tag) {
    if (tag == kQMImageBufferYCbCrMatrix_ITU_R_709_2) {
        return 1;
    }
    if (tag == kQMImageBufferYCbCrMatrix_ITU_R_601_4) {
        return 6;
    }
    if (tag == kQMImageBufferYCbCrMatrix_ITU_R_2020) {
        return 9;
    }
    return kQMColorCodePointUnspecified;
}
