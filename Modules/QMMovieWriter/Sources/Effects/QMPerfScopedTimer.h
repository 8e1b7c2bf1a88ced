#pragma once
// Times one stage of the video path when performance diagnostics are on (QM_PERF_DIAG), recording
// the elapsed microseconds under the stage's name when it goes out of scope. One thread.

#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <chrono>
#include <string_view>

class QMPerfScopedTimer {
public:
    explicit QMPerfScopedTimer(std::string_view stage)
        : stage_(stage), enabled_(QMPerfDiagEnabled()), start_(std::chrono::steady_clock::now()) {}
    ~QMPerfScopedTimer() {
        if (enabled_ && !stage_.empty()) {
            const std::chrono::duration<double, std::micro> elapsed =
                std::chrono::steady_clock::now() - start_;
            QMPerfRecordStage(stage_, elapsed.count());
        }
    }
    QMPerfScopedTimer(const QMPerfScopedTimer&) = delete;
    QMPerfScopedTimer& operator=(const QMPerfScopedTimer&) = delete;

private:
    std::string_view stage_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
};
