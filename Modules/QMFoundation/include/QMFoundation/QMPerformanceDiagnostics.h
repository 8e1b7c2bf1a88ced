#pragma once
// Stage timing: named pipeline stages collect duration samples in microseconds, and a snapshot
// summarises each stage. The movie writers time their stages with QMPerfScopedStageTimer when
// QM_PERF_DIAG is on; the colour engine's soak resets and reads the statistics.
//
// The statistics live for the whole process behind one lock (gPerfMutex); every function may be
// called from any thread. Samples are kept until the next reset.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct QMPerfStageSummary {
    std::uint64_t count = 0;
    double meanUS = 0;
    // The sorted sample at index ceil(n x 0.95) - 1 (0.99 for p99), clamped to the last one.
    double p95US = 0;
    double p99US = 0;
    double maxUS = 0;

    friend bool operator==(const QMPerfStageSummary&, const QMPerfStageSummary&) = default;
};

// Forgets every stage.
void QMPerfReset();

// Appends one sample to the stage. An empty name, or a value that is negative or not finite, is
// ignored.
void QMPerfRecordStage(std::string_view name, double microseconds);

// Every stage by name, in name order.
std::map<std::string, QMPerfStageSummary, std::less<>> QMPerfSnapshot();

// Times a scope: on destruction it records the elapsed microseconds under its stage name, when
// QM_PERF_DIAG is on (otherwise it reads no clock at all). Owned by the scope that makes it; use it
// on one thread.
class QMPerfScopedStageTimer {
public:
    explicit QMPerfScopedStageTimer(std::string_view stageName);
    ~QMPerfScopedStageTimer();

    QMPerfScopedStageTimer(const QMPerfScopedStageTimer&) = delete;
    QMPerfScopedStageTimer& operator=(const QMPerfScopedStageTimer&) = delete;

private:
    std::string stageName_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
};
