#pragma once
// The latest HDR preview status of each capture device, recorded by the preview as it renders and
// read by the user interface. A status is fresh for 3 seconds of system uptime after it was
// recorded; an absent or stale entry reads as waiting. Entries older than that are swept when a
// device not yet known is recorded.
//
// Ownership: `shared()` lives for the process; tests may make their own stores.
// Threads: any thread, concurrently; the store's lock is held only for the dictionary work, and
// the uptime is read before it is taken.

#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatus.h>
#include <cstdint>
#include <mutex>
#include <unordered_map>

class PreviewHDRMonitoringStatusStore {
public:
    // Seconds of system uptime a recorded status stays fresh.
    static constexpr double freshnessSeconds = 3.0;

    static PreviewHDRMonitoringStatusStore& shared();

    PreviewHDRMonitoringStatusStore() = default;
    PreviewHDRMonitoringStatusStore(const PreviewHDRMonitoringStatusStore&) = delete;
    PreviewHDRMonitoringStatusStore& operator=(const PreviewHDRMonitoringStatusStore&) = delete;

    void record(std::int64_t deviceID, PreviewHDRMonitoringStatus status);
    PreviewHDRMonitoringStatus status(std::int64_t deviceID) const;

    // The same at a given uptime in seconds (the forms above read the system's).
    void record(std::int64_t deviceID, PreviewHDRMonitoringStatus status, double uptimeSeconds);
    PreviewHDRMonitoringStatus status(std::int64_t deviceID, double uptimeSeconds) const;

    // Seconds since boot on the monotonic clock.
    static double systemUptimeSeconds();

private:
    struct Entry {
        PreviewHDRMonitoringStatus status;
        double time;
    };

    mutable std::mutex lock_;
    std::unordered_map<std::int64_t, Entry> values_;
};
