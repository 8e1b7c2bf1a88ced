#pragma once
// Small helpers the movie writer's tests share: finding a metadata item by key, and the encoder
// colour tags of Rec. 709.

#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMovieWriter/Metadata/QMQuickTimeMetadataItem.h>
#include <string_view>
#include <vector>

inline const QMQuickTimeMetadataItem* findItem(const std::vector<QMQuickTimeMetadataItem>& items,
                                               std::string_view key) {
    for (const QMQuickTimeMetadataItem& item : items) {
        if (item.key == key) {
            return &item;
        }
    }
    return nullptr;
}

inline QMVideoColorExtensions rec709Tags() {
    QMVideoColorExtensions tags;
    tags.colorPrimaries = kQMImageBufferColorPrimaries_ITU_R_709_2;
    tags.transferFunction = kQMImageBufferTransferFunction_ITU_R_709_2;
    tags.yCbCrMatrix = kQMImageBufferYCbCrMatrix_ITU_R_709_2;
    return tags;
}
