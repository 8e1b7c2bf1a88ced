#pragma once
// A soak of the recording path's per-frame work without capture hardware or a movie writer: for a
// number of simulated sources and frames it copies a BGRA test frame out of a frame pool, bakes an
// inverting LUT into the copy and burns in a timecode and a source name, timing each stage into the
// process's performance diagnostics, and answers a report of the run.
//
// The report is a property-list dictionary. On success it holds "ok" (true), "sourceCount",
// "framesPerSource", "width", "height" (the values used after clamping), "effectsEnabled",
// "totalFrames", "elapsedSeconds" (real, monotonic clock), "processedFPS" (real), "droppedFrames"
// (copies that failed), "thermalState" (QMSystemSnapshotThermalState as an integer) and "stages":
// per stage name a dictionary of "count", "meanUS", "p95US", "p99US" and "maxUS". When the test
// frame cannot be made it is exactly {"ok": false, "error": "CVPixelBufferCreate failed"}.
//
// Threads: the run is synchronous on the caller's thread and may be called from any thread, but it
// resets the process-wide stage statistics first, so a run during a recording discards and mixes
// the recording's own samples. It uses the GPU device of the LUT baker when there is one, and writes
// the LUT file "qm_perf_diag_invert.cube" into the temporary directory when effects are enabled.
// Ownership: the report is a value owned by the caller; the run keeps nothing afterwards.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstdint>
#include <string_view>

struct QMColorPerformanceSoak {
    // The stages timed, in microseconds per sample.
    static constexpr std::string_view copyBufferStage = "copyBufferUS";
    static constexpr std::string_view lutBakeStage = "lutBakeUS";
    static constexpr std::string_view burnInStage = "burnInUS";
    static constexpr std::string_view appendStage = "appendUS";

    // Arguments below these are raised to them.
    static constexpr std::int64_t minimumCount = 1;
    static constexpr std::int64_t minimumDimension = 64;

    // The error text of the one failure report.
    static constexpr std::string_view testFrameFailure = "CVPixelBufferCreate failed";

    // The LUT baked with effects on: two points per axis, inverting every channel.
    static constexpr std::string_view invertLUTFileName = "qm_perf_diag_invert.cube";
    static constexpr std::string_view invertLUTText =
        "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n"
        "1 0 0\n0 0 0\n";
};

// The exported entry point: an unmangled symbol, so a diagnostic can find it by name. Counts below 1
// become 1 and sizes below 64 become 64; a size the platform cannot allocate gives the failure
// report. A product of the counts beyond the signed 64-bit range is reported as that range's maximum.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" __attribute__((visibility("default"))) QMPropertyListValue
QMRunRecordingPerformanceSoak(std::int64_t sourceCount, std::int64_t framesPerSource, std::int64_t width,
                              std::int64_t height, bool effectsEnabled);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
