#pragma once
// Why writing a movie file failed, in the few kinds the asset writer tells apart, with the system
// error behind it. A plain value; any thread.

#include <cstdint>
#include <string>

struct QMMovieFileError {
    enum class Kind : std::uint8_t {
        // No room left on the volume (ENOSPC, EDQUOT).
        diskFull,
        // The folder or the file itself disappeared (ENOENT, ENOTDIR, or the open file lost its
        // last name while being written).
        locationMissing,
        // Writing there is not allowed (EACCES, EPERM, EROFS).
        noPermission,
        // A file already stands at the path the movie was to be created at (EEXIST).
        fileExists,
        // The file reached the largest size the process or volume allows (EFBIG).
        fileTooLarge,
        // Any other failure of the storage (EIO and the rest).
        ioFailure,
        // A call the writer refuses: an unknown track, a sample of another format, times that go
        // backwards, a track added after the start.
        invalidRequest,
        // The writer already failed or finished; the first failure is kept.
        notWriting,
    };

    Kind kind = Kind::ioFailure;
    // The system error number, 0 when the failure is not a system call's.
    int systemError = 0;
    // What was being done, for logs ("write movie fragment: No space left on device").
    std::string message;

    // The kind of a system error number.
    static Kind kindOfSystemError(int systemError);
    // A failure of a system call: `what` is the operation, the system's text is added.
    static QMMovieFileError fromSystemError(int systemError, const std::string& what);
    static QMMovieFileError refused(const std::string& message) {
        return QMMovieFileError{Kind::invalidRequest, 0, message};
    }
};
