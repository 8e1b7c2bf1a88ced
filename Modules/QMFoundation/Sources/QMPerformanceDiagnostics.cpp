#include <QMBase/QMNoDestructor.h>
#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

struct PerfStages {
    std::mutex gPerfMutex;
    std::map<std::string, std::vector<double>, std::less<>> samples;
};

// Process-lifetime and never destroyed: writer threads may still record while the process exits.
PerfStages& perfStages() {
    static QMNoDestructor<PerfStages> stages;
    return *stages;
}

double percentile(const std::vector<double>& sorted, double p) {
    const auto n = static_cast<double>(sorted.size());
    const double rank = std::ceil(n * p) - 1;
    const auto index = static_cast<std::size_t>(std::clamp(rank, 0.0, n - 1));
    return sorted[index];
}

QMPerfStageSummary summarise(std::vector<double> samples) {
    QMPerfStageSummary summary;
    if (samples.empty()) {
        return summary;
    }
    std::sort(samples.begin(), samples.end());
    summary.count = samples.size();
    summary.meanUS =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    summary.p95US = percentile(samples, 0.95);
    summary.p99US = percentile(samples, 0.99);
    summary.maxUS = samples.back();
    return summary;
}

} // namespace

void QMPerfReset() {
    auto& stages = perfStages();
    std::lock_guard guard(stages.gPerfMutex);
    stages.samples.clear();
}

void QMPerfRecordStage(std::string_view name, double microseconds) {
    // A NaN would also break the sort of the snapshot.
    if (name.empty() || !(microseconds >= 0) || !std::isfinite(microseconds)) {
        return;
    }
    auto& stages = perfStages();
    std::lock_guard guard(stages.gPerfMutex);
    auto found = stages.samples.find(name);
    if (found == stages.samples.end()) {
        found = stages.samples.emplace(std::string(name), std::vector<double>{}).first;
    }
    found->second.push_back(microseconds);
}

std::map<std::string, QMPerfStageSummary, std::less<>> QMPerfSnapshot() {
    std::map<std::string, std::vector<double>, std::less<>> copy;
    {
        auto& stages = perfStages();
        std::lock_guard guard(stages.gPerfMutex);
        copy = stages.samples;
    }
    std::map<std::string, QMPerfStageSummary, std::less<>> snapshot;
    for (auto& [name, samples] : copy) {
        snapshot.emplace(name, summarise(std::move(samples)));
    }
    return snapshot;
}

QMPerfScopedStageTimer::QMPerfScopedStageTimer(std::string_view stageName) : enabled_(QMPerfDiagEnabled()) {
    if (enabled_) {
        stageName_ = std::string(stageName);
        start_ = std::chrono::steady_clock::now();
    }
}

QMPerfScopedStageTimer::~QMPerfScopedStageTimer() {
    if (!enabled_) {
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    QMPerfRecordStage(stageName_, std::chrono::duration<double, std::micro>(elapsed).count());
}
