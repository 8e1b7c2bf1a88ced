#pragma once
// Decides once, early at start-up, whether this process may run as the one instance of the
// application for this user and application identifier.
//
// It first looks for an earlier-launched process of the same identifier among the running
// applications (and refuses without touching the lock file when there is one), then takes a POSIX
// record write lock on "<Application Support>/<identifier>/Runtime/SingleInstance-v1.lock" and
// writes "pid=<pid>\nbundle_id=<identifier>\n" into it. Ownership is the record lock, not the
// file: a file left by a process that has ended carries no lock and is taken over. Beside the record
// lock the holder keeps a name derived from the lock file's path in the kernel's abstract socket
// namespace, which nobody can delete: a newcomer granted the record lock on a fresh file (because
// the holder's file was deleted under it) is still refused while the holder lives. The result is
// computed once per object and cached; refusals are values.
//
// Ownership: the shared instance lives until the process ends and holds the lock file's descriptor
// (with its record lock) and the socket of the instance's name for as long as it was acquired; the
// system drops both with the process. Record locks belong to the process and closing any descriptor of the
// file drops them, so a process must have only one instance that acquires: the shared one. Other instances
// are for tests, each in its own child process. Threads: any thread. acquire() and allowsProtectedStartup()
// serialise on one lock; concurrent first callers wait and all receive the same cached value.

#include <QMFoundation/QMRunningApplications.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class MirelvastSingleInstanceLock {
public:
    using LaunchDate = std::chrono::system_clock::time_point;

    struct Denial {
        enum class Kind {
            alreadyRunning,  // another instance owns the identifier
            lockUnavailable, // preparing, opening, taking or recording the lock failed
        };
        Kind kind = Kind::lockUnavailable;
        // The lock file's path; empty when the refusal came before a path was formed.
        std::string lockPath;
        // The other instance's process id, when it is known.
        std::optional<std::int32_t> ownerPID;
        // The English text of the refusal.
        std::string detail;
        friend bool operator==(const Denial&, const Denial&) = default;
    };

    struct Acquired {
        std::string lockPath;
        std::int32_t ownerPID = 0;
        friend bool operator==(const Acquired&, const Acquired&) = default;
    };

    class Acquisition {
    public:
        static Acquisition acquired(std::string lockPath, std::int32_t ownerPID) {
            return Acquisition(Acquired{std::move(lockPath), ownerPID});
        }
        static Acquisition denied(Denial denial) { return Acquisition(std::move(denial)); }

        // True when this process holds the lock: protected start-up work (the updater, the main
        // window's content) may run.
        bool allowsProtectedStartup() const { return std::holds_alternative<Acquired>(value_); }
        const Acquired* acquiredValue() const { return std::get_if<Acquired>(&value_); }
        const Denial* denial() const { return std::get_if<Denial>(&value_); }

        friend bool operator==(const Acquisition&, const Acquisition&) = default;

    private:
        explicit Acquisition(std::variant<Acquired, Denial> value) : value_(std::move(value)) {}
        std::variant<Acquired, Denial> value_;
    };

    // Every argument is optional.
    struct AcquireOptions {
        // Default: the application identifier.
        std::optional<std::string> bundleIdentifier;
        // Default: the user's Application Support folder ($XDG_DATA_HOME, else ~/.local/share).
        std::optional<std::filesystem::path> applicationSupportDirectory;
        // When given, replaces the platform's list of running applications.
        std::optional<std::vector<std::int32_t>> visibleProcessIdentifiers;
        std::optional<std::map<std::int32_t, LaunchDate>> visibleProcessLaunchDates;
        std::optional<LaunchDate> currentProcessLaunchDate;
        // Default: this process's id.
        std::optional<std::int32_t> currentProcessIdentifier;
    };

    // The process's instance, made on first use with the platform's running-application list.
    static MirelvastSingleInstanceLock& shared();

    // With the platform's running applications (/proc) and the user's Application Support folder.
    MirelvastSingleInstanceLock();
    // With another running-application list and another default base folder (absent: none).
    MirelvastSingleInstanceLock(std::shared_ptr<const QMRunningApplications> runningApplications,
                                std::optional<std::filesystem::path> defaultApplicationSupportDirectory);
    MirelvastSingleInstanceLock(const MirelvastSingleInstanceLock&) = delete;
    MirelvastSingleInstanceLock& operator=(const MirelvastSingleInstanceLock&) = delete;
    // Clears the record lock and closes the file when it is held, and gives up the instance's name.
    ~MirelvastSingleInstanceLock();

    // The first call decides and caches; every later call returns the cached value whatever its
    // arguments. Never throws, never ends the process.
    Acquisition acquire();
    Acquisition acquire(const AcquireOptions& options);

    // False until an acquisition is cached, then the cached acquisition's answer.
    bool allowsProtectedStartup();

    // The user's Application Support folder: $XDG_DATA_HOME when it is absolute, else
    // $HOME/.local/share; absent when neither is known.
    static std::optional<std::filesystem::path> userApplicationSupportDirectory();

private:
    using RunningPeer = QMRunningApplication;

    Acquisition acquireLocked(const AcquireOptions& options);
    Acquisition cacheDenial(Denial::Kind kind, std::string lockPath, std::optional<std::int32_t> ownerPID,
                            std::string detail);
    std::vector<RunningPeer> runningPeers(const std::string& bundleIdentifier) const;
    static bool peerLaunchOrder(const RunningPeer& a, const RunningPeer& b);
    static int setAdvisoryLock(int descriptor, short type);
    static std::string readDiagnostic(int descriptor);

    std::shared_ptr<const QMRunningApplications> runningApplications_;
    std::optional<std::filesystem::path> defaultApplicationSupportDirectory_;
    std::mutex stateLock_;
    int lockDescriptor_ = -1;
    int instanceNameSocket_ = -1;
    std::optional<Acquisition> cachedAcquisition_;
};
