#pragma once
// A scoped stage timer that always records: the soak measures on purpose, so its samples must not
// depend on the QM_PERF_DIAG switch that gates the writers' own timers. Owned by the scope that makes
// it; one thread.

#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <chrono>
#include <string_view>

class QMColorPerformanceSoakStageTimer {
public:
    // The name must outlive the timer (the soak passes its constant stage names).
    explicit QMColorPerformanceSoakStageTimer(std::string_view stageName)
        : stageName_(stageName), start_(std::chrono::steady_clock::now()) {}
    ~QMColorPerformanceSoakStageTimer() {
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start_;
        QMPerfRecordStage(stageName_, elapsed.count());
    }
    QMColorPerformanceSoakStageTimer(const QMColorPerformanceSoakStageTimer&) = delete;
    QMColorPerformanceSoakStageTimer& operator=(const QMColorPerformanceSoakStageTimer&) = delete;

private:
    std::string_view stageName_;
    std::chrono::steady_clock::time_point start_;
};
