// Bounded reads: one descriptor, 64 KiB chunks, the limit enforced before the first read and before
// every append, and the file's status compared before and after.

#include "QMBoundedFileIODescriptor.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 65536;

bool passesOwnerAndType(const struct stat& status, const QMBoundedFileIOReadOptions& options) {
    return QMBoundedFileIO::isRegularFile(status, options.requireSingleLink) &&
           (!options.requiredOwnerUID || status.st_uid == *options.requiredOwnerUID);
}

} // namespace

QMExpected<QMBoundedFileIO::Snapshot, QMBoundedFileIO::ReadFailure>
QMBoundedFileIO::readSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                              const QMBoundedFileIOReadOptions& options, const StopCheck& stopCheck) {
    auto fail = [](QMBoundedFileIOError error) { return QMUnexpected(ReadFailure(error)); };
    auto stopped = [] { return QMUnexpected(ReadFailure(Stopped{})); };

    if (maximumBytes < 0) {
        return fail(QMBoundedFileIOError::invalidLimit());
    }
    if (stopCheck && stopCheck()) {
        return stopped();
    }

    // Non-blocking so that a named pipe does not hang the open; it is refused by type below.
    QMBoundedFileIODescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        return fail(QMBoundedFileIOError::system(errno));
    }

    struct stat before {};
    if (::fstat(file.get(), &before) != 0) {
        return fail(QMBoundedFileIOError::system(errno));
    }
    if (!passesOwnerAndType(before, options)) {
        return fail(QMBoundedFileIOError::unsafeFile());
    }
    if (static_cast<std::int64_t>(before.st_size) > maximumBytes) {
        return fail(QMBoundedFileIOError::documentTooLarge(maximumBytes));
    }

    Bytes data;
    data.reserve(std::min<std::size_t>(static_cast<std::size_t>(before.st_size), kChunkBytes));
    Bytes chunk(kChunkBytes, 0);
    for (;;) {
        if (stopCheck && stopCheck()) {
            return stopped();
        }
        const ssize_t count = ::read(file.get(), chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(QMBoundedFileIOError::system(errno));
        }
        if (count == 0) {
            break;
        }
        if (static_cast<std::int64_t>(data.size()) + count > maximumBytes) {
            return fail(QMBoundedFileIOError::documentTooLarge(maximumBytes));
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + count);
    }
    if (stopCheck && stopCheck()) {
        return stopped();
    }

    struct stat after {};
    if (::fstat(file.get(), &after) != 0) {
        return fail(QMBoundedFileIOError::system(errno));
    }
    if (!passesOwnerAndType(after, options)) {
        return fail(QMBoundedFileIOError::changedDuringRead());
    }
    const Identity identity = Identity::fromStatus(after);
    if (Identity::fromStatus(before) != identity ||
        static_cast<std::int64_t>(after.st_size) != static_cast<std::int64_t>(data.size())) {
        return fail(QMBoundedFileIOError::changedDuringRead());
    }
    file.reset();
    return Snapshot{std::move(data), identity};
}

QMBoundedFileIO::Result<QMBoundedFileIO::Snapshot>
QMBoundedFileIO::readRegularFileSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                                         const QMBoundedFileIOReadOptions& options) {
    auto result = readSnapshot(path, maximumBytes, options, StopCheck{});
    if (!result) {
        // Without a check nothing can stop the read, so every failure is the read's own.
        return QMUnexpected(std::get<QMBoundedFileIOError>(result.error()));
    }
    return std::move(result).value();
}

QMBoundedFileIO::Result<QMBoundedFileIO::Bytes>
QMBoundedFileIO::readRegularFile(const std::filesystem::path& path, std::int64_t maximumBytes,
                                 const QMBoundedFileIOReadOptions& options) {
    auto snapshot = readRegularFileSnapshot(path, maximumBytes, options);
    if (!snapshot) {
        return QMUnexpected(snapshot.error());
    }
    return std::move(std::move(snapshot).value().data);
}
