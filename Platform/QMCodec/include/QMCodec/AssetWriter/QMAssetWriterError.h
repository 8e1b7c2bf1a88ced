#pragma once
// Why an asset writer failed: the kind a recorder tells its user (full disk, vanished folder,
// permission, storage failure, encoder failure), the system error behind it and a text for logs.
// A plain value; any thread.

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMCodec/QuickTime/QMMovieFileError.h>
#include <cstdint>
#include <string>

struct QMAssetWriterError {
    enum class Kind : std::uint8_t {
        // No room left on the volume (ENOSPC, EDQUOT).
        diskFull,
        // The folder or the file disappeared (ENOENT, ENOTDIR, or the file lost its last name).
        locationMissing,
        // Writing there is not allowed (EACCES, EPERM, EROFS).
        noPermission,
        // A file already stands at the output path.
        fileExists,
        // The file reached the largest size the process or volume allows (EFBIG).
        fileTooLarge,
        // Any other failure of the storage.
        ioFailure,
        // An encoder failed on a picture or refused to open.
        encoderFailed,
        // A call the writer refuses: a sample of another format, times that go backwards, an
        // input the file type cannot hold.
        invalidRequest,
        // A file type this writer does not write.
        unsupportedFileType,
    };

    Kind kind = Kind::ioFailure;
    // The system error number (errno), 0 when the failure is not a system call's.
    int systemError = 0;
    // What was being done, for logs.
    std::string message;

    static QMAssetWriterError fromMovieFileError(const QMMovieFileError& error);
    static QMAssetWriterError fromCompressionError(const QMCompressionError& error);
    static QMAssetWriterError refused(std::string message) {
        return QMAssetWriterError{Kind::invalidRequest, 0, std::move(message)};
    }
};
