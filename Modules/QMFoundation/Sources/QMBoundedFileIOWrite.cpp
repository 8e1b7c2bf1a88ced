// Atomic replacement: temporary sibling, full write, final mode, sync, identity checks, rename,
// checks again, directory sync. The temporary file never outlives a failure before the rename.

#include "QMBoundedFileIODescriptor.h"
#include "QMBoundedFileIOTemporaries.h"
#include "QMWriteAll.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundationKit/QMUUID.h>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using Error = QMBoundedFileIOError;

std::filesystem::path withoutTrailingSeparator(std::filesystem::path path) {
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

bool sameObject(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary file is unlinked when the scope ends unless the rename has given it the target's
// name. It must end after the file's descriptor and before the directory's.
class TemporaryRemoval {
public:
    TemporaryRemoval(int directory, const std::string& name) noexcept : directory_(directory), name_(name) {}
    TemporaryRemoval(const TemporaryRemoval&) = delete;
    TemporaryRemoval& operator=(const TemporaryRemoval&) = delete;
    ~TemporaryRemoval() {
        if (armed_) {
            ::unlinkat(directory_, name_.c_str(), 0);
        }
    }
    void disarm() { armed_ = false; }

private:
    int directory_;
    const std::string& name_;
    bool armed_ = true;
};

QMExpected<void, Error> validateDirectoryIdentity(const std::filesystem::path& path, int descriptor,
                                                  const struct stat& expected) {
    auto pathStatus = QMBoundedFileIO::statusNoFollow(path);
    if (!pathStatus) {
        return QMUnexpected(pathStatus.error());
    }
    struct stat descriptorStatus {};
    if (::fstat(descriptor, &descriptorStatus) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    if (!QMBoundedFileIO::isDirectory(*pathStatus) || !QMBoundedFileIO::isDirectory(descriptorStatus) ||
        !sameObject(expected, *pathStatus) || !sameObject(expected, descriptorStatus)) {
        return QMUnexpected(Error::unsafeFile());
    }
    return {};
}

} // namespace

QMBoundedFileIO::Result<void> QMBoundedFileIO::writeAtomically(std::string_view data,
                                                               const std::filesystem::path& target,
                                                               std::int64_t maximumBytes,
                                                               const QMBoundedFileIOWriteOptions& options) {
    return writeAtomically(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), target,
                           maximumBytes, options);
}

QMBoundedFileIO::Result<void> QMBoundedFileIO::writeAtomically(std::span<const std::uint8_t> data,
                                                               const std::filesystem::path& target,
                                                               std::int64_t maximumBytes,
                                                               const QMBoundedFileIOWriteOptions& options) {
    if (maximumBytes < 0) {
        return QMUnexpected(Error::invalidLimit());
    }
    if (static_cast<std::uint64_t>(data.size()) > static_cast<std::uint64_t>(maximumBytes)) {
        return QMUnexpected(Error::documentTooLarge(maximumBytes));
    }

    // Names: the parent is looked at by its own path, the target only through the parent's
    // descriptor, so a name that escapes the parent is refused before anything is opened.
    std::filesystem::path absoluteTarget = target;
    if (absoluteTarget.is_relative()) {
        std::error_code failure;
        absoluteTarget = std::filesystem::absolute(target, failure);
        if (failure) {
            return QMUnexpected(Error::system(failure.value()));
        }
    }
    const std::string name = absoluteTarget.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return QMUnexpected(Error::unsafeFile());
    }
    const std::filesystem::path parent =
        withoutTrailingSeparator(absoluteTarget.parent_path().lexically_normal());
    const std::filesystem::path standardTarget = absoluteTarget.lexically_normal();
    if (withoutTrailingSeparator(standardTarget.parent_path()) != parent ||
        standardTarget.filename() != name) {
        return QMUnexpected(Error::unsafeFile());
    }

    auto expectedParent = statusNoFollow(parent);
    if (!expectedParent) {
        return QMUnexpected(expectedParent.error());
    }
    if (!isDirectory(*expectedParent)) {
        return QMUnexpected(Error::unsafeFile());
    }

    QMBoundedFileIODescriptor directory(
        ::open(parent.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isOpen()) {
        return QMUnexpected(Error::system(errno));
    }
    struct stat openedParent {};
    if (::fstat(directory.get(), &openedParent) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    if (!isDirectory(openedParent) || !sameObject(openedParent, *expectedParent)) {
        return QMUnexpected(Error::unsafeFile());
    }

    struct stat existing {};
    if (::fstatat(directory.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!isRegularFile(existing, options.requireExistingSingleLink)) {
            return QMUnexpected(Error::unsafeFile());
        }
    } else if (errno != ENOENT) {
        return QMUnexpected(Error::system(errno));
    }

    // Held until the directory is closed: tells other writers that this one is alive. Taking it may
    // first clear away the temporary files of writers that died before their rename.
    QMBoundedFileIOLockDirectoryForWriting(directory.get());

    // A random UUID, so that concurrent writers, and leftovers of writers that were killed, never
    // share a temporary name.
    const std::string temporaryName = "." + name + "." + QMUUID::random().uuidString() + ".tmp";
    const mode_t mode = static_cast<mode_t>(options.permissions);

    const int temporaryDescriptor = ::openat(directory.get(), temporaryName.c_str(),
                                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (temporaryDescriptor < 0) {
        return QMUnexpected(Error::system(errno));
    }
    // Destroyed in reverse: the file is closed first, then the temporary name is removed (unless
    // renamed), then the directory is closed.
    TemporaryRemoval removal(directory.get(), temporaryName);
    QMBoundedFileIODescriptor file(temporaryDescriptor);

    if (const int failure = QMWriteAll(file.get(), data.data(), data.size()); failure != 0) {
        return QMUnexpected(Error::system(failure));
    }
    // The mode is set again through the descriptor so the file-creation mask cannot narrow it.
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    struct stat writtenStatus {};
    if (::fstat(file.get(), &writtenStatus) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    const auto expectedSize = static_cast<std::int64_t>(data.size());
    if (!isRegularFile(writtenStatus, true) ||
        static_cast<std::int64_t>(writtenStatus.st_size) != expectedSize) {
        return QMUnexpected(Error::unsafeFile());
    }
    struct stat temporaryStatus {};
    if (::fstatat(directory.get(), temporaryName.c_str(), &temporaryStatus, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameObject(temporaryStatus, writtenStatus)) {
        return QMUnexpected(Error::unsafeFile());
    }
    if (auto valid = validateDirectoryIdentity(parent, directory.get(), *expectedParent); !valid) {
        return QMUnexpected(valid.error());
    }

    if (::renameat(directory.get(), temporaryName.c_str(), directory.get(), name.c_str()) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    removal.disarm();

    struct stat finalStatus {};
    if (::fstatat(directory.get(), name.c_str(), &finalStatus, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isRegularFile(finalStatus, true) || !sameObject(finalStatus, writtenStatus) ||
        static_cast<std::int64_t>(finalStatus.st_size) != expectedSize) {
        return QMUnexpected(Error::unsafeFile());
    }
    if (::fsync(directory.get()) != 0) {
        return QMUnexpected(Error::system(errno));
    }
    return validateDirectoryIdentity(parent, directory.get(), *expectedParent);
}
