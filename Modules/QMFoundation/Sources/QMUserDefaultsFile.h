#pragma once
// Reading and replacing a user-defaults suite's file, and the suite's lock. A file that cannot be
// decoded, is too large, or is not a plain regular file of ours with one link is damaged: it is
// moved aside under "<name>.damaged-<UTC time>-<random>" and the suite starts empty. A file that
// cannot be read for a reason that may pass (permissions, I/O, a concurrent change) is left alone
// and reported.
// Stateless functions and a lock that its holder owns; any thread; they block on file I/O.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundation/QMUserDefaultsError.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

inline constexpr std::int64_t kQMUserDefaultsMaximumFileBytes = 8 * 1024 * 1024;

struct QMUserDefaultsLoadResult {
    QMPropertyListValue::Dictionary values;
    // Where a damaged file was moved.
    std::optional<std::filesystem::path> movedAside;
};

// Reads the file. Absent or damaged (and moved aside): no values. Refused only when the file could
// not be read and was left in place.
QMExpected<QMUserDefaultsLoadResult, QMUserDefaultsError>
QMUserDefaultsLoadFile(const std::filesystem::path& file);

// Replaces the file atomically (mode 0600), creating its folder (mode 0700) when missing. Refused
// with textNotUTF8, before anything is written, when a key or text is not well-formed UTF-8.
QMExpected<void, QMUserDefaultsError> QMUserDefaultsWriteFile(const std::filesystem::path& file,
                                                              const QMPropertyListValue::Dictionary& values);

// Renames a damaged file aside without replacing anything; the new path, or none when it failed.
std::optional<std::filesystem::path> QMUserDefaultsMoveAside(const std::filesystem::path& file);

// "<file>.lock": the file the suite's lock is taken on. The suite's file itself cannot carry the
// lock, since every write replaces it with a new file.
std::filesystem::path QMUserDefaultsLockFilePath(const std::filesystem::path& file);

// An exclusive advisory lock (flock) on the suite's lock file, held from construction until
// destruction. Each holder opens its own descriptor, so the lock orders two stores of one process
// as well as two processes. A write pass holds it from reading the file to replacing it, so that
// no other store can replace the file in between and undo the changes it has just taken in.
// Move-only; owned by the pass that took it.
class QMUserDefaultsSuiteLock {
public:
    // Creates the folder (mode 0700) and the lock file (mode 0600) when missing and waits up to
    // the patience for the lock. A lock file that is no plain file of this user is refused.
    static QMExpected<QMUserDefaultsSuiteLock, QMUserDefaultsError>
    acquire(const std::filesystem::path& file, std::chrono::milliseconds patience);

    QMUserDefaultsSuiteLock(QMUserDefaultsSuiteLock&& other) noexcept;
    QMUserDefaultsSuiteLock& operator=(QMUserDefaultsSuiteLock&& other) noexcept;
    QMUserDefaultsSuiteLock(const QMUserDefaultsSuiteLock&) = delete;
    QMUserDefaultsSuiteLock& operator=(const QMUserDefaultsSuiteLock&) = delete;
    ~QMUserDefaultsSuiteLock();

private:
    explicit QMUserDefaultsSuiteLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};
