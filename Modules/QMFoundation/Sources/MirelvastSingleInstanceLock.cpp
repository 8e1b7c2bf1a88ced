#include "MirelvastSingleInstanceLockText.h"
#include "MirelvastSingleInstanceName.h"
#include "QMWriteAll.h"

#include <QMBase/QMNoDestructor.h>
#include <QMFoundation/MirelvastSingleInstanceLock.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace LockText = MirelvastSingleInstanceLockText;

constexpr const char* kRuntimeFolderName = "Runtime";
constexpr const char* kLockFileName = "SingleInstance-v1.lock";
constexpr std::size_t kDiagnosticBytes = 4096;

// Creates the folder and its missing parents, each with mode 0700 (narrowed by the creation mask);
// an existing folder is no error. Returns the errno of the first failure.
std::optional<int> createFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            continue;
        }
        const int failure = errno;
        if (failure != EEXIST) {
            return failure;
        }
        struct stat existing {};
        if (::stat(partial.c_str(), &existing) != 0) {
            return errno;
        }
        if (!S_ISDIR(existing.st_mode)) {
            return ENOTDIR;
        }
    }
    return std::nullopt;
}

} // namespace

MirelvastSingleInstanceLock& MirelvastSingleInstanceLock::shared() {
    static QMNoDestructor<MirelvastSingleInstanceLock> instance;
    return *instance;
}

MirelvastSingleInstanceLock::MirelvastSingleInstanceLock()
    : MirelvastSingleInstanceLock(std::make_shared<QMProcRunningApplications>(),
                                  userApplicationSupportDirectory()) {}

MirelvastSingleInstanceLock::MirelvastSingleInstanceLock(
    std::shared_ptr<const QMRunningApplications> runningApplications,
    std::optional<std::filesystem::path> defaultApplicationSupportDirectory)
    : runningApplications_(std::move(runningApplications)),
      defaultApplicationSupportDirectory_(std::move(defaultApplicationSupportDirectory)) {}

MirelvastSingleInstanceLock::~MirelvastSingleInstanceLock() {
    if (lockDescriptor_ >= 0) {
        setAdvisoryLock(lockDescriptor_, F_UNLCK);
        ::close(lockDescriptor_);
    }
    if (instanceNameSocket_ >= 0) {
        ::close(instanceNameSocket_);
    }
}

std::optional<std::filesystem::path> MirelvastSingleInstanceLock::userApplicationSupportDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::nullopt;
}

bool MirelvastSingleInstanceLock::allowsProtectedStartup() {
    std::lock_guard guard(stateLock_);
    return cachedAcquisition_ && cachedAcquisition_->allowsProtectedStartup();
}

MirelvastSingleInstanceLock::Acquisition MirelvastSingleInstanceLock::acquire() {
    return acquire(AcquireOptions{});
}

MirelvastSingleInstanceLock::Acquisition MirelvastSingleInstanceLock::acquire(const AcquireOptions& options) {
    std::lock_guard guard(stateLock_);
    if (cachedAcquisition_) {
        return *cachedAcquisition_;
    }
    return acquireLocked(options);
}

MirelvastSingleInstanceLock::Acquisition
MirelvastSingleInstanceLock::cacheDenial(Denial::Kind kind, std::string lockPath,
                                         std::optional<std::int32_t> ownerPID, std::string detail) {
    cachedAcquisition_ = Acquisition::denied(Denial{kind, std::move(lockPath), ownerPID, std::move(detail)});
    return *cachedAcquisition_;
}

std::vector<MirelvastSingleInstanceLock::RunningPeer>
MirelvastSingleInstanceLock::runningPeers(const std::string& bundleIdentifier) const {
    if (!runningApplications_) {
        return {};
    }
    return runningApplications_->runningApplications(bundleIdentifier);
}

bool MirelvastSingleInstanceLock::peerLaunchOrder(const RunningPeer& a, const RunningPeer& b) {
    if (a.launchDate.has_value() != b.launchDate.has_value()) {
        return a.launchDate.has_value();
    }
    if (a.launchDate && *a.launchDate != *b.launchDate) {
        return *a.launchDate < *b.launchDate;
    }
    return a.processIdentifier < b.processIdentifier;
}

int MirelvastSingleInstanceLock::setAdvisoryLock(int descriptor, short type) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    request.l_pid = 0;
    return ::fcntl(descriptor, F_SETLK, &request);
}

std::string MirelvastSingleInstanceLock::readDiagnostic(int descriptor) {
    char buffer[kDiagnosticBytes];
    const ssize_t count = ::pread(descriptor, buffer, sizeof buffer, 0);
    if (count <= 0) {
        return {};
    }
    return LockText::cleanedDiagnostic(std::string_view(buffer, static_cast<std::size_t>(count)));
}

MirelvastSingleInstanceLock::Acquisition
MirelvastSingleInstanceLock::acquireLocked(const AcquireOptions& options) {
    using Kind = Denial::Kind;
    const std::string bundleIdentifier = options.bundleIdentifier.value_or(QM_APPLICATION_IDENTIFIER);
    if (!LockText::isSafeBundleIdentifier(bundleIdentifier)) {
        return cacheDenial(Kind::lockUnavailable, "", std::nullopt,
                           "Invalid bundle identifier for single-instance lock");
    }
    const std::int32_t currentPID =
        options.currentProcessIdentifier.value_or(static_cast<std::int32_t>(::getpid()));

    // Launch order first: an earlier instance refuses this one before the lock file is touched.
    std::vector<RunningPeer> peers;
    std::optional<LaunchDate> ownLaunchDate = options.currentProcessLaunchDate;
    if (options.visibleProcessIdentifiers) {
        const auto dateOf = [&](std::int32_t pid) -> std::optional<LaunchDate> {
            if (!options.visibleProcessLaunchDates) {
                return std::nullopt;
            }
            const auto found = options.visibleProcessLaunchDates->find(pid);
            if (found == options.visibleProcessLaunchDates->end()) {
                return std::nullopt;
            }
            return found->second;
        };
        for (const std::int32_t pid : *options.visibleProcessIdentifiers) {
            peers.push_back({pid, dateOf(pid)});
        }
        if (!ownLaunchDate) {
            ownLaunchDate = dateOf(currentPID);
        }
    } else {
        peers = runningPeers(bundleIdentifier);
        if (!ownLaunchDate && runningApplications_) {
            ownLaunchDate = runningApplications_->currentApplicationLaunchDate();
        }
    }
    std::vector<RunningPeer> earlierPeers;
    for (const RunningPeer& peer : peers) {
        if (peer.processIdentifier < 1 || peer.processIdentifier == currentPID) {
            continue;
        }
        const bool datesDiffer = peer.launchDate && ownLaunchDate && *peer.launchDate != *ownLaunchDate;
        const bool earlier =
            datesDiffer ? *peer.launchDate < *ownLaunchDate : peer.processIdentifier < currentPID;
        if (earlier) {
            earlierPeers.push_back(peer);
        }
    }
    std::stable_sort(earlierPeers.begin(), earlierPeers.end(), peerLaunchOrder);
    if (!earlierPeers.empty()) {
        return cacheDenial(Kind::alreadyRunning, "", earlierPeers.front().processIdentifier,
                           "An earlier Mirelvast process owns the bundle namespace");
    }

    const auto base = options.applicationSupportDirectory ? options.applicationSupportDirectory
                                                          : defaultApplicationSupportDirectory_;
    if (!base) {
        return cacheDenial(Kind::lockUnavailable, "", std::nullopt,
                           "Data folder ($XDG_DATA_HOME or ~/.local/share) is unavailable");
    }
    const std::filesystem::path folder = *base / bundleIdentifier / kRuntimeFolderName;
    const std::string lockPath = (folder / kLockFileName).string();

    struct stat folderStatus {};
    std::optional<int> prepareFailure = createFolders(folder);
    if (!prepareFailure && ::lstat(folder.c_str(), &folderStatus) != 0) {
        prepareFailure = errno;
    }
    if (prepareFailure) {
        return cacheDenial(Kind::lockUnavailable, lockPath, std::nullopt,
                           "Cannot prepare single-instance lock: " + LockText::errorMessage(*prepareFailure));
    }
    if (!S_ISDIR(folderStatus.st_mode) || S_ISLNK(folderStatus.st_mode) ||
        ::chmod(folder.c_str(), 0700) != 0) {
        return cacheDenial(Kind::lockUnavailable, lockPath, std::nullopt,
                           "Single-instance lock directory is not a private directory");
    }

    const int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return cacheDenial(Kind::lockUnavailable, lockPath, std::nullopt,
                           "Cannot open single-instance lock: " + LockText::errorDescription(errno));
    }

    // A type test that fails without a failing call still needs an errno to report: the one that
    // names the fault.
    struct stat fileStatus {};
    int fileFailure = 0;
    if (::fstat(descriptor, &fileStatus) != 0) {
        fileFailure = errno;
    } else if (!S_ISREG(fileStatus.st_mode)) {
        fileFailure = EINVAL;
    } else if (fileStatus.st_nlink != 1) {
        fileFailure = EMLINK;
    } else if (::fchmod(descriptor, 0600) != 0) {
        fileFailure = errno;
    }
    if (fileFailure != 0) {
        ::close(descriptor);
        return cacheDenial(Kind::lockUnavailable, lockPath, std::nullopt,
                           "Single-instance lock is not a regular private file: " +
                               LockText::errorDescription(fileFailure));
    }

    if (setAdvisoryLock(descriptor, F_WRLCK) != 0) {
        const int lockFailure = errno;
        std::optional<std::int32_t> owner;
        struct flock holder {};
        holder.l_type = F_WRLCK;
        holder.l_whence = SEEK_SET;
        holder.l_start = 0;
        holder.l_len = 0;
        if (::fcntl(descriptor, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0) {
            owner = static_cast<std::int32_t>(holder.l_pid);
        }
        const std::string text = readDiagnostic(descriptor);
        ::close(descriptor);
        const bool heldElsewhere = lockFailure == EACCES || lockFailure == EAGAIN;
        if (!owner) {
            owner = LockText::parsePID(text);
        }
        if (heldElsewhere) {
            return cacheDenial(Kind::alreadyRunning, lockPath, owner,
                               text.empty() ? "Lock is held by another Mirelvast process" : text);
        }
        return cacheDenial(Kind::lockUnavailable, lockPath, owner,
                           "Cannot acquire single-instance lock: " + LockText::errorDescription(lockFailure));
    }

    // The record lock only covers the file that has the name now: a live holder whose file was
    // deleted or replaced still holds the instance's name.
    const MirelvastSingleInstanceNameClaim claim = MirelvastClaimSingleInstanceName(lockPath);
    if (claim.holder) {
        const std::string text = readDiagnostic(descriptor);
        setAdvisoryLock(descriptor, F_UNLCK);
        ::close(descriptor);
        return cacheDenial(Kind::alreadyRunning, lockPath, *claim.holder,
                           text.empty() ? "Lock is held by another Mirelvast process" : text);
    }

    const std::string ownerText =
        "pid=" + std::to_string(currentPID) + "\nbundle_id=" + bundleIdentifier + "\n";
    errno = 0;
    if (::ftruncate(descriptor, 0) != 0 || ::lseek(descriptor, 0, SEEK_SET) != 0 ||
        QMWriteAll(descriptor, ownerText.data(), ownerText.size()) != 0 || ::fsync(descriptor) != 0) {
        // A short write that returned zero leaves errno untouched; report it as an I/O error.
        const int persistFailure = errno != 0 ? errno : EIO;
        setAdvisoryLock(descriptor, F_UNLCK);
        ::close(descriptor);
        if (claim.socket >= 0) {
            ::close(claim.socket);
        }
        return cacheDenial(Kind::lockUnavailable, lockPath, std::nullopt,
                           "Cannot persist single-instance owner PID: " +
                               LockText::errorDescription(persistFailure));
    }

    lockDescriptor_ = descriptor;
    instanceNameSocket_ = claim.socket;
    cachedAcquisition_ = Acquisition::acquired(lockPath, currentPID);
    return *cachedAcquisition_;
}
