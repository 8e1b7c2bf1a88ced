#pragma once
// The recording backlog of one DeckLink capture device: how much video its writer queue holds against
// the budget it was given, how often admission was refused and why, and the destination class that
// sets the queue's target depth (class 0: half a second of frames; classes 1 and 2: one second).
//
// Ownership: QMRecordingBacklogCounters is a member of the capture device; the snapshot is a plain value.
// Threads: the counters are atomics written by the capture and writer threads; snapshot() may be called
// from any thread and reads them one by one, so it is a set of recent values, not one instant.
// setRecordingDestinationClass must be called with the device's writerMutex held.

#include <atomic>
#include <cstdint>
#include <optional>

struct QMRecordingBacklogBudget {
    enum class DestinationClass : std::uint8_t { halfSecond = 0, oneSecond = 1, oneSecondDefault = 2 };
};

struct QMRecordingBacklogSnapshot {
    std::int32_t framesQueued = 0;
    std::int32_t frameBudget = 0;
    std::uint64_t bytesQueued = 0;
    std::uint64_t byteBudget = 0;
    std::uint64_t frameCapRefusals = 0;
    std::uint64_t byteCapRefusals = 0;
    std::uint64_t invalidBudgetRefusals = 0;
    bool meetsMinimumDepth = false;
    bool meetsTargetDepth = false;
    std::uint64_t deviceByteBudget = 0;
    friend bool operator==(const QMRecordingBacklogSnapshot&, const QMRecordingBacklogSnapshot&) = default;
};

class QMRecordingBacklogCounters {
public:
    std::atomic<std::int32_t> framesQueued{0};
    std::atomic<std::int32_t> frameBudget{0};
    std::atomic<std::uint64_t> bytesQueued{0};
    std::atomic<std::uint64_t> byteBudget{0};
    std::atomic<std::uint64_t> frameCapRefusals{0};
    std::atomic<std::uint64_t> byteCapRefusals{0};
    std::atomic<std::uint64_t> invalidBudgetRefusals{0};
    std::atomic<bool> meetsMinimumDepth{false};
    std::atomic<bool> meetsTargetDepth{false};
    std::atomic<std::uint64_t> deviceByteBudget{0};

    // The fields in their documented order.
    QMRecordingBacklogSnapshot recordingBacklogSnapshot() const;

    // Stores a class from 0 to 2 while the device has no writers and is not recording; false and
    // unchanged otherwise. The caller holds writerMutex.
    bool setRecordingDestinationClass(std::int64_t rawClass, bool hasWriters, bool isRecording);
    QMRecordingBacklogBudget::DestinationClass recordingDestinationClass() const;

    static std::optional<QMRecordingBacklogBudget::DestinationClass>
    destinationClassFromRawValue(std::int64_t rawClass);

private:
    std::atomic<QMRecordingBacklogBudget::DestinationClass> destinationClass_{
        QMRecordingBacklogBudget::DestinationClass::oneSecondDefault};
};
