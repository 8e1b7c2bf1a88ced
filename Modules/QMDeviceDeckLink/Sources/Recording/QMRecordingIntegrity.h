#pragma once
// The rules that let the paths starting, feeding and stopping a DeckLink take agree: which take a stop
// belongs to, who owns the stop, whether a start was cancelled before it began, how much a pre-record
// entry holds and when a buffered take must yield memory. Each rule is a pure function or one atomic
// operation; the one piece of shared state is the stop scheduling state kept per capture device.
//
// Ownership: the stop scheduling states are shared (std::shared_ptr) between a device and the work it
// schedules; the process-wide map keeps one per device until the device forgets it.
// Threads: every function may be called from any thread. Functions taking a StopSchedulingState say
// whether they take its lock; the caller must not hold it when the function takes it.

#include <QMDeviceDeckLink/Device/QMDeviceIOState.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace QMRecordingIntegrity {

enum class StopRequestRole : std::uint8_t {
    none = 0,     // the caller does not own a stop
    owner = 1,    // the caller moved the device from recording to stopping and must carry the stop out
    reserved = 2, // a stop for this take was already reserved; the caller takes part in it
};

// One per capture device. The entry generation and the I/O state change together only inside a
// TakeEntryPublication, which keeps the sequence odd meanwhile so lock-free readers can tell.
struct StopSchedulingState {
    std::mutex lock; // orders the writers of this state
    std::atomic<std::uint64_t> entryGeneration{0};
    std::atomic<std::uint64_t> sequence{0};
    std::uint64_t stoppedGeneration = 0;                  // under lock
    std::atomic<std::uint64_t> reservedStopGeneration{0}; // 0: none
    bool stopReserved = false;                            // under lock, set with reservedStopGeneration
    std::uint64_t takeTicket = 0;                         // under lock
    bool stopInFlightAsynchronous = false;                // under lock: the flag of the stop in flight
};

// 0 when either factor is 0; the product when it fits; otherwise the largest 64-bit value.
std::uint64_t checkedMultiply(std::uint64_t a, std::uint64_t b);

// The bytes one pre-record entry holds: row bytes × height for its picture, plus
// frames × channels × bits ÷ 8 for its audio when the bits are a whole number of bytes.
std::uint64_t preRecordEntryBytes(std::int64_t rowBytes, std::int64_t height, std::int64_t audioSampleFrames,
                                  std::int32_t channels, std::int32_t bitsPerSample);

inline constexpr std::uint64_t kPreRecordMaximumEntries = 3600;
inline constexpr std::uint64_t kPreRecordMaximumBytes = 536'870'912;

// Whether the pre-record ring must drop its oldest entry.
bool preRecordShouldEvict(std::int64_t oldestEntryTime, std::int64_t cutoffTime, std::uint64_t entryCount,
                          std::uint64_t bytesHeld);

// Moves the state from recording to stopping in one compare-and-exchange; true if this call did.
bool beginStop(std::atomic<QMDeviceIOState>& ioState);

// The role of a stop asked for take r while the current entry is e, the newest handled stop s and
// the reserved stop v. Moves the state to stopping when the caller becomes the owner.
StopRequestRole stopRequestRole(std::atomic<QMDeviceIOState>& ioState, std::uint64_t requestedGeneration,
                                std::uint64_t entryGeneration, std::uint64_t stoppedGeneration,
                                std::uint64_t reservedStopGeneration);

// A signal-loss stop that did not get to own the stop keeps its grace timer armed.
bool signalLossStopShouldRearm(QMDeviceIOState ioState, StopRequestRole role);

// Whether a writer rollover may start: recording, no stop reserved, no buffered take finalisation
// pending and fewer than two writer generations still retiring.
bool rolloverIsAdmissible(QMDeviceIOState ioState, std::uint64_t reservedStopGeneration,
                          bool hasActiveRecording, std::uint32_t writerGenerationsRetiring);

inline constexpr std::uint64_t kRoutedAudioFreshnessNanoseconds = 250'000'000;

// A routed packet is fresh when its time is set, not in the future and at most 250 ms old.
bool routedAudioPacketIsFresh(std::uint64_t packetTimeNanoseconds, std::uint64_t nowNanoseconds);

struct StopEntrySnapshot {
    QMDeviceIOState ioState;
    std::uint64_t entryGeneration;
    friend bool operator==(const StopEntrySnapshot&, const StopEntrySnapshot&) = default;
};

// The I/O state and entry generation as one consistent pair, read without the state's lock.
StopEntrySnapshot stableStopEntrySnapshot(const std::atomic<QMDeviceIOState>& ioState,
                                          const StopSchedulingState& state);

// The writer side of the snapshot, used at take start: holds the state's lock for its lifetime and
// keeps the sequence odd while it moves the device from running to recording, advances the entry
// generation and records the take's ticket. Nothing changes when the device was not running.
class TakeEntryPublication {
public:
    TakeEntryPublication(std::atomic<QMDeviceIOState>& ioState, StopSchedulingState& state,
                         std::uint64_t takeTicket);
    ~TakeEntryPublication();
    TakeEntryPublication(const TakeEntryPublication&) = delete;
    TakeEntryPublication& operator=(const TakeEntryPublication&) = delete;

    // Whether this publication started a take (the device was running).
    bool started() const { return started_; }
    std::uint64_t entryGeneration() const { return entryGeneration_; }

private:
    std::unique_lock<std::mutex> lock_;
    StopSchedulingState& state_;
    bool started_ = false;
    std::uint64_t entryGeneration_ = 0;
};

// The take generation a stop asked now refers to: the running take while recording or stopping, the
// take about to start while running, none (0) otherwise.
std::uint64_t requestedStopGenerationForEntry(QMDeviceIOState ioState, std::uint64_t entryGeneration);

// Whether a stop that saw the issued ticket belongs to the take entered with the take ticket.
bool stopEntryReceiptMatchesCurrentTake(std::uint64_t requestedGeneration, std::uint64_t issuedTicket,
                                        std::uint64_t entryGeneration, std::uint64_t takeTicket);

// A new recording admission ticket, or 0 when the counter is exhausted.
std::uint64_t issueRecordingAdmissionTicket(std::atomic<std::uint64_t>& lastIssuedTicket);
// Raises the cancelled-through mark to the ticket; never lowers it.
void cancelRecordingAdmissionsThrough(std::atomic<std::uint64_t>& cancelledThrough, std::uint64_t ticket);
bool recordingAdmissionWasCancelled(const std::atomic<std::uint64_t>& cancelledThrough, std::uint64_t ticket);

// The identity a device is known by in the process-wide map of stop scheduling states.
using DeviceKey = const void*;

// The device's shared state, created on the first request.
std::shared_ptr<StopSchedulingState> stopSchedulingStateFor(DeviceKey device);
// Erases the device's state (its destructor calls this); holders of the state keep their copy.
void forgetStopSchedulingState(DeviceKey device);

// Reserves the stop of buffered take g, moving a recording device to stopping. Takes the state's lock.
bool reserveBufferedTakeStop(std::atomic<QMDeviceIOState>& ioState, StopSchedulingState& state,
                             std::uint64_t takeGeneration);

// Whether a buffered take must yield instead of admitting an item of itemBytes, given the process-wide
// extra live bytes, the limit, the take's queued bytes and the number of takes whose pump is running.
bool bufferedLiveAdmissionMustYield(std::uint64_t processExtraLiveBytes, std::uint64_t itemBytes,
                                    std::uint64_t limit, std::uint64_t takeQueuedBytes,
                                    std::uint64_t pumpingTakes);

// The aggregate limit for a machine with that much physical memory.
std::uint64_t bufferedLiveAggregateByteLimitForPhysicalMemory(std::uint64_t physicalMemoryBytes);

} // namespace QMRecordingIntegrity

// The process-wide limit of bytes buffered takes may hold, from this machine's physical memory.
std::uint64_t QMBufferedLiveAggregateByteLimit();
