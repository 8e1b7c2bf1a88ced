#pragma once
// The running applications of one application identifier, as the single-instance lock needs them:
// each live process's id and launch date, and this process's own launch date.
//
// On Linux there is no window-system list of applications, so QMProcRunningApplications reads
// /proc. Its rule: a process runs the application when it is not a zombie and its /proc/<pid>/exe
// is the very file (device and inode) this process runs from. Only this build's own application
// identifier has such processes; any other identifier has none, which leaves the decision to the
// lock file. /proc/<pid>/exe can only be read for one's own processes, so other users' processes
// never count. A launch date is the boot time plus the process's start time in clock ticks (1/100 s
// on Linux), so two processes started in the same tick have equal dates.
//
// Ownership: value-like objects without shared state. Threads: any thread; each call reads /proc
// afresh and blocks briefly.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct QMRunningApplication {
    std::int32_t processIdentifier = 0;
    std::optional<std::chrono::system_clock::time_point> launchDate;
    friend bool operator==(const QMRunningApplication&, const QMRunningApplication&) = default;
};

class QMRunningApplications {
public:
    virtual ~QMRunningApplications() = default;
    // The live processes of the application with this identifier, this process included.
    virtual std::vector<QMRunningApplication>
    runningApplications(std::string_view bundleIdentifier) const = 0;
    // When this process was launched, when the platform knows it.
    virtual std::optional<std::chrono::system_clock::time_point> currentApplicationLaunchDate() const = 0;
};

class QMProcRunningApplications final : public QMRunningApplications {
public:
    // This build's application identifier, the system's /proc and this process's executable.
    QMProcRunningApplications();
    // For tests: another identifier, a /proc-shaped folder and the executable that counts as ours.
    QMProcRunningApplications(std::string applicationIdentifier, std::filesystem::path procRoot,
                              std::filesystem::path executable);

    // In ascending process id order.
    std::vector<QMRunningApplication> runningApplications(std::string_view bundleIdentifier) const override;
    std::optional<std::chrono::system_clock::time_point> currentApplicationLaunchDate() const override;

private:
    struct ProcessStatus {
        bool ended = false;
        std::optional<std::chrono::system_clock::time_point> launchDate;
    };
    // `bootSeconds` is read once by the caller, not once per process.
    static ProcessStatus statusOf(const std::filesystem::path& statPath,
                                  std::optional<std::int64_t> bootSeconds);
    std::optional<std::int64_t> bootTimeSeconds() const;

    std::string applicationIdentifier_;
    std::filesystem::path procRoot_;
    std::filesystem::path executable_;
};
