#pragma once
// What a finished take recorded, kept per file path until the device that recorded it reads it
// once. The table is process-wide with a lock of its own, independent of every writer's lock.
// Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct QMAJAFinalizedStatistics {
    std::uint64_t videoFramesAppended = 0;
    std::uint64_t videoFramesDropped = 0;
    std::uint64_t audioSamplesWritten = 0;
    std::uint64_t lateFrames = 0;
    double recordedSeconds = 0;

    friend bool operator==(const QMAJAFinalizedStatistics&, const QMAJAFinalizedStatistics&) = default;
};

namespace QMFinalizedStatisticsTable {

// Keeps the statistics under the path, replacing any earlier entry of that path.
void record(std::string path, const QMAJAFinalizedStatistics& statistics);
// The statistics of the path, removed from the table; none when the path was never recorded (or
// was already read).
std::optional<QMAJAFinalizedStatistics> take(std::string_view path);

} // namespace QMFinalizedStatisticsTable
