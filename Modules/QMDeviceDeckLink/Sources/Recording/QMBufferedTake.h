#pragma once
// A buffered take: the queue of media items a pump hands to the take's writers, so the capture thread
// never waits for them. Live admission adds items within the take's budgets and the process-wide one;
// the pump writes them and gives their bytes back.
//
// Ownership: a take is shared (std::shared_ptr) by the capture device, the writer-queue admission and
// its pump. Items own their media references (never copies); the writer generation snapshot is shared
// by every item admitted under it.
// Threads: the take's fields from items on are guarded by its mutex (lock order: a take's mutex before
// the device's writerMutex, and before the native media position state's lock). The process-wide
// counters are atomics changed by compare-and-exchange or single atomic adds.

#include "Recording/QMPreRecordEntry.h"

#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMDeviceDeckLink/Recording/QMNativeMediaPosition.h>
#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The writers of a take and the contract they were opened for, as one buffered item saw them.
struct QMBufferedWriterGeneration {
    std::vector<std::shared_ptr<QMProResWriter>> writers;
    QMFrameSignalReceipt contractReceipt;
    std::uint64_t writerGeneration = 0;
    bool contractRequired = false; // a writer of the take requires the source contract
    std::int64_t videoWidth = 0;
    std::int64_t videoHeight = 0;
    std::uint32_t pixelFormat = 0;
    std::int32_t pictureStructure = -1;

    bool anyLiveMXFWriter() const;
};

struct QMBufferedMediaItem {
    bool retireMarker = false; // carries no media, only hands writers over to retirement
    std::vector<std::shared_ptr<QMProResWriter>> writersToRetire;
    QMPreRecordEntry entry;
    std::shared_ptr<const QMBufferedWriterGeneration> writerGeneration;
    std::shared_ptr<QMNativeMediaPositionToken> nativeMediaPositionToken;
    std::int64_t timeScale = 0;
    std::uint64_t pauseEpoch = 0;
    std::uint64_t takeGeneration = 0;
    std::uint64_t sourceAuthorityEpoch = 0; // for a synthetic frame; 0 for captured media
    bool synthetic = false;
    std::uint64_t videoBytes = 0;
    std::uint64_t audioBytes = 0;
    std::vector<std::string> chapterMarkerNames;
};

// Why a buffered take ended terminally (the no-append run's terminal kinds).
enum class QMBufferedTakeTerminalReason : std::uint8_t {
    none = 0,
    videoAppendStalled = 1,
    lostInput = 2,
    signalContractChanged = 3,
};

struct QMBufferedTake {
    static constexpr std::uint64_t kVideoBudgetFramesOfLargest = 32;
    static constexpr std::uint64_t kLargestFrameFloor = 25'165'824;   // 24 MiB
    static constexpr std::uint64_t kLargestFrameCeiling = 41'943'040; // 40 MiB
    static constexpr std::uint64_t kAudioByteBudget = 67'108'864;     // 64 MiB

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QMBufferedMediaItem> items;
    std::shared_ptr<const QMBufferedWriterGeneration> writerGeneration;
    std::shared_ptr<QMNativeMediaPositionState> nativeMediaPositions;
    std::uint64_t takeGeneration = 0;
    std::uint64_t queuedVideoBytes = 0;
    std::uint64_t queuedAudioBytes = 0;
    std::uint64_t largestVideoFrame = 0;
    std::uint64_t videoByteBudget = 0;
    bool admissionClosed = false;
    bool finalize = false;
    bool terminal = false; // finished with an error or rolled over
    bool failed = false;
    bool countDrops = false;
    QMBufferedTakeTerminalReason terminalReason = QMBufferedTakeTerminalReason::none;
    std::uint64_t terminalWriterGeneration = 0;
    std::uint64_t droppedVideoFrames = 0;
    std::uint64_t droppedAudioBlocks = 0;
    std::chrono::steady_clock::time_point drainDeadline{};
};

// The buffered takes whose pump runs, and the bytes of live items all buffered takes hold.
extern std::atomic<std::uint64_t> kQMBufferedTakesPumpingInProcess;
extern std::atomic<std::uint64_t> kQMBufferedExtraLiveBytesInProcess;
