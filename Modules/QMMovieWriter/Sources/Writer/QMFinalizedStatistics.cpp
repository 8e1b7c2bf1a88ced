#include <QMMovieWriter/Writer/QMFinalizedStatistics.h>
#include <mutex>
#include <unordered_map>

namespace {

struct StatisticsTable {
    std::mutex mutex;
    std::unordered_map<std::string, QMAJAFinalizedStatistics> entries;

    StatisticsTable() { entries.max_load_factor(1.0F); }
};

StatisticsTable& table() {
    static StatisticsTable instance;
    return instance;
}

} // namespace

namespace QMFinalizedStatisticsTable {

void record(std::string path, const QMAJAFinalizedStatistics& statistics) {
    StatisticsTable& shared = table();
    std::lock_guard lock(shared.mutex);
    shared.entries.insert_or_assign(std::move(path), statistics);
}

std::optional<QMAJAFinalizedStatistics> take(std::string_view path) {
    StatisticsTable& shared = table();
    std::lock_guard lock(shared.mutex);
    const auto entry = shared.entries.find(std::string(path));
    if (entry == shared.entries.end()) {
        return std::nullopt;
    }
    QMAJAFinalizedStatistics statistics = entry->second;
    shared.entries.erase(entry);
    return statistics;
}

} // namespace QMFinalizedStatisticsTable
