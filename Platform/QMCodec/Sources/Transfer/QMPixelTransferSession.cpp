#include "Transfer/QMTransferEngine.h"

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMMedia/QMImageBufferKeys.h>

namespace {

QMVideoColorExtensions tagsOf(const QMPixelBuffer& buffer) {
    auto text = [&](std::string_view key) {
        const std::optional<QMAttachment> attachment = buffer.attachment(key);
        const std::string* value = attachment ? QMAttachmentString(attachment->value) : nullptr;
        return value != nullptr ? *value : std::string();
    };
    QMVideoColorExtensions tags;
    tags.colorPrimaries = text(kQMImageBufferColorPrimariesKey);
    tags.transferFunction = text(kQMImageBufferTransferFunctionKey);
    tags.yCbCrMatrix = text(kQMImageBufferYCbCrMatrixKey);
    return tags;
}

void setTag(QMPixelBuffer& buffer, std::string_view key, const std::string& value) {
    if (value.empty()) {
        buffer.removeAttachment(key);
    } else {
        buffer.setAttachment(key, value, QMAttachmentMode::shouldPropagate);
    }
}

void tagOutput(QMPixelBuffer& buffer, const QMVideoColorExtensions& tags) {
    setTag(buffer, kQMImageBufferColorPrimariesKey, tags.colorPrimaries);
    setTag(buffer, kQMImageBufferTransferFunctionKey, tags.transferFunction);
    setTag(buffer, kQMImageBufferYCbCrMatrixKey, tags.yCbCrMatrix);
}

QMUnexpected<QMPixelTransferError> unsupportedMatrix(const std::string& tag, const std::string& side) {
    return QMUnexpected(QMPixelTransferError{QMPixelTransferError::Kind::unsupportedColor,
                                             "the " + side + " matrix " + tag +
                                                 " is not one the transfer applies (709, 601, 2020)"});
}

// Everything the three public forms share: the colour plan, the engine's run, the output's tags.
QMPixelTransferResult transferSurfaces(QMPixelTransferSession::Engine& engine,
                                       const QMVideoColorExtensions& wanted,
                                       QMExpected<QMTransferSurface, QMPixelTransferError> source,
                                       const QMVideoColorExtensions& sourceTags,
                                       QMExpected<QMTransferSurface, QMPixelTransferError> destination) {
    if (!source) {
        return QMUnexpected(source.error());
    }
    if (!destination) {
        return QMUnexpected(destination.error());
    }
    if (source->planes[0] == destination->planes[0]) {
        return QMUnexpected(
            QMPixelTransferError{QMPixelTransferError::Kind::invalidImage, "the destination is the source"});
    }
    const bool sourceRGB = QMTransferTraits(source->layout).rgb;
    const bool destinationRGB = QMTransferTraits(destination->layout).rgb;
    const std::string destinationTag =
        wanted.yCbCrMatrix.empty() ? sourceTags.yCbCrMatrix : wanted.yCbCrMatrix;

    QMTransferColorPlan plan;
    plan.sourceFull = source->fullRange;
    plan.destinationFull = destination->fullRange;
    if (!sourceRGB && !destinationRGB && sourceTags.yCbCrMatrix == destinationTag) {
        // The same matrix on both sides is not applied, so any tag passes, known or not.
        plan.sourceMatrix = plan.destinationMatrix =
            QMTransferMatrixForTag(destinationTag).value_or(QMTransferMatrix::bt709);
    } else {
        const std::optional<QMTransferMatrix> sourceMatrix = QMTransferMatrixForTag(sourceTags.yCbCrMatrix);
        const std::optional<QMTransferMatrix> destinationMatrix = QMTransferMatrixForTag(destinationTag);
        if (!sourceRGB && !sourceMatrix) {
            return unsupportedMatrix(sourceTags.yCbCrMatrix, "source");
        }
        if (!destinationRGB && !destinationMatrix) {
            return unsupportedMatrix(destinationTag, "destination");
        }
        plan.sourceMatrix = sourceMatrix.value_or(QMTransferMatrix::bt709);
        plan.destinationMatrix = destinationMatrix.value_or(QMTransferMatrix::bt709);
    }
    if (auto ran = engine.run(*source, *destination, plan); !ran) {
        return QMUnexpected(ran.error());
    }
    QMVideoColorExtensions output;
    output.colorPrimaries =
        sourceTags.colorPrimaries.empty() ? wanted.colorPrimaries : sourceTags.colorPrimaries;
    output.transferFunction =
        sourceTags.transferFunction.empty() ? wanted.transferFunction : sourceTags.transferFunction;
    output.yCbCrMatrix = destinationRGB ? std::string() : destinationTag;
    output.fullRange = destination->fullRange;
    return output;
}

} // namespace

QMPixelTransferSession::QMPixelTransferSession(QMPixelTransferPath path)
    : engine_(path == QMPixelTransferPath::fast ? QMMakeFastTransferEngine()
                                                : QMMakeReferenceTransferEngine()) {}

QMPixelTransferSession::~QMPixelTransferSession() = default;

QMPixelTransferResult QMPixelTransferSession::transfer(const QMPixelBuffer& source,
                                                       QMPixelBuffer& destination) {
    QMPixelTransferResult result = transferSurfaces(*engine_, destinationColor_, QMTransferSurfaceOf(source),
                                                    tagsOf(source), QMTransferSurfaceOf(destination));
    if (result) {
        tagOutput(destination, *result);
    }
    return result;
}

QMPixelTransferResult QMPixelTransferSession::transfer(const QMPixelBuffer& source,
                                                       const QMPlanarImage& destination) {
    return transferSurfaces(*engine_, destinationColor_, QMTransferSurfaceOf(source), tagsOf(source),
                            QMTransferSurfaceOf(destination));
}

QMPixelTransferResult QMPixelTransferSession::transfer(const QMPlanarImage& source,
                                                       QMPixelBuffer& destination) {
    QMPixelTransferResult result = transferSurfaces(*engine_, destinationColor_, QMTransferSurfaceOf(source),
                                                    source.color, QMTransferSurfaceOf(destination));
    if (result) {
        tagOutput(destination, *result);
    }
    return result;
}
