#include <QMColorProcessing/Preview/PreviewHDRMonitoringStatusStore.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Status = PreviewHDRMonitoringStatus;
using Store = PreviewHDRMonitoringStatusStore;

TEST(PreviewHDRMonitoringStatusStore, AStatusIsFreshForThreeSeconds) {
    Store store;
    EXPECT_EQ(store.status(1, 100.0), Status::waiting);
    store.record(1, Status::toneMapped, 100.0);
    EXPECT_EQ(store.status(1, 100.0), Status::toneMapped);
    EXPECT_EQ(store.status(1, 102.9), Status::toneMapped);
    EXPECT_EQ(store.status(1, 103.0), Status::waiting);
    EXPECT_EQ(store.status(2, 100.0), Status::waiting);
    // Recording again refreshes it.
    store.record(1, Status::native, 102.0);
    EXPECT_EQ(store.status(1, 104.5), Status::native);
}

TEST(PreviewHDRMonitoringStatusStore, ANewDeviceSweepsStaleEntries) {
    Store store;
    store.record(1, Status::native, 10.0);
    store.record(2, Status::effects, 13.0); // device 1 is exactly 3 seconds old: swept
    // Reading device 1 as if no time had passed shows whether its entry is still there.
    EXPECT_EQ(store.status(1, 10.0), Status::waiting);
    EXPECT_EQ(store.status(2, 13.0), Status::effects);

    store.record(3, Status::native, 20.0);
    store.record(4, Status::toneMapped, 22.9); // device 3 is younger: kept
    EXPECT_EQ(store.status(3, 20.0), Status::native);

    // A known device does not sweep.
    store.record(5, Status::unsupported, 30.0);
    store.record(5, Status::unsupported, 40.0);
    EXPECT_EQ(store.status(4, 22.9), Status::waiting) << "swept when device 5 first appeared";
    Store second;
    second.record(6, Status::native, 50.0);
    second.record(7, Status::native, 51.0);
    second.record(7, Status::native, 60.0);
    EXPECT_EQ(second.status(6, 50.0), Status::native);
}

TEST(PreviewHDRMonitoringStatusStore, SystemUptimeForms) {
    Store store;
    const double before = Store::systemUptimeSeconds();
    store.record(9, Status::toneMapped);
    const double after = Store::systemUptimeSeconds();
    EXPECT_LE(before, after);
    // Recorded at a time between the two readings.
    EXPECT_EQ(store.status(9, before), Status::toneMapped);
    EXPECT_EQ(store.status(9, after + Store::freshnessSeconds), Status::waiting);
    EXPECT_EQ(store.status(10), Status::waiting);
    EXPECT_EQ(&Store::shared(), &Store::shared());
}

TEST(PreviewHDRMonitoringStatusStore, RecordsAndReadsFromManyThreads) {
    Store store;
    std::vector<std::thread> threads;
    for (std::int64_t device = 0; device < 8; ++device) {
        threads.emplace_back([&store, device] {
            for (int i = 0; i < 2000; ++i) {
                store.record(device, i % 2 == 0 ? Status::native : Status::toneMapped, 1000.0 + i * 0.001);
                (void)store.status(7 - device, 1000.0 + i * 0.001);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::int64_t device = 0; device < 8; ++device) {
        EXPECT_EQ(store.status(device, 1002.0), Status::toneMapped) << device;
    }
}

} // namespace
