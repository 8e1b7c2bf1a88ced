// The soak's timing loop and its report.

#include "Soak/QMColorPerformanceSoakRun.h"

#include "Soak/QMColorPerformanceSoakTimer.h"

#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMColorProcessing/Soak/QMColorPerformanceSoak.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <QMFoundation/QMSystemSnapshot.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace {

using Dictionary = QMPropertyListValue::Dictionary;

// The LUT is tiny; the limit only bounds the write.
constexpr std::int64_t kInvertLUTMaximumBytes = 4096;

QMPropertyListValue failureReport() {
    return Dictionary{
        {"ok", false},
        {"error", QMColorPerformanceSoak::testFrameFailure},
    };
}

// Writes the inverting LUT into the temporary directory and configures the baker from it. A failure
// leaves the baker unconfigured: its apply then refuses at once and the stage measures only that.
void configureInvertLUT(QMLUTBaker& baker) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    const std::filesystem::path path = directory / QMColorPerformanceSoak::invertLUTFileName;
    if (!QMBoundedFileIO::writeAtomically(QMColorPerformanceSoak::invertLUTText, path,
                                          kInvertLUTMaximumBytes)) {
        return;
    }
    baker.configure(path, 1.0);
}

std::int64_t saturatedInteger(std::uint64_t value) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(value, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
}

QMPropertyListValue stagesReport() {
    Dictionary stages;
    for (const auto& [name, summary] : QMPerfSnapshot()) {
        stages.emplace(name, Dictionary{
                                 {"count", saturatedInteger(summary.count)},
                                 {"meanUS", summary.meanUS},
                                 {"p95US", summary.p95US},
                                 {"p99US", summary.p99US},
                                 {"maxUS", summary.maxUS},
                             });
    }
    return stages;
}

} // namespace

QMPropertyListValue QMColorPerformanceSoakRun(const QMColorPerformanceSoakArguments& arguments,
                                              const QMColorPerformanceSoakFrameObserver& observer) {
    const QMColorPerformanceSoakArguments used = QMColorPerformanceSoakClamp(arguments);
    QMPerfReset();

    QMPixelBufferRef testFrame = QMColorPerformanceSoakMakeTestFrame(used.width, used.height);
    if (!testFrame) {
        return failureReport();
    }

    QMBurnInRenderer renderer;
    QMLUTBaker baker;
    if (used.effectsEnabled) {
        configureInvertLUT(baker);
    }

    // One pool slot for the whole run, as one writer keeps one for its take.
    std::optional<QMBurnInPixelBufferPool> poolSlot;
    std::uint64_t droppedFrames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t source = 1; source <= used.sourceCount; ++source) {
        for (std::int64_t frameIndex = 0; frameIndex < used.framesPerSource; ++frameIndex) {
            QMPixelBufferRef copy;
            {
                QMColorPerformanceSoakStageTimer timer(QMColorPerformanceSoak::copyBufferStage);
                copy = QMBurnInRenderer::copyPixelBuffer(testFrame.get(), &poolSlot);
            }
            if (!copy) {
                ++droppedFrames;
                continue;
            }
            if (used.effectsEnabled) {
                bool lutApplied = false;
                {
                    QMColorPerformanceSoakStageTimer timer(QMColorPerformanceSoak::lutBakeStage);
                    lutApplied = baker.apply(copy);
                }
                std::string timecode;
                std::string sourceName;
                bool burnInDrawn = false;
                {
                    QMColorPerformanceSoakStageTimer timer(QMColorPerformanceSoak::burnInStage);
                    timecode = QMColorPerformanceSoakTimecode(frameIndex);
                    sourceName = QMColorPerformanceSoakSourceName(source);
                    burnInDrawn = renderer.drawBurnIn(copy.get(), timecode, sourceName, true, true);
                }
                if (observer) {
                    observer(QMColorPerformanceSoakFrameEvent{source, frameIndex, timecode, sourceName,
                                                              lutApplied, burnInDrawn});
                }
            }
            {
                // There is no writer to append to: this measures the bare cost of a timed stage.
                QMColorPerformanceSoakStageTimer timer(QMColorPerformanceSoak::appendStage);
            }
            copy.reset();
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const std::int64_t totalFrames = QMColorPerformanceSoakTotalFrames(used);
    const double elapsedSeconds = elapsed.count();
    const double processedFPS = elapsedSeconds > 0 ? static_cast<double>(totalFrames) / elapsedSeconds : 0.0;
    poolSlot.reset();
    testFrame.reset();

    const auto thermalState = static_cast<std::int64_t>(QMSystemDiagnosticsSnapshot().thermalState);
    return Dictionary{
        {"ok", true},
        {"sourceCount", used.sourceCount},
        {"framesPerSource", used.framesPerSource},
        {"width", used.width},
        {"height", used.height},
        {"effectsEnabled", used.effectsEnabled},
        {"totalFrames", totalFrames},
        {"elapsedSeconds", elapsedSeconds},
        {"processedFPS", processedFPS},
        {"droppedFrames", saturatedInteger(droppedFrames)},
        {"thermalState", thermalState},
        {"stages", stagesReport()},
    };
}
