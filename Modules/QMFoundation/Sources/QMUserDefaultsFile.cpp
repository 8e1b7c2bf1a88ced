#include "QMUserDefaultsFile.h"

#include "QMUserDefaultsCoding.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kReadAttempts = 3;

QMUnexpected<QMUserDefaultsError> unreadable(const QMBoundedFileIOError& error) {
    return QMUnexpected(QMUserDefaultsError{QMUserDefaultsError::Kind::fileUnreadable, error, 0});
}

// Failures that say what the file is, not what the system is doing at the moment.
bool isDamage(const QMBoundedFileIOError& error) {
    if (error.is<QMBoundedFileIOError::DocumentTooLarge>() || error.is<QMBoundedFileIOError::UnsafeFile>()) {
        return true;
    }
    // A symbolic link in the file's place is refused by the no-follow open.
    const auto* system = error.as<QMBoundedFileIOError::System>();
    return system != nullptr && system->errnoValue == ELOOP;
}

std::string asideSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::random_device random;
    char tail[16] = {};
    std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
    return std::string(".damaged-") + stamp + "-" + tail;
}

QMExpected<void, QMUserDefaultsError> ensureDirectory(const std::filesystem::path& directory) {
    auto failed = [](int errnoValue) {
        return QMUnexpected(QMUserDefaultsError{QMUserDefaultsError::Kind::directoryUnavailable, std::nullopt,
                                                static_cast<std::int32_t>(errnoValue)});
    };
    struct stat status {};
    if (::lstat(directory.c_str(), &status) == 0) {
        // A link or a file in the folder's place is left for the atomic writer to refuse.
        return {};
    }
    if (errno != ENOENT) {
        return failed(errno);
    }
    std::error_code failure;
    std::filesystem::create_directories(directory.parent_path(), failure);
    if (failure) {
        return failed(failure.value());
    }
    // The suite's own folder is private to the user.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return failed(errno);
    }
    return {};
}

} // namespace

std::optional<std::filesystem::path> QMUserDefaultsMoveAside(const std::filesystem::path& file) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::path aside = file;
        aside += asideSuffix();
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QMExpected<QMUserDefaultsLoadResult, QMUserDefaultsError>
QMUserDefaultsLoadFile(const std::filesystem::path& file) {
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = true;
    options.requiredOwnerUID = static_cast<std::uint32_t>(::geteuid());

    std::optional<QMBoundedFileIOError> lastError;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        auto snapshot =
            QMBoundedFileIO::readRegularFileSnapshot(file, kQMUserDefaultsMaximumFileBytes, options);
        if (snapshot) {
            auto values = QMUserDefaultsDecode(snapshot->data);
            if (values) {
                return QMUserDefaultsLoadResult{std::move(values).value(), std::nullopt};
            }
            lastError.reset();
            break;
        }
        const auto& error = snapshot.error();
        if (const auto* system = error.as<QMBoundedFileIOError::System>();
            system && system->errnoValue == ENOENT) {
            return QMUserDefaultsLoadResult{{}, std::nullopt};
        }
        if (isDamage(error)) {
            lastError.reset();
            break;
        }
        lastError = error;
        if (!error.is<QMBoundedFileIOError::ChangedDuringRead>()) {
            break;
        }
    }
    if (lastError) {
        return unreadable(*lastError);
    }
    // Damaged: kept aside for inspection, never overwritten.
    auto aside = QMUserDefaultsMoveAside(file);
    if (!aside) {
        return unreadable(QMBoundedFileIOError::system(errno));
    }
    return QMUserDefaultsLoadResult{{}, std::move(aside)};
}

QMExpected<void, QMUserDefaultsError> QMUserDefaultsWriteFile(const std::filesystem::path& file,
                                                              const QMPropertyListValue::Dictionary& values) {
    const auto text = QMUserDefaultsEncode(values);
    if (!text) {
        return QMUnexpected(QMUserDefaultsError{QMUserDefaultsError::Kind::textNotUTF8, std::nullopt, 0});
    }
    if (auto directory = ensureDirectory(file.parent_path()); !directory) {
        return QMUnexpected(directory.error());
    }
    QMBoundedFileIOWriteOptions options;
    options.permissions = 0600;
    options.requireExistingSingleLink = true;
    auto written = QMBoundedFileIO::writeAtomically(std::string_view(*text), file,
                                                    kQMUserDefaultsMaximumFileBytes, options);
    if (!written) {
        return QMUnexpected(QMUserDefaultsError{QMUserDefaultsError::Kind::writeFailed, written.error(), 0});
    }
    return {};
}

std::filesystem::path QMUserDefaultsLockFilePath(const std::filesystem::path& file) {
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    return lockFile;
}

QMExpected<QMUserDefaultsSuiteLock, QMUserDefaultsError>
QMUserDefaultsSuiteLock::acquire(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    auto unavailable = [](std::optional<QMBoundedFileIOError> fileError, int errnoValue) {
        return QMUnexpected(QMUserDefaultsError{QMUserDefaultsError::Kind::lockUnavailable, fileError,
                                                static_cast<std::int32_t>(errnoValue)});
    };
    if (auto directory = ensureDirectory(file.parent_path()); !directory) {
        return QMUnexpected(directory.error());
    }
    const auto lockFile = QMUserDefaultsLockFilePath(file);
    // No link is followed and nothing blocks on a FIFO put in the lock file's place.
    const int descriptor =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        return unavailable(std::nullopt, errno);
    }
    QMUserDefaultsSuiteLock lock(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return unavailable(std::nullopt, errno);
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        return unavailable(QMBoundedFileIOError::unsafeFile(), 0);
    }
    // Passes are short; a holder that keeps the lock past the patience is given up on, so that no
    // write (nor the store's destruction) waits for ever on another process.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            return lock;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return unavailable(std::nullopt, errno);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return unavailable(std::nullopt, EWOULDBLOCK);
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

QMUserDefaultsSuiteLock::QMUserDefaultsSuiteLock(QMUserDefaultsSuiteLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

QMUserDefaultsSuiteLock& QMUserDefaultsSuiteLock::operator=(QMUserDefaultsSuiteLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

QMUserDefaultsSuiteLock::~QMUserDefaultsSuiteLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}
