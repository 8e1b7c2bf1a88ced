#include <QMFoundation/QMSystemSnapshot.h>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Kernel files are small; anything beyond this is not one of them.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::optional<std::string> readSmallFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string content(kMaxFileBytes, '\0');
    stream.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(stream.gcount()));
    return content;
}

template <class Integer> std::optional<Integer> parseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    Integer value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <class Integer> std::optional<Integer> readInteger(const fs::path& path) {
    const auto content = readSmallFile(path);
    return content ? parseInteger<Integer>(*content) : std::nullopt;
}

// The first line of /proc/stat: "cpu  user nice system idle iowait irq softirq steal ...".
void readCPUTicks(const fs::path& path, QMSystemSnapshot& snapshot) {
    const auto content = readSmallFile(path);
    if (!content) {
        return;
    }
    std::istringstream lines(*content);
    std::string line;
    std::getline(lines, line);
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    if (label != "cpu") {
        return;
    }
    std::uint64_t value[7] = {};
    for (auto& field : value) {
        std::string word;
        if (!(fields >> word)) {
            return;
        }
        const auto parsed = parseInteger<std::uint64_t>(word);
        if (!parsed) {
            return;
        }
        field = *parsed;
    }
    const auto [user, nice, system, idle, iowait, irq, softirq] =
        std::tuple{value[0], value[1], value[2], value[3], value[4], value[5], value[6]};
    snapshot.cpuBusyTicks = user + nice + system + irq + softirq;
    snapshot.cpuTotalTicks = snapshot.cpuBusyTicks + idle + iowait;
}

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
std::optional<std::uint64_t> statusKilobytes(const std::string& status, std::string_view name) {
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') {
            continue;
        }
        std::istringstream fields(line.substr(name.size() + 1));
        std::string number;
        std::string unit;
        fields >> number >> unit;
        const auto value = parseInteger<std::uint64_t>(number);
        if (!value || unit != "kB") {
            return std::nullopt;
        }
        return *value * 1024;
    }
    return std::nullopt;
}

void readMemory(const fs::path& path, QMSystemSnapshot& snapshot) {
    const auto status = readSmallFile(path);
    if (!status) {
        return;
    }
    snapshot.rssBytes = statusKilobytes(*status, "VmRSS");
    if (const auto anonymous = statusKilobytes(*status, "RssAnon")) {
        snapshot.physFootprintBytes = *anonymous + statusKilobytes(*status, "VmSwap").value_or(0);
    }
}

std::vector<fs::path> childrenStartingWith(const fs::path& folder, std::string_view prefix) {
    std::vector<fs::path> children;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) {
            children.push_back(it->path());
        }
    }
    std::sort(children.begin(), children.end());
    return children;
}

std::vector<QMSystemSnapshotThermalZone> readThermalZones(const fs::path& folder) {
    std::vector<QMSystemSnapshotThermalZone> zones;
    for (const auto& zonePath : childrenStartingWith(folder, "thermal_zone")) {
        const auto temperature = readInteger<std::int64_t>(zonePath / "temp");
        if (!temperature) {
            continue;
        }
        QMSystemSnapshotThermalZone zone;
        zone.temperature = *temperature;
        // Zones have a handful of trip points; the bound only guards against a strange file system.
        for (int index = 0; index < 64; ++index) {
            const std::string stem = "trip_point_" + std::to_string(index) + "_";
            const auto type = readSmallFile(zonePath / (stem + "type"));
            const auto tripTemperature = readInteger<std::int64_t>(zonePath / (stem + "temp"));
            if (!type || !tripTemperature) {
                break;
            }
            std::string typeName = *type;
            while (!typeName.empty() && (typeName.back() == '\n' || typeName.back() == ' ')) {
                typeName.pop_back();
            }
            zone.tripPoints.push_back({typeName, *tripTemperature});
        }
        zones.push_back(std::move(zone));
    }
    return zones;
}

// GPU memory figures as a render node's driver reports them (the dedicated-memory counters some
// drivers publish). Without a render node there is no GPU device.
void readGPU(const fs::path& folder, QMSystemSnapshot& snapshot) {
    for (const auto& node : childrenStartingWith(folder, "renderD")) {
        const fs::path device = node / "device";
        const auto total = readInteger<std::uint64_t>(device / "mem_info_vram_total");
        const auto used = readInteger<std::uint64_t>(device / "mem_info_vram_used");
        if (total || used) {
            snapshot.gpuRecommendedWorkingSetBytes = total.value_or(0);
            snapshot.metalAllocatedBytes = used;
            return;
        }
    }
}

} // namespace

QMSystemSnapshotThermalState
QMSystemSnapshotThermalStateOf(const std::vector<QMSystemSnapshotThermalZone>& zones) {
    auto state = QMSystemSnapshotThermalState::nominal;
    for (const auto& zone : zones) {
        for (const auto& trip : zone.tripPoints) {
            // A trip point at or below 0 is unset.
            if (trip.temperature <= 0 || zone.temperature < trip.temperature) {
                continue;
            }
            auto reached = QMSystemSnapshotThermalState::nominal;
            if (trip.type == "active") {
                reached = QMSystemSnapshotThermalState::fair;
            } else if (trip.type == "passive") {
                reached = QMSystemSnapshotThermalState::serious;
            } else if (trip.type == "hot" || trip.type == "critical") {
                reached = QMSystemSnapshotThermalState::critical;
            }
            state = std::max(state, reached);
        }
    }
    return state;
}

QMSystemSnapshot QMSystemSnapshotRead(const QMSystemSnapshotSources& sources) {
    QMSystemSnapshot snapshot;
    readCPUTicks(sources.cpuStatistics, snapshot);
    readMemory(sources.processStatus, snapshot);
    snapshot.thermalState = QMSystemSnapshotThermalStateOf(readThermalZones(sources.thermalZones));
    readGPU(sources.gpuDevices, snapshot);
    return snapshot;
}

QMSystemSnapshot QMSystemDiagnosticsSnapshot() {
    return QMSystemSnapshotRead(QMSystemSnapshotSources{});
}
