#pragma once
// The recording backlog of one DeckLink capture device: how much video its writer queue holds against
// the budget it was given, how often admission was refused and why, and the destination class that
// sets the queue's target depth (class 0: half a second of frames; classes 1 and 2: one second).
//
// Ownership: QMRecordingBacklogCounters is a member of the capture device; the snapshot is a plain value.
// Threads: the counters are atomics written by the capture and writer threads; snapshot() may be called
// from any thread and reads them one by one, so it is a set of recent values, not one instant.
// setRecordingDestinationClass must be called with the device's writerMutex held.
// The budget is a pure function; reservations change the device's counters and the process-wide
// QMRecordingAggregateVideoBytes by compare-and-swap, so the capture callback never waits on them.

#include <atomic>
#include <cstdint>
#include <optional>

struct QMRecordingBacklogBudget {
    enum class DestinationClass : std::uint8_t { halfSecond = 0, oneSecond = 1, oneSecondDefault = 2 };

    // The memory the writer queues share and how many ways it is split.
    struct MemoryAllocation {
        std::uint64_t bytes = 0;
        std::uint32_t divisor = 0;
    };
    // A device's share: 1 GiB split four ways (256 MiB).
    static constexpr MemoryAllocation deviceAllocation{1'073'741'824, 4};
    static constexpr std::uint32_t maximumFrames = 64;

    struct Result {
        bool valid = false;
        std::int32_t frameCap = 0;
        std::uint64_t byteCap = 0;
        std::uint64_t bytesPerFrame = 0;
        std::uint64_t memoryShare = 0;
        std::uint64_t targetFrames = 0;
        bool meetsTarget = false;
        bool meetsFloor = false;
        double backlogSeconds = 0;
        friend bool operator==(const Result&, const Result&) = default;
    };

    // Floor: half a second of frames; target: one second (classes 1 and 2) or the floor (class 0).
    // Frame cap = min(64, target, share ÷ (frame bytes × writers)); byte cap = frame cap × frame bytes
    // × writers. Invalid for a zero rate, an unknown class, a zero size or writer count, an allocation
    // outside 1 byte to 1 GiB, a divisor outside 1 to 4, an overflow or a cap of 0.
    static Result make(std::uint64_t frameBytes, std::int64_t timeScale, std::int64_t frameDuration,
                       std::int64_t destinationClass, std::uint32_t writerCount, MemoryAllocation allocation);
};

// The video bytes every device's writer queue holds (process-wide), and its ceiling.
inline constexpr std::uint64_t kQMRecordingAggregateVideoByteLimit = 1'073'741'824;
std::atomic<std::uint64_t>& QMRecordingAggregateVideoBytes();

// Why a frame was or was not reserved; the texts are "accepted", "frame_cap", "byte_cap" and
// "invalid_budget".
enum class QMRecordingVideoReservation : std::uint8_t {
    reserved = 0,
    frameCap = 1,
    byteCap = 2,
    invalidBudget = 3
};
const char* QMRecordingVideoReservationText(QMRecordingVideoReservation cause);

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

    // Raises framesQueued (below the frame cap), bytesQueued (within the byte cap) and the process-wide
    // bytes (within their ceiling); on failure undoes what it raised. Never blocks.
    QMRecordingVideoReservation reserveVideo(std::uint64_t bytes,
                                             const QMRecordingBacklogBudget::Result& budget);
    // Gives back one reserved frame of that many bytes.
    void releaseVideo(std::uint64_t bytes);
    // Records the budget's caps and flags and counts a refusal cause.
    void observe(const QMRecordingBacklogBudget::Result& budget, QMRecordingVideoReservation cause);

private:
    std::atomic<QMRecordingBacklogBudget::DestinationClass> destinationClass_{
        QMRecordingBacklogBudget::DestinationClass::oneSecondDefault};
};
