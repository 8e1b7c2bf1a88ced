#pragma once
// The pieces of the recording performance soak: argument clamping, the test frame, the burn-in
// texts and the run itself, which reports each burnt-in frame to an optional observer so that the
// texts and effect answers of a run can be checked. Any thread; nothing is shared between calls
// except the process-wide stage statistics that the run resets and fills.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct QMColorPerformanceSoakArguments {
    std::int64_t sourceCount = 1;
    std::int64_t framesPerSource = 1;
    std::int64_t width = 64;
    std::int64_t height = 64;
    bool effectsEnabled = false;

    friend bool operator==(const QMColorPerformanceSoakArguments&,
                           const QMColorPerformanceSoakArguments&) = default;
};

// Counts raised to at least 1, sizes to at least 64.
QMColorPerformanceSoakArguments QMColorPerformanceSoakClamp(const QMColorPerformanceSoakArguments& arguments);

// Sources × frames, or the largest signed 64-bit value when the product does not fit.
std::int64_t QMColorPerformanceSoakTotalFrames(const QMColorPerformanceSoakArguments& arguments);

// The BGRA test pattern frame (blue (row + column) mod 256, green 3 × column mod 256, red 5 × row mod
// 256, opaque), or null when it cannot be made, locked, filled or unlocked.
QMPixelBufferRef QMColorPerformanceSoakMakeTestFrame(std::int64_t width, std::int64_t height);

// "01:00:SS:FF" with SS = (frameIndex ÷ 60) mod 60 and FF = frameIndex mod 60.
std::string QMColorPerformanceSoakTimecode(std::int64_t frameIndex);
// "Source " and the 1-based source number.
std::string QMColorPerformanceSoakSourceName(std::int64_t source);

// One frame that went through the effects.
struct QMColorPerformanceSoakFrameEvent {
    std::int64_t source = 0;
    std::int64_t frameIndex = 0;
    std::string_view timecode;
    std::string_view sourceName;
    bool lutApplied = false;
    bool burnInDrawn = false;
};
using QMColorPerformanceSoakFrameObserver = std::function<void(const QMColorPerformanceSoakFrameEvent&)>;

// The whole soak: clamps, resets the stage statistics, runs and answers the report. The observer, when
// given, is called on the caller's thread after each frame's burn-in, outside the timed stages.
QMPropertyListValue QMColorPerformanceSoakRun(const QMColorPerformanceSoakArguments& arguments,
                                              const QMColorPerformanceSoakFrameObserver& observer = {});
