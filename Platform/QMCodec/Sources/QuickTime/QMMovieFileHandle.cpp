#include "QuickTime/QMMovieFileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

QMMovieFileHandle::QMMovieFileHandle(QMMovieFileHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

QMMovieFileHandle& QMMovieFileHandle::operator=(QMMovieFileHandle&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

QMExpected<QMMovieFileHandle, QMMovieFileError>
QMMovieFileHandle::createExclusive(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return QMUnexpected(QMMovieFileError::fromSystemError(errno, "create " + path.string()));
    }
    return QMMovieFileHandle(descriptor);
}

QMExpected<void, QMMovieFileError> QMMovieFileHandle::writeAt(std::uint64_t offset,
                                                              std::span<const std::uint8_t> bytes,
                                                              const char* what) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return QMUnexpected(QMMovieFileError::fromSystemError(errno, what));
        }
        if (written == 0) {
            return QMUnexpected(QMMovieFileError::fromSystemError(EIO, what));
        }
        done += static_cast<std::size_t>(written);
    }
    return {};
}

QMExpected<void, QMMovieFileError> QMMovieFileHandle::copyFrom(const QMMovieFileHandle& source,
                                                               std::uint64_t length) const {
    constexpr const char* what = "copy the movie's media into the complete movie";
    loff_t in = 0;
    loff_t out = 0;
    // The kernel copies (or shares extents) without passing the bytes through the process.
    while (static_cast<std::uint64_t>(in) < length) {
        const ssize_t copied =
            ::copy_file_range(source.descriptor_, &in, descriptor_, &out,
                              static_cast<std::size_t>(length - static_cast<std::uint64_t>(in)), 0);
        if (copied > 0) {
            continue;
        }
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            break;
        }
        return QMUnexpected(QMMovieFileError::fromSystemError(copied < 0 ? errno : EIO, what));
    }
    std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
    while (static_cast<std::uint64_t>(in) < length) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), length - static_cast<std::uint64_t>(in)));
        const ssize_t got = ::pread(source.descriptor_, buffer.data(), want, in);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return QMUnexpected(QMMovieFileError::fromSystemError(got < 0 ? errno : EIO, what));
        }
        if (auto written =
                writeAt(static_cast<std::uint64_t>(in),
                        std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)), what);
            !written) {
            return written;
        }
        in += got;
    }
    return {};
}

QMExpected<void, QMMovieFileError> QMMovieFileHandle::sync(const char* what) const {
    while (::fsync(descriptor_) != 0) {
        if (errno != EINTR) {
            return QMUnexpected(QMMovieFileError::fromSystemError(errno, what));
        }
    }
    return {};
}

QMExpected<bool, QMMovieFileError> QMMovieFileHandle::isLinked() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        return QMUnexpected(QMMovieFileError::fromSystemError(errno, "inspect the movie file"));
    }
    return status.st_nlink > 0;
}

QMExpected<void, QMMovieFileError> QMMovieFileHandle::truncate(std::uint64_t size) const {
    while (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) {
            return QMUnexpected(QMMovieFileError::fromSystemError(errno, "cut the movie file back"));
        }
    }
    return {};
}

void QMMovieFileHandle::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

QMExpected<void, QMMovieFileError> QMSyncParentFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return QMUnexpected(QMMovieFileError::fromSystemError(errno, "open the movie's folder"));
    }
    int result = 0;
    while ((result = ::fsync(descriptor)) != 0 && errno == EINTR) {
    }
    const int error = errno;
    ::close(descriptor);
    if (result != 0) {
        return QMUnexpected(QMMovieFileError::fromSystemError(error, "sync the movie's folder"));
    }
    return {};
}
