#include <QMMedia/SampleBuffer/QMFormatDescription.h>

QMMediaType QMFormatDescription::mediaType() const {
    if (video() != nullptr) {
        return QMMediaType::video;
    }
    return audio() != nullptr ? QMMediaType::audio : QMMediaType::timecode;
}

std::uint32_t QMFormatDescription::mediaSubType() const {
    if (const QMVideoFormat* format = video()) {
        return format->codec;
    }
    if (const QMAudioFormat* format = audio()) {
        return format->formatID;
    }
    return timecode()->format;
}

bool QMFormatDescription::equalsIgnoringColorTags(const QMFormatDescription& other) const {
    const QMVideoFormat* mine = video();
    const QMVideoFormat* theirs = other.video();
    if (mine == nullptr || theirs == nullptr) {
        return *this == other;
    }
    QMVideoFormat left = *mine;
    QMVideoFormat right = *theirs;
    for (QMVideoFormat* format : {&left, &right}) {
        format->color.colorPrimaries.clear();
        format->color.transferFunction.clear();
        format->color.yCbCrMatrix.clear();
        format->color.alternativeTransferCharacteristics.clear();
    }
    return left == right;
}
