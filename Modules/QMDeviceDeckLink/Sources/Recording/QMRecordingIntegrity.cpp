#include "Recording/QMRecordingIntegrity.h"

#include <QMBase/QMNoDestructor.h>
#include <limits>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace QMRecordingIntegrity {
namespace {

constexpr std::uint64_t kMaximum = std::numeric_limits<std::uint64_t>::max();

struct StopSchedulingMap {
    std::mutex stopSchedulingMapMutex;
    std::unordered_map<DeviceKey, std::shared_ptr<StopSchedulingState>> stopSchedulingStates;

    StopSchedulingMap() { stopSchedulingStates.max_load_factor(1.0F); }
};

StopSchedulingMap& stopSchedulingMap() {
    static QMNoDestructor<StopSchedulingMap> map;
    return *map;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > kMaximum - b ? kMaximum : a + b;
}

} // namespace

std::uint64_t checkedMultiply(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0) {
        return 0;
    }
    return a > kMaximum / b ? kMaximum : a * b;
}

std::uint64_t preRecordEntryBytes(std::int64_t rowBytes, std::int64_t height, std::int64_t audioSampleFrames,
                                  std::int32_t channels, std::int32_t bitsPerSample) {
    std::uint64_t videoBytes = 0;
    if (rowBytes > 0 && height > 0) {
        videoBytes =
            checkedMultiply(static_cast<std::uint64_t>(rowBytes), static_cast<std::uint64_t>(height));
    }
    std::uint64_t audioBytes = 0;
    if (audioSampleFrames > 0 && channels > 0 && bitsPerSample > 0 && bitsPerSample % 8 == 0) {
        // Whole bytes per sample first, so a saturated product still means "too many bytes".
        audioBytes = checkedMultiply(checkedMultiply(static_cast<std::uint64_t>(audioSampleFrames),
                                                     static_cast<std::uint64_t>(channels)),
                                     static_cast<std::uint64_t>(bitsPerSample / 8));
    }
    return saturatingAdd(videoBytes, audioBytes);
}

bool preRecordShouldEvict(std::int64_t oldestEntryTime, std::int64_t cutoffTime, std::uint64_t entryCount,
                          std::uint64_t bytesHeld) {
    return oldestEntryTime < cutoffTime || entryCount > kPreRecordMaximumEntries ||
           bytesHeld > kPreRecordMaximumBytes;
}

bool beginStop(std::atomic<QMDeviceIOState>& ioState) {
    QMDeviceIOState expected = QMDeviceIOState::recording;
    return ioState.compare_exchange_strong(expected, QMDeviceIOState::stopping, std::memory_order_acq_rel);
}

StopRequestRole stopRequestRole(std::atomic<QMDeviceIOState>& ioState, std::uint64_t requestedGeneration,
                                std::uint64_t entryGeneration, std::uint64_t stoppedGeneration,
                                std::uint64_t reservedStopGeneration) {
    if (requestedGeneration == 0 || requestedGeneration != entryGeneration ||
        stoppedGeneration >= requestedGeneration) {
        return StopRequestRole::none;
    }
    if (beginStop(ioState)) {
        return StopRequestRole::owner;
    }
    if (ioState.load(std::memory_order_acquire) == QMDeviceIOState::stopping &&
        reservedStopGeneration == requestedGeneration) {
        return StopRequestRole::reserved;
    }
    return StopRequestRole::none;
}

bool signalLossStopShouldRearm(QMDeviceIOState ioState, StopRequestRole role) {
    return role == StopRequestRole::none && ioState == QMDeviceIOState::recording;
}

bool rolloverIsAdmissible(QMDeviceIOState ioState, std::uint64_t reservedStopGeneration,
                          bool hasActiveRecording, std::uint32_t writerGenerationsRetiring) {
    return ioState == QMDeviceIOState::recording && reservedStopGeneration == 0 && !hasActiveRecording &&
           writerGenerationsRetiring < 2;
}

bool routedAudioPacketIsFresh(std::uint64_t packetTimeNanoseconds, std::uint64_t nowNanoseconds) {
    return packetTimeNanoseconds != 0 && packetTimeNanoseconds <= nowNanoseconds &&
           nowNanoseconds - packetTimeNanoseconds <= kRoutedAudioFreshnessNanoseconds;
}

StopEntrySnapshot stableStopEntrySnapshot(const std::atomic<QMDeviceIOState>& ioState,
                                          const StopSchedulingState& state) {
    for (;;) {
        const std::uint64_t before = state.sequence.load(std::memory_order_acquire);
        if (before % 2 != 0) {
            std::this_thread::yield();
            continue;
        }
        const StopEntrySnapshot snapshot{ioState.load(std::memory_order_acquire),
                                         state.entryGeneration.load(std::memory_order_acquire)};
        if (state.sequence.load(std::memory_order_acquire) == before) {
            return snapshot;
        }
    }
}

TakeEntryPublication::TakeEntryPublication(std::atomic<QMDeviceIOState>& ioState, StopSchedulingState& state,
                                           std::uint64_t takeTicket)
    : lock_(state.lock), state_(state) {
    state_.sequence.fetch_add(1, std::memory_order_acq_rel);
    QMDeviceIOState expected = QMDeviceIOState::running;
    started_ =
        ioState.compare_exchange_strong(expected, QMDeviceIOState::recording, std::memory_order_acq_rel);
    if (started_) {
        entryGeneration_ = state_.entryGeneration.fetch_add(1, std::memory_order_acq_rel) + 1;
        state_.takeTicket = takeTicket;
    } else {
        entryGeneration_ = state_.entryGeneration.load(std::memory_order_acquire);
    }
}

TakeEntryPublication::~TakeEntryPublication() {
    state_.sequence.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t requestedStopGenerationForEntry(QMDeviceIOState ioState, std::uint64_t entryGeneration) {
    switch (ioState) {
    case QMDeviceIOState::recording:
    case QMDeviceIOState::stopping:
        return entryGeneration;
    case QMDeviceIOState::running:
        return entryGeneration == kMaximum ? 0 : entryGeneration + 1;
    case QMDeviceIOState::idle:
    case QMDeviceIOState::error:
        break;
    }
    return 0;
}

bool stopEntryReceiptMatchesCurrentTake(std::uint64_t requestedGeneration, std::uint64_t issuedTicket,
                                        std::uint64_t entryGeneration, std::uint64_t takeTicket) {
    return requestedGeneration != 0 && requestedGeneration == entryGeneration && takeTicket != 0 &&
           issuedTicket >= takeTicket;
}

std::uint64_t issueRecordingAdmissionTicket(std::atomic<std::uint64_t>& lastIssuedTicket) {
    std::uint64_t current = lastIssuedTicket.load(std::memory_order_acquire);
    while (current != kMaximum) {
        if (lastIssuedTicket.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel)) {
            return current + 1;
        }
    }
    return 0;
}

void cancelRecordingAdmissionsThrough(std::atomic<std::uint64_t>& cancelledThrough, std::uint64_t ticket) {
    std::uint64_t current = cancelledThrough.load(std::memory_order_acquire);
    while (current < ticket &&
           !cancelledThrough.compare_exchange_weak(current, ticket, std::memory_order_acq_rel)) {
    }
}

bool recordingAdmissionWasCancelled(const std::atomic<std::uint64_t>& cancelledThrough,
                                    std::uint64_t ticket) {
    return ticket != 0 && cancelledThrough.load(std::memory_order_acquire) >= ticket;
}

std::shared_ptr<StopSchedulingState> stopSchedulingStateFor(DeviceKey device) {
    StopSchedulingMap& map = stopSchedulingMap();
    std::lock_guard lock(map.stopSchedulingMapMutex);
    std::shared_ptr<StopSchedulingState>& state = map.stopSchedulingStates[device];
    if (!state) {
        state = std::make_shared<StopSchedulingState>();
    }
    return state;
}

void forgetStopSchedulingState(DeviceKey device) {
    StopSchedulingMap& map = stopSchedulingMap();
    std::shared_ptr<StopSchedulingState> released;
    std::lock_guard lock(map.stopSchedulingMapMutex);
    if (const auto found = map.stopSchedulingStates.find(device); found != map.stopSchedulingStates.end()) {
        released = std::move(found->second); // destroyed after the map's lock is released
        map.stopSchedulingStates.erase(found);
    }
}

bool reserveBufferedTakeStop(std::atomic<QMDeviceIOState>& ioState, StopSchedulingState& state,
                             std::uint64_t takeGeneration) {
    std::lock_guard lock(state.lock);
    if (takeGeneration == 0 || takeGeneration != state.entryGeneration.load(std::memory_order_acquire)) {
        return false;
    }
    beginStop(ioState);
    if (ioState.load(std::memory_order_acquire) != QMDeviceIOState::stopping) {
        return false;
    }
    state.stopReserved = true;
    state.reservedStopGeneration.store(takeGeneration, std::memory_order_release);
    return true;
}

bool bufferedLiveAdmissionMustYield(std::uint64_t processExtraLiveBytes, std::uint64_t itemBytes,
                                    std::uint64_t limit, std::uint64_t takeQueuedBytes,
                                    std::uint64_t pumpingTakes) {
    if (limit < itemBytes) {
        return true;
    }
    if (limit - itemBytes >= processExtraLiveBytes) {
        return false;
    }
    const std::uint64_t fairShare = limit / (pumpingTakes < 2 ? 1 : pumpingTakes);
    if (fairShare < takeQueuedBytes) {
        return true;
    }
    return fairShare - takeQueuedBytes < itemBytes;
}

std::uint64_t bufferedLiveAggregateByteLimitForPhysicalMemory(std::uint64_t physicalMemoryBytes) {
    constexpr std::uint64_t kLargeMachine = 17'179'869'184;
    constexpr std::uint64_t kLargeMachineLimit = 2'147'483'648;
    return physicalMemoryBytes < kLargeMachine ? physicalMemoryBytes / 8 : kLargeMachineLimit;
}

} // namespace QMRecordingIntegrity

std::uint64_t QMBufferedLiveAggregateByteLimit() {
    static const std::uint64_t limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        const std::uint64_t physical =
            pages > 0 && pageSize > 0
                ? QMRecordingIntegrity::checkedMultiply(static_cast<std::uint64_t>(pages),
                                                        static_cast<std::uint64_t>(pageSize))
                : 0;
        return QMRecordingIntegrity::bufferedLiveAggregateByteLimitForPhysicalMemory(physical);
    }();
    return limit;
}
