#pragma once
// A snapshot of the process and the machine for the preview diagnostics: CPU ticks, memory
// footprint, thermal state and GPU memory. Reading it touches only small kernel files (/proc and
// /sys); it never fails as a whole: a figure that cannot be read is 0, or absent when optional.
// Any thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The thermal pressure of the machine, as the platform ranks it.
enum class QMSystemSnapshotThermalState : std::int64_t {
    nominal = 0,
    fair = 1,
    serious = 2,
    critical = 3,
};

struct QMSystemSnapshot {
    // Machine-wide CPU time since boot in clock ticks: busy is user, nice and system time
    // (interrupt handling included); total adds the idle time (waiting for I/O included). Both 0
    // when the statistics cannot be read.
    std::uint64_t cpuBusyTicks = 0;
    std::uint64_t cpuTotalTicks = 0;
    // Memory the GPU recommends for working sets (its dedicated memory); 0 without a GPU device or
    // when the driver does not say.
    std::uint64_t gpuRecommendedWorkingSetBytes = 0;
    QMSystemSnapshotThermalState thermalState = QMSystemSnapshotThermalState::nominal;
    // Resident size of the process.
    std::optional<std::uint64_t> rssBytes;
    // Memory only this process holds: anonymous resident memory plus what of it is swapped out.
    std::optional<std::uint64_t> physFootprintBytes;
    // GPU memory in use, present only when there is a GPU device that reports it.
    std::optional<std::uint64_t> metalAllocatedBytes;

    friend bool operator==(const QMSystemSnapshot&, const QMSystemSnapshot&) = default;
};

// Where the snapshot reads from; the defaults are the running system's files.
struct QMSystemSnapshotSources {
    std::filesystem::path cpuStatistics = "/proc/stat";
    std::filesystem::path processStatus = "/proc/self/status";
    std::filesystem::path thermalZones = "/sys/class/thermal";
    std::filesystem::path gpuDevices = "/sys/class/drm";
};

// QMSystemSnapshotRead with the running system's files.
QMSystemSnapshot QMSystemDiagnosticsSnapshot();

QMSystemSnapshot QMSystemSnapshotRead(const QMSystemSnapshotSources& sources);

// One thermal zone: its temperature and its trip points, in millidegrees Celsius.
struct QMSystemSnapshotThermalZone {
    struct TripPoint {
        // "active" (fans), "passive" (throttling), "hot" or "critical".
        std::string type;
        std::int64_t temperature = 0;
    };
    std::int64_t temperature = 0;
    std::vector<TripPoint> tripPoints;
};

// The hottest verdict over all zones: a zone at or above an active trip point is fair, a passive
// one serious, a hot or critical one critical; no zone (or none above a trip point) is nominal.
QMSystemSnapshotThermalState
QMSystemSnapshotThermalStateOf(const std::vector<QMSystemSnapshotThermalZone>& zones);
