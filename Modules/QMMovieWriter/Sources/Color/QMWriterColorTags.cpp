#include <QMMedia/QMImageBufferKeys.h>
#include <QMMovieWriter/Color/QMWriterColorTags.h>
#include <string_view>

namespace {

struct ColorTagRow {
    QMEngineColorSpace colorSpace;
    std::string_view primaries;
    std::string_view transferFunction;
    std::string_view matrix;
};

constexpr ColorTagRow kColorTagRows[] = {
    {QMEngineColorSpace::rec709, kQMImageBufferColorPrimaries_ITU_R_709_2,
     kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_709_2},
    {QMEngineColorSpace::rec601SD525, kQMImageBufferColorPrimaries_SMPTE_C,
     kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_601_4},
    {QMEngineColorSpace::rec2020, kQMImageBufferColorPrimaries_ITU_R_2020,
     kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_2020},
    {QMEngineColorSpace::rec2020PQ, kQMImageBufferColorPrimaries_ITU_R_2020,
     kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ, kQMImageBufferYCbCrMatrix_ITU_R_2020},
    {QMEngineColorSpace::rec2020HLG, kQMImageBufferColorPrimaries_ITU_R_2020,
     kQMImageBufferTransferFunction_ITU_R_2100_HLG, kQMImageBufferYCbCrMatrix_ITU_R_2020},
    {QMEngineColorSpace::p3D65, kQMImageBufferColorPrimaries_P3_D65,
     kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_709_2},
    {QMEngineColorSpace::rec601SD625, kQMImageBufferColorPrimaries_EBU_3213,
     kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_601_4},
};

const ColorTagRow* colorTagRow(std::int32_t colorSpace) {
    for (const ColorTagRow& row : kColorTagRows) {
        if (static_cast<std::int32_t>(row.colorSpace) == colorSpace) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

bool QMWriterPixelProcessingAllowedForResolvedColorSpace(std::int32_t colorSpace,
                                                         bool pictureProcessingRequested) {
    if (colorSpace == static_cast<std::int32_t>(QMEngineColorSpace::rec709)) {
        return true;
    }
    const bool resolved = QMColorSpaceRawValueIsSupported(colorSpace) &&
                          colorSpace != static_cast<std::int32_t>(QMEngineColorSpace::followInput);
    return resolved && !pictureProcessingRequested;
}

bool QMWriterApplyColorTags(QMVideoColorExtensions* properties, std::int32_t colorSpace) {
    const ColorTagRow* row = colorTagRow(colorSpace);
    if (properties == nullptr || row == nullptr) {
        return false;
    }
    properties->colorPrimaries = row->primaries;
    properties->transferFunction = row->transferFunction;
    properties->yCbCrMatrix = row->matrix;
    return true;
}

void QMWriterRemoveColorTags(QMVideoColorExtensions* properties) {
    if (properties == nullptr) {
        return;
    }
    properties->colorPrimaries.clear();
    properties->transferFunction.clear();
    properties->yCbCrMatrix.clear();
}

std::optional<QMEngineColorSpace>
QMWriterMapSignalDescriptionToColorSpace(const QMCoreSignalDescription& description) {
    if (description.range == QM_CORE_SIGNAL_RANGE_FULL) {
        return std::nullopt;
    }
    switch (description.transfer) {
    case QM_CORE_SIGNAL_TRANSFER_SDR:
        switch (description.colorimetry) {
        case QM_CORE_SIGNAL_COLORIMETRY_REC709:
            return QMEngineColorSpace::rec709;
        case QM_CORE_SIGNAL_COLORIMETRY_REC2020:
            return QMEngineColorSpace::rec2020;
        case QM_CORE_SIGNAL_COLORIMETRY_REC601_525:
            return QMEngineColorSpace::rec601SD525;
        case QM_CORE_SIGNAL_COLORIMETRY_REC601_625:
            return QMEngineColorSpace::rec601SD625;
        default:
            return std::nullopt;
        }
    case QM_CORE_SIGNAL_TRANSFER_HLG:
        return description.colorimetry == QM_CORE_SIGNAL_COLORIMETRY_REC2020
                   ? std::optional(QMEngineColorSpace::rec2020HLG)
                   : std::nullopt;
    case QM_CORE_SIGNAL_TRANSFER_PQ:
        return description.colorimetry == QM_CORE_SIGNAL_COLORIMETRY_REC2020
                   ? std::optional(QMEngineColorSpace::rec2020PQ)
                   : std::nullopt;
    default:
        return std::nullopt;
    }
}
