// Status records and the type tests shared by the reads and the replacement.

#include <QMFoundation/QMBoundedFileIO.h>
#include <cerrno>

QMBoundedFileIOIdentity QMBoundedFileIOIdentity::fromStatus(const struct stat& status) {
    QMBoundedFileIOIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.byteCount = static_cast<std::int64_t>(status.st_size);
    identity.linkCount = static_cast<std::uint64_t>(status.st_nlink);
    identity.ownerUID = static_cast<std::uint32_t>(status.st_uid);
    identity.modificationSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    identity.modificationNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    identity.changeSeconds = static_cast<std::int64_t>(status.st_ctim.tv_sec);
    identity.changeNanoseconds = static_cast<std::int64_t>(status.st_ctim.tv_nsec);
    return identity;
}

bool QMBoundedFileIO::isRegularFile(const struct stat& status, bool requireSingleLink) {
    return S_ISREG(status.st_mode) && (!requireSingleLink || status.st_nlink == 1);
}

bool QMBoundedFileIO::isDirectory(const struct stat& status) {
    return S_ISDIR(status.st_mode);
}

QMBoundedFileIO::Result<struct stat> QMBoundedFileIO::statusNoFollow(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return QMUnexpected(QMBoundedFileIOError::system(errno));
    }
    return status;
}

QMBoundedFileIO::Result<QMBoundedFileIO::Identity>
QMBoundedFileIO::identityNoFollow(const std::filesystem::path& path, std::int64_t maximumBytes,
                                  const QMBoundedFileIOReadOptions& options) {
    if (maximumBytes < 0) {
        return QMUnexpected(QMBoundedFileIOError::invalidLimit());
    }
    auto status = statusNoFollow(path);
    if (!status) {
        return QMUnexpected(status.error());
    }
    if (!isRegularFile(*status, options.requireSingleLink) ||
        (options.requiredOwnerUID && status->st_uid != *options.requiredOwnerUID)) {
        return QMUnexpected(QMBoundedFileIOError::unsafeFile());
    }
    if (static_cast<std::int64_t>(status->st_size) > maximumBytes) {
        return QMUnexpected(QMBoundedFileIOError::documentTooLarge(maximumBytes));
    }
    return Identity::fromStatus(*status);
}
