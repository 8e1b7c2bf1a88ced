#pragma once
// Small helpers the movie writer's tests share: finding a metadata item by key, and the encoder
// colour tags of Rec. 709.

#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <string_view>
#include <vector>

inline const QMMovieMetadataItem* findItem(const std::vector<QMMovieMetadataItem>& items,
                                               std::string_view key) {
    for (const QMMovieMetadataItem& item : items) {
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
