#include <QMCodec/AssetWriter/QMAssetWriterError.h>

QMAssetWriterError QMAssetWriterError::fromMovieFileError(const QMMovieFileError& error) {
    using File = QMMovieFileError::Kind;
    Kind kind = Kind::ioFailure;
    switch (error.kind) {
    case File::diskFull:
        kind = Kind::diskFull;
        break;
    case File::locationMissing:
        kind = Kind::locationMissing;
        break;
    case File::noPermission:
        kind = Kind::noPermission;
        break;
    case File::fileExists:
        kind = Kind::fileExists;
        break;
    case File::fileTooLarge:
        kind = Kind::fileTooLarge;
        break;
    case File::ioFailure:
        kind = Kind::ioFailure;
        break;
    case File::invalidRequest:
    case File::notWriting:
        kind = Kind::invalidRequest;
        break;
    }
    return QMAssetWriterError{kind, error.systemError, error.message};
}

QMAssetWriterError QMAssetWriterError::fromCompressionError(const QMCompressionError& error) {
    return QMAssetWriterError{Kind::encoderFailed, 0, "encoder: " + error.message};
}
