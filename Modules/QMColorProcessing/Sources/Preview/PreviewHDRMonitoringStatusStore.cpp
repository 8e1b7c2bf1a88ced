#include <QMBase/QMNoDestructor.h>
#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatusStore.h>
#include <QMDispatch/QMUptimeClock.h>
#include <iterator>

PreviewHDRMonitoringStatusStore& PreviewHDRMonitoringStatusStore::shared() {
    static QMNoDestructor<PreviewHDRMonitoringStatusStore> store;
    return *store;
}

double PreviewHDRMonitoringStatusStore::systemUptimeSeconds() {
    return static_cast<double>(QMUptimeNanoseconds()) / 1e9;
}

void PreviewHDRMonitoringStatusStore::record(std::int64_t deviceID, PreviewHDRMonitoringStatus status) {
    record(deviceID, status, systemUptimeSeconds());
}

PreviewHDRMonitoringStatus PreviewHDRMonitoringStatusStore::status(std::int64_t deviceID) const {
    return status(deviceID, systemUptimeSeconds());
}

void PreviewHDRMonitoringStatusStore::record(std::int64_t deviceID, PreviewHDRMonitoringStatus status,
                                             double uptimeSeconds) {
    const std::lock_guard guard(lock_);
    if (!values_.contains(deviceID)) {
        // Sweeping only when a new device appears keeps the render path's common case to one
        // assignment.
        for (auto entry = values_.begin(); entry != values_.end();) {
            entry = uptimeSeconds - entry->second.time >= freshnessSeconds ? values_.erase(entry)
                                                                           : std::next(entry);
        }
    }
    values_.insert_or_assign(deviceID, Entry{status, uptimeSeconds});
}

PreviewHDRMonitoringStatus PreviewHDRMonitoringStatusStore::status(std::int64_t deviceID,
                                                                   double uptimeSeconds) const {
    const std::lock_guard guard(lock_);
    const auto entry = values_.find(deviceID);
    if (entry == values_.end() || !(uptimeSeconds - entry->second.time < freshnessSeconds)) {
        return PreviewHDRMonitoringStatus::waiting;
    }
    return entry->second.status;
}
