#pragma once
// The one way the system reads and replaces its small durable files (stores, journals, presets,
// receipts, spool entries and the like).
//
// A read accepts only a regular file reached without following a symbolic link, optionally with
// exactly one hard link and a required owner; it refuses a file larger than the caller's limit
// before or during the read, and a file that changed while it was read. A file changed within the
// last few tens of milliseconds (more for large files) is read only once it has stayed unchanged
// that long, so that an update still under way is never read half done. A replacement goes
// through a freshly created private temporary sibling ("." + name + "." + UUID + ".tmp") that is
// written in full, given its final mode and synced before a rename puts it in the target's place,
// inside a directory whose identity is checked before and after; then the directory is synced.
// Writers hold a shared advisory lock on the directory while they write; a writer that finds no
// other alive there first removes the temporary siblings that dead writers left behind.
//
// Ownership: no state at all; every operation is a static function that owns its descriptors for
// the length of the call and closes them on every way out.
// Threads: any thread, concurrently. Every operation blocks its caller. Safety against other
// processes rests on the identity tests; the directory lock only guards temporary files.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMBoundedFileIOError.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <variant>
#include <vector>

// Who a file is, taken from one status record. Equal when all nine fields are equal; look-preset
// caches use it as a key.
struct QMBoundedFileIOIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t byteCount = 0;
    std::uint64_t linkCount = 0;
    std::uint32_t ownerUID = 0;
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    static QMBoundedFileIOIdentity fromStatus(const struct stat& status);
    friend bool operator==(const QMBoundedFileIOIdentity&, const QMBoundedFileIOIdentity&) = default;
};

// The bytes read and the identity of the file as it was after the last byte was read.
struct QMBoundedFileIOSnapshot {
    std::vector<std::uint8_t> data;
    QMBoundedFileIOIdentity identity;
    friend bool operator==(const QMBoundedFileIOSnapshot&, const QMBoundedFileIOSnapshot&) = default;
};

struct QMBoundedFileIOReadOptions {
    // Refuse a file with more than one hard link.
    bool requireSingleLink = true;
    // Refuse a file owned by anyone else; absent accepts any owner.
    std::optional<std::uint32_t> requiredOwnerUID;
};

struct QMBoundedFileIOWriteOptions {
    // The final mode of the target, whatever the process's file-creation mask.
    std::uint16_t permissions = 0600;
    // Refuse to replace an existing target that has more than one hard link.
    bool requireExistingSingleLink = true;
};

class QMBoundedFileIO {
public:
    using Identity = QMBoundedFileIOIdentity;
    using Snapshot = QMBoundedFileIOSnapshot;
    using Bytes = std::vector<std::uint8_t>;
    template <class T> using Result = QMExpected<T, QMBoundedFileIOError>;

    // A caller's way to stop a long read: called on the calling thread before the open, before each
    // chunk and after the last chunk, and every 50 ms while the read waits for a recently changed
    // file to settle. A refusal it returns ends the read and is passed back unchanged, as the second
    // alternative of the read's error.
    template <class E> using CancellationCheck = std::function<QMExpected<void, E>()>;
    template <class E> using CancellableError = std::variant<QMBoundedFileIOError, E>;
    template <class T, class E> using CancellableResult = QMExpected<T, CancellableError<E>>;

    QMBoundedFileIO() = delete;

    // The bytes of the file; the same algorithm as readRegularFileSnapshot.
    static Result<Bytes> readRegularFile(const std::filesystem::path& path, std::int64_t maximumBytes,
                                         const QMBoundedFileIOReadOptions& options = {});
    template <class E>
    static CancellableResult<Bytes, E>
    readRegularFile(const std::filesystem::path& path, std::int64_t maximumBytes,
                    const QMBoundedFileIOReadOptions& options, const CancellationCheck<E>& cancellationCheck);

    // The bytes of the file with its identity after the read. A size equal to the limit is
    // accepted; a file that grows past the limit during the read is refused as too large.
    static Result<Snapshot> readRegularFileSnapshot(const std::filesystem::path& path,
                                                    std::int64_t maximumBytes,
                                                    const QMBoundedFileIOReadOptions& options = {});
    template <class E>
    static CancellableResult<Snapshot, E>
    readRegularFileSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                            const QMBoundedFileIOReadOptions& options,
                            const CancellationCheck<E>& cancellationCheck);

    // The identity of the path itself, without opening it; a symbolic link is refused as unsafe.
    static Result<Identity> identityNoFollow(const std::filesystem::path& path, std::int64_t maximumBytes,
                                             const QMBoundedFileIOReadOptions& options = {});

    // The status record of the path itself: a symbolic link is described, not followed.
    static Result<struct stat> statusNoFollow(const std::filesystem::path& path);

    static bool isRegularFile(const struct stat& status, bool requireSingleLink = true);
    static bool isDirectory(const struct stat& status);

    // Replaces the target atomically. A failure before the rename leaves the target as it was and
    // removes the temporary file; a failure after it (the final checks, the directory sync) is
    // reported although the target already holds the new bytes.
    static Result<void> writeAtomically(std::span<const std::uint8_t> data,
                                        const std::filesystem::path& target, std::int64_t maximumBytes,
                                        const QMBoundedFileIOWriteOptions& options = {});
    static Result<void> writeAtomically(std::string_view data, const std::filesystem::path& target,
                                        std::int64_t maximumBytes,
                                        const QMBoundedFileIOWriteOptions& options = {});

private:
    // The caller's check, reduced to "stop now?": the typed refusal stays with the caller's wrapper.
    using StopCheck = std::function<bool()>;
    struct Stopped {};
    using ReadFailure = std::variant<QMBoundedFileIOError, Stopped>;

    static QMExpected<Snapshot, ReadFailure> readSnapshot(const std::filesystem::path& path,
                                                          std::int64_t maximumBytes,
                                                          const QMBoundedFileIOReadOptions& options,
                                                          const StopCheck& stopCheck);

    template <class E>
    static CancellableResult<Snapshot, E> readCancellable(const std::filesystem::path& path,
                                                          std::int64_t maximumBytes,
                                                          const QMBoundedFileIOReadOptions& options,
                                                          const CancellationCheck<E>& cancellationCheck) {
        std::optional<E> refusal;
        StopCheck stopCheck;
        if (cancellationCheck) {
            stopCheck = [&] {
                auto checked = cancellationCheck();
                if (checked) {
                    return false;
                }
                refusal.emplace(checked.error());
                return true;
            };
        }
        auto result = readSnapshot(path, maximumBytes, options, stopCheck);
        if (result) {
            return std::move(result).value();
        }
        if (const auto* error = std::get_if<QMBoundedFileIOError>(&result.error())) {
            return QMUnexpected(CancellableError<E>(std::in_place_index<0>, *error));
        }
        return QMUnexpected(CancellableError<E>(std::in_place_index<1>, std::move(*refusal)));
    }
};

template <class E>
QMBoundedFileIO::CancellableResult<QMBoundedFileIO::Bytes, E>
QMBoundedFileIO::readRegularFile(const std::filesystem::path& path, std::int64_t maximumBytes,
                                 const QMBoundedFileIOReadOptions& options,
                                 const CancellationCheck<E>& cancellationCheck) {
    auto snapshot = readCancellable(path, maximumBytes, options, cancellationCheck);
    if (!snapshot) {
        return QMUnexpected(snapshot.error());
    }
    return std::move(std::move(snapshot).value().data);
}

template <class E>
QMBoundedFileIO::CancellableResult<QMBoundedFileIO::Snapshot, E>
QMBoundedFileIO::readRegularFileSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                                         const QMBoundedFileIOReadOptions& options,
                                         const CancellationCheck<E>& cancellationCheck) {
    return readCancellable(path, maximumBytes, options, cancellationCheck);
}
