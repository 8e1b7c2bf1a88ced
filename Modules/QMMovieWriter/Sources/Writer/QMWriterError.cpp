#include <QMMovieWriter/Writer/QMWriterError.h>

QMWriterErrorRef QMWriterErrorOfAssetWriter(const std::optional<QMAssetWriterError>& error) {
    if (!error) {
        return nullptr;
    }
    QMWriterErrorRef underlying;
    if (error->systemError != 0) {
        underlying = std::make_shared<const QMWriterError>(
            QMWriterError{kQMWriterPOSIXErrorDomain, error->systemError, nullptr});
    }
    return std::make_shared<const QMWriterError>(QMWriterError{
        kQMAssetWriterErrorDomain, static_cast<std::int64_t>(error->kind) + 1, std::move(underlying)});
}
