#include <QMFoundation/QMSystemSnapshot.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A scratch tree standing in for /proc and /sys.
class FakeSystem {
public:
    void write(const fs::path& relative, const std::string& content) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << content;
    }

    QMSystemSnapshotSources sources() const {
        return {root_ / "proc/stat", root_ / "proc/self/status", root_ / "sys/class/thermal",
                root_ / "sys/class/drm"};
    }

private:
    qm_test::TemporaryFolder temporary_{"qm-system-snapshot"};
    const fs::path root_ = temporary_.path();
};

} // namespace

TEST(QMSystemSnapshot, ReadsCPUMemoryThermalAndGPUFigures) {
    FakeSystem system;
    system.write("proc/stat", "cpu  100 20 30 400 50 6 7 8 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 1 2\n");
    system.write("proc/self/status",
                 "Name:\tmirelvast\nVmPeak:\t  9000 kB\nVmRSS:\t  2048 kB\nRssAnon:\t  1024 kB\n"
                 "RssFile:\t   512 kB\nVmSwap:\t     8 kB\n");
    system.write("sys/class/thermal/thermal_zone0/temp", "45000\n");
    system.write("sys/class/thermal/thermal_zone0/trip_point_0_type", "passive\n");
    system.write("sys/class/thermal/thermal_zone0/trip_point_0_temp", "95000\n");
    system.write("sys/class/thermal/thermal_zone1/temp", "72000\n");
    system.write("sys/class/thermal/thermal_zone1/trip_point_0_type", "active\n");
    system.write("sys/class/thermal/thermal_zone1/trip_point_0_temp", "70000\n");
    system.write("sys/class/thermal/thermal_zone1/trip_point_1_type", "critical\n");
    system.write("sys/class/thermal/thermal_zone1/trip_point_1_temp", "105000\n");
    system.write("sys/class/thermal/cooling_device0/cur_state", "1\n");
    system.write("sys/class/drm/card0/dev", "226:0\n");
    system.write("sys/class/drm/renderD128/device/mem_info_vram_total", "8589934592\n");
    system.write("sys/class/drm/renderD128/device/mem_info_vram_used", "1073741824\n");

    const auto snapshot = QMSystemSnapshotRead(system.sources());
    // busy = user + nice + system + irq + softirq; total adds idle and iowait; steal is not ours.
    EXPECT_EQ(snapshot.cpuBusyTicks, 100u + 20 + 30 + 6 + 7);
    EXPECT_EQ(snapshot.cpuTotalTicks, 163u + 400 + 50);
    EXPECT_EQ(snapshot.rssBytes, 2048u * 1024);
    EXPECT_EQ(snapshot.physFootprintBytes, (1024u + 8) * 1024);
    EXPECT_EQ(snapshot.thermalState, QMSystemSnapshotThermalState::fair);
    EXPECT_EQ(snapshot.gpuRecommendedWorkingSetBytes, 8589934592u);
    EXPECT_EQ(snapshot.metalAllocatedBytes, 1073741824u);
}

TEST(QMSystemSnapshot, MissingOrMalformedSourcesGiveZerosAndAbsentFigures) {
    FakeSystem empty;
    const QMSystemSnapshot nothing = QMSystemSnapshotRead(empty.sources());
    EXPECT_EQ(nothing, QMSystemSnapshot{});
    EXPECT_EQ(nothing.thermalState, QMSystemSnapshotThermalState::nominal);
    EXPECT_FALSE(nothing.metalAllocatedBytes.has_value());

    FakeSystem malformed;
    malformed.write("proc/stat", "cpu  100 twenty 30 400\n");
    malformed.write("proc/self/status", "VmRSS:\t lots kB\n");
    malformed.write("sys/class/thermal/thermal_zone0/temp", "hot\n");
    // A GPU device that publishes no memory figures.
    malformed.write("sys/class/drm/renderD128/device/vendor", "0x8086\n");
    const auto snapshot = QMSystemSnapshotRead(malformed.sources());
    EXPECT_EQ(snapshot.cpuBusyTicks, 0u);
    EXPECT_EQ(snapshot.cpuTotalTicks, 0u);
    EXPECT_FALSE(snapshot.rssBytes.has_value());
    EXPECT_FALSE(snapshot.physFootprintBytes.has_value());
    EXPECT_EQ(snapshot.thermalState, QMSystemSnapshotThermalState::nominal);
    EXPECT_EQ(snapshot.gpuRecommendedWorkingSetBytes, 0u);
    EXPECT_FALSE(snapshot.metalAllocatedBytes.has_value());
}

TEST(QMSystemSnapshot, ThermalStateIsTheHottestTripReached) {
    using S = QMSystemSnapshotThermalState;
    using Zone = QMSystemSnapshotThermalZone;
    struct Row {
        const char* name;
        std::vector<Zone> zones;
        S expected;
    };
    const std::vector<Row> rows = {
        {"no zones", {}, S::nominal},
        {"below every trip", {{50000, {{"active", 60000}, {"passive", 80000}}}}, S::nominal},
        {"active reached", {{60000, {{"active", 60000}, {"passive", 80000}}}}, S::fair},
        {"passive reached", {{85000, {{"active", 60000}, {"passive", 80000}}}}, S::serious},
        {"hot reached", {{99000, {{"hot", 98000}}}}, S::critical},
        {"critical reached", {{110000, {{"critical", 105000}}}}, S::critical},
        {"unset trip ignored", {{50000, {{"critical", 0}}}}, S::nominal},
        {"unknown trip type ignored", {{50000, {{"strange", 10000}}}}, S::nominal},
        {"hottest zone wins",
         {Zone{61000, {{"active", 60000}}}, Zone{81000, {{"passive", 80000}}}},
         S::serious},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMSystemSnapshotThermalStateOf(row.zones), row.expected);
    }
}

TEST(QMSystemSnapshot, RunningSystem) {
    const auto snapshot = QMSystemDiagnosticsSnapshot();
    EXPECT_GT(snapshot.cpuTotalTicks, 0u);
    EXPECT_LE(snapshot.cpuBusyTicks, snapshot.cpuTotalTicks);
    ASSERT_TRUE(snapshot.rssBytes.has_value());
    EXPECT_GT(*snapshot.rssBytes, 0u);
    bool hasRenderNode = false;
    std::error_code error;
    for (fs::directory_iterator it("/sys/class/drm", error), end; !error && it != end; it.increment(error)) {
        hasRenderNode = hasRenderNode || it->path().filename().string().starts_with("renderD");
    }
    if (!hasRenderNode) {
        // Without a GPU device there is no GPU memory to report.
        EXPECT_EQ(snapshot.gpuRecommendedWorkingSetBytes, 0u);
        EXPECT_FALSE(snapshot.metalAllocatedBytes.has_value());
    }
}
