#include <QMCodec/QuickTime/QMMovieFileError.h>
#include <cerrno>
#include <cstring>

QMMovieFileError::Kind QMMovieFileError::kindOfSystemError(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return Kind::diskFull;
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
        return Kind::locationMissing;
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::noPermission;
    case EEXIST:
        return Kind::fileExists;
    case EFBIG:
        return Kind::fileTooLarge;
    default:
        return Kind::ioFailure;
    }
}

QMMovieFileError QMMovieFileError::fromSystemError(int systemError, const std::string& what) {
    return QMMovieFileError{kindOfSystemError(systemError), systemError,
                            what + ": " + std::strerror(systemError)};
}
