#include "QMPreviewPacingLedger.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr std::uint64_t kMaxCounter = std::numeric_limits<std::uint64_t>::max();
constexpr int kMaxAttempts = 8;
constexpr int kSnapshotAttempts = 4;
constexpr std::uint64_t kEventMask = kQMPreviewPacingEventCapacity - 1;
constexpr std::uint64_t kIdentityMask = kQMPreviewPacingIdentityCapacity - 1;
constexpr std::size_t kTableMask = kQMPreviewPacingSourceCapacity - 1;
// Presentation times at or beyond 2^64 ns do not fit the event.
constexpr double kPresentationLimitSeconds = 18446744073.709553;
constexpr double kTwoToThe64 = 18446744073709551616.0;

static_assert((kQMPreviewPacingEventCapacity & kEventMask) == 0, "ring capacity must be a power of two");
static_assert((kQMPreviewPacingIdentityCapacity & kIdentityMask) == 0,
              "identity capacity must be a power of two");
static_assert(kQMPreviewPacingSourceCapacity == kQMPreviewPacingSurfaceCapacity,
              "both tables share one probe mask");

bool validChannel(std::int32_t channel) {
    return channel == 0 || channel == 1;
}

std::uint64_t bufferIdentity(const QMPixelBuffer* buffer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffer));
}

// One bounded attempt at a saturating increment that reports nothing: for the fault counters
// themselves, which have nowhere further to report to.
void incrementQuietly(std::atomic<std::uint64_t>& counter) {
    std::uint64_t value = counter.load();
    for (int attempt = 0; attempt < kMaxAttempts && value != kMaxCounter; ++attempt) {
        if (counter.compare_exchange_strong(value, value + 1)) {
            return;
        }
    }
}

// The entry under `wanted` in an open-addressed table (claiming a free one when `insert`), or null
// when the key is the table's empty key or the table is full. Keys are only ever claimed, never
// released (but by a reset), so a free place ends a search.
template <class Table, class Key>
typename Table::value_type* findInTable(Table& table, Key wanted, Key empty, bool insert) {
    if (wanted == empty) {
        return nullptr;
    }
    const std::size_t start = QMPreviewPacingMix(static_cast<std::uint64_t>(wanted)) & kTableMask;
    for (std::size_t probe = 0; probe < table.size(); ++probe) {
        auto& entry = table[(start + probe) & kTableMask];
        Key key = entry.key.load(std::memory_order_acquire);
        if (key == wanted) {
            return &entry;
        }
        if (key != empty) {
            continue;
        }
        if (!insert) {
            return nullptr;
        }
        if (entry.key.compare_exchange_strong(key, wanted) || key == wanted) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

std::uint64_t QMPreviewPacingRawUptimeNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL +
           static_cast<std::uint64_t>(now.tv_nsec);
}

QMPreviewPacingLedger::QMPreviewPacingLedger() {
    clearStorage();
    epoch_ = 1;
}

QMPreviewPacingLedger::CounterWriterScope::~CounterWriterScope() {
    if (ledger_.revision_.fetch_add(1) == kMaxCounter) {
        incrementQuietly(ledger_.overflow_);
    }
    --ledger_.counterWriters_;
}

void QMPreviewPacingLedger::clearStorage() {
    enqueuePosition_ = 0;
    dequeuePosition_ = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].sequence = i;
    }
    for (auto& slot : sources_) {
        slot.key = kQMPreviewPacingNoSource;
        for (auto& channel : slot.channels) {
            channel.cursor = 0;
            channel.arrivals = 0;
            for (auto& entry : channel.entries) {
                entry.sequence = 0;
                entry.bufferIdentity = 0;
                entry.frameID = 0;
            }
        }
    }
    for (auto& surface : surfaces_) {
        surface.key = 0;
        surface.configuredSourceID = kQMPreviewPacingNoSource;
        surface.configurationRevision = 0;
        surface.actualDisplayCallbacks = 0;
        for (auto& decision : surface.decisions) {
            decision = 0;
        }
    }
    for (auto* counter : {&revision_, &invalid_, &overflow_, &surfaceOverflow_, &lostIncrements_,
                          &unattributedCallbacks_, &resetRejected_, &lostEvents_, &identityMiss_,
                          &identityOverflow_, &presentedFailures_, &activeWriters_}) {
        *counter = 0;
    }
    nextFrameID_ = 1;
}

void QMPreviewPacingLedger::increment(std::atomic<std::uint64_t>& counter) {
    std::uint64_t value = counter.load();
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (value == kMaxCounter) {
            incrementQuietly(overflow_);
            return;
        }
        if (counter.compare_exchange_strong(value, value + 1)) {
            return;
        }
    }
    incrementQuietly(lostIncrements_);
}

QMPreviewPacingLedger::SourceSlot* QMPreviewPacingLedger::findSource(std::int64_t sourceID, bool insert) {
    return findInTable(sources_, sourceID, kQMPreviewPacingNoSource, insert);
}

QMPreviewPacingLedger::SurfaceRecord* QMPreviewPacingLedger::findSurface(std::uint64_t surfaceKey,
                                                                         bool insert) {
    return findInTable(surfaces_, surfaceKey, std::uint64_t{0}, insert);
}

void QMPreviewPacingLedger::enqueue(const QMPreviewPacingEvent& event) {
    std::uint64_t position = enqueuePosition_.load();
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        EventCell& cell = cells_[position & kEventMask];
        const std::uint64_t sequence = cell.sequence.load();
        const auto lag = static_cast<std::int64_t>(sequence - position);
        if (lag == 0) {
            if (enqueuePosition_.compare_exchange_strong(position, position + 1)) {
                cell.event = event;
                cell.sequence.store(position + 1);
                return;
            }
            // `position` now holds the current enqueue position.
        } else if (lag < 0) {
            // The cell still holds an event of the previous lap: the ring is full.
            break;
        } else {
            position = enqueuePosition_.load();
        }
    }
    increment(lostEvents_);
}

std::uint64_t QMPreviewPacingLedger::arrival(std::int64_t sourceID, std::int32_t channel) {
    if (!validChannel(channel)) {
        return 0;
    }
    SourceSlot* slot = findSource(sourceID, true);
    if (slot == nullptr) {
        return 0;
    }
    const std::uint64_t now = QMPreviewPacingRawUptimeNanoseconds();
    const std::uint64_t frameID = nextFrameID_.fetch_add(1);
    if (frameID == 0) {
        return 0;
    }
    increment(slot->channels[static_cast<std::size_t>(channel)].arrivals);
    QMPreviewPacingEvent event;
    event.sourceID = sourceID;
    event.frameID = frameID;
    event.hostTimeNS = now;
    event.stage = kQMPreviewPacingStageArrival;
    event.channel = static_cast<std::uint8_t>(channel);
    event.success = true;
    enqueue(event);
    return frameID;
}

std::uint64_t QMPreviewPacingLedger::recordArrival(std::int64_t sourceID, std::int32_t channel) {
    ActiveWriterScope active(*this);
    CounterWriterScope counting(*this);
    const std::uint64_t frameID = arrival(sourceID, channel);
    if (frameID == 0) {
        increment(identityOverflow_);
    }
    return frameID;
}

bool QMPreviewPacingLedger::bind(std::int64_t sourceID, const QMPixelBuffer* buffer, std::uint64_t frameID,
                                 std::int32_t channel) {
    if (buffer == nullptr || frameID == 0 || !validChannel(channel)) {
        return false;
    }
    SourceSlot* slot = findSource(sourceID, false);
    if (slot == nullptr) {
        return false;
    }
    ChannelState& state = slot->channels[static_cast<std::size_t>(channel)];
    IdentityEntry& entry = state.entries[state.cursor.fetch_add(1) & kIdentityMask];
    std::uint64_t sequence = entry.sequence.load();
    if ((sequence & 1) != 0 || !entry.sequence.compare_exchange_strong(sequence, sequence | 1)) {
        return false;
    }
    entry.bufferIdentity.store(bufferIdentity(buffer));
    entry.frameID.store(frameID);
    entry.sequence.store(sequence + 2);
    return true;
}

bool QMPreviewPacingLedger::bindFrame(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                      std::uint64_t frameID, std::int32_t channel) {
    ActiveWriterScope active(*this);
    const bool stored = bind(sourceID, buffer, frameID, channel);
    if (!stored) {
        increment(identityOverflow_);
    }
    return stored;
}

std::uint64_t QMPreviewPacingLedger::recordSource(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                                  std::int32_t channel) {
    const std::uint64_t frameID = recordArrival(sourceID, channel);
    if (frameID == 0) {
        return 0;
    }
    return bindFrame(sourceID, buffer, frameID, channel) ? frameID : 0;
}

std::uint64_t QMPreviewPacingLedger::lookup(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                            std::int32_t channel) {
    if (buffer == nullptr || !validChannel(channel)) {
        return 0;
    }
    SourceSlot* slot = findSource(sourceID, false);
    if (slot == nullptr) {
        return 0;
    }
    const ChannelState& state = slot->channels[static_cast<std::size_t>(channel)];
    const std::uint64_t identity = bufferIdentity(buffer);
    const std::uint64_t written = state.cursor.load();
    const std::uint64_t examined = std::min<std::uint64_t>(written, kQMPreviewPacingIdentityCapacity);
    for (std::uint64_t i = 0; i < examined; ++i) {
        const IdentityEntry& entry = state.entries[(written - 1 - i) & kIdentityMask];
        const std::uint64_t before = entry.sequence.load();
        if ((before & 1) != 0) {
            continue;
        }
        const std::uint64_t entryIdentity = entry.bufferIdentity.load();
        const std::uint64_t entryFrameID = entry.frameID.load();
        if (entry.sequence.load() != before) {
            continue;
        }
        if (entryIdentity == identity && entryFrameID != 0) {
            return entryFrameID;
        }
    }
    return 0;
}

std::uint64_t QMPreviewPacingLedger::frameID(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                             std::int32_t channel) {
    ActiveWriterScope active(*this);
    const std::uint64_t found = lookup(sourceID, buffer, channel);
    if (found == 0) {
        increment(identityMiss_);
    }
    return found;
}

QMPreviewPacingFrameMatch QMPreviewPacingLedger::frameIDForAnyChannel(std::int64_t sourceID,
                                                                      const QMPixelBuffer* buffer) {
    ActiveWriterScope active(*this);
    for (const std::int32_t channel : {1, 0}) {
        if (const std::uint64_t found = lookup(sourceID, buffer, channel)) {
            return {found, static_cast<std::uint8_t>(channel)};
        }
    }
    // One miss for the whole look-up, not one per channel.
    increment(identityMiss_);
    return {};
}

void QMPreviewPacingLedger::configureSurface(std::uint64_t surfaceKey, std::int64_t sourceID) {
    ActiveWriterScope active(*this);
    CounterWriterScope counting(*this);
    if (surfaceKey == 0 || sourceID == kQMPreviewPacingNoSource) {
        increment(invalid_);
        return;
    }
    SurfaceRecord* record = findSurface(surfaceKey, true);
    if (record == nullptr) {
        increment(surfaceOverflow_);
        return;
    }
    if (record->configuredSourceID.exchange(sourceID) != sourceID) {
        increment(record->configurationRevision);
    }
}

void QMPreviewPacingLedger::countDecision(std::uint64_t surfaceKey, const std::int64_t* requiredSourceID,
                                          QMPreviewPacingDecision decision) {
    ActiveWriterScope active(*this);
    CounterWriterScope counting(*this);
    const auto code = static_cast<std::int32_t>(decision);
    SurfaceRecord* record = findSurface(surfaceKey, false);
    if (record == nullptr || code < 1 || code > static_cast<std::int32_t>(kDecisionCount)) {
        increment(invalid_);
        return;
    }
    const std::int64_t configured = record->configuredSourceID.load();
    if (configured == kQMPreviewPacingNoSource ||
        (requiredSourceID != nullptr && *requiredSourceID != configured)) {
        increment(invalid_);
        return;
    }
    if (code <= static_cast<std::int32_t>(QMPreviewPacingDecision::admitted)) {
        increment(record->actualDisplayCallbacks);
    }
    increment(record->decisions[static_cast<std::size_t>(code - 1)]);
}

void QMPreviewPacingLedger::countDecision(std::uint64_t surfaceKey, QMPreviewPacingDecision decision) {
    countDecision(surfaceKey, nullptr, decision);
}

void QMPreviewPacingLedger::countDecisionForSource(std::uint64_t surfaceKey, std::int64_t sourceID,
                                                   QMPreviewPacingDecision decision) {
    countDecision(surfaceKey, &sourceID, decision);
}

void QMPreviewPacingLedger::countUnattributedCallback() {
    ActiveWriterScope active(*this);
    CounterWriterScope counting(*this);
    increment(unattributedCallbacks_);
}

void QMPreviewPacingLedger::record(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID,
                                   std::uint64_t frameID, std::uint64_t durationNS, bool success,
                                   std::int32_t channel, double presentationTimeSeconds) {
    ActiveWriterScope active(*this);
    if (stage < 1 || stage > 6 || !validChannel(channel)) {
        increment(lostEvents_);
        return;
    }
    QMPreviewPacingEvent event;
    event.sourceID = sourceID;
    event.surfaceID = surfaceID;
    event.frameID = frameID;
    event.hostTimeNS = QMPreviewPacingRawUptimeNanoseconds();
    event.durationNS = durationNS;
    event.stage = static_cast<std::uint8_t>(stage);
    event.channel = static_cast<std::uint8_t>(channel);
    event.success = success;
    if (stage == kQMPreviewPacingStagePresentation) {
        const double seconds = presentationTimeSeconds;
        if (std::isfinite(seconds) && seconds > 0 && seconds < kPresentationLimitSeconds) {
            // The limit keeps the product below 2^64; the conversion is guarded all the same, since
            // an out-of-range conversion would be undefined.
            const double nanoseconds = std::trunc(seconds * 1e9);
            event.presentedTimeNS = nanoseconds < kTwoToThe64 ? static_cast<std::uint64_t>(nanoseconds) : 0;
        }
        event.success = event.presentedTimeNS != 0 && success;
        if (!event.success) {
            increment(presentedFailures_);
        }
    }
    enqueue(event);
}

QMPreviewPacingCounterSnapshot QMPreviewPacingLedger::counterSnapshot(bool enabled) {
    QMPreviewPacingCounterSnapshot snapshot;
    for (int attempt = 1; attempt <= kSnapshotAttempts; ++attempt) {
        snapshot = QMPreviewPacingCounterSnapshot{};
        snapshot.enabled = enabled;
        snapshot.startHostTimeNS = enabled ? QMPreviewPacingRawUptimeNanoseconds() : 0;
        const std::uint64_t epochBefore = epoch_.load();
        const std::uint64_t revisionBefore = revision_.load();
        const std::uint64_t writersBefore = counterWriters_.load();

        for (const auto& record : surfaces_) {
            const std::uint64_t key = record.key.load(std::memory_order_acquire);
            if (key == 0) {
                continue;
            }
            QMPreviewPacingSurfaceCounters counters;
            counters.surfaceID = key;
            counters.configuredSourceID = record.configuredSourceID.load();
            counters.configurationRevision = record.configurationRevision.load();
            counters.actualDisplayCallbacks = record.actualDisplayCallbacks.load();
            counters.lifecycleReject = record.decisions[0].load();
            counters.cadenceReject = record.decisions[1].load();
            counters.admitted = record.decisions[2].load();
            counters.gpuBusyReject = record.decisions[3].load();
            counters.samePTSSkip = record.decisions[4].load();
            counters.sameBufferSkip = record.decisions[5].load();
            counters.renderVisibilityReject = record.decisions[6].load();
            snapshot.surfaces.push_back(counters);
        }
        for (const auto& slot : sources_) {
            const std::int64_t key = slot.key.load(std::memory_order_acquire);
            if (key == kQMPreviewPacingNoSource) {
                continue;
            }
            for (std::size_t channel = 0; channel < kChannels; ++channel) {
                const std::uint64_t arrivals = slot.channels[channel].arrivals.load();
                if (arrivals != 0) {
                    snapshot.sources.push_back({key, static_cast<std::uint8_t>(channel), arrivals});
                }
            }
        }
        snapshot.invalid = invalid_.load();
        snapshot.overflow = overflow_.load();
        snapshot.surfaceOverflow = surfaceOverflow_.load();
        snapshot.lost = lostIncrements_.load();
        snapshot.unattributedCallbacks = unattributedCallbacks_.load();
        snapshot.resetRejected = resetRejected_.load();
        const std::uint64_t writersAfter = counterWriters_.load();
        const std::uint64_t epochAfter = epoch_.load();
        const std::uint64_t revisionAfter = revision_.load();
        snapshot.endHostTimeNS = enabled ? QMPreviewPacingRawUptimeNanoseconds() : 0;

        snapshot.activeWriters = std::max(writersBefore, writersAfter);
        snapshot.epoch = epochAfter;
        snapshot.revision = revisionAfter;
        snapshot.coherent = writersBefore == 0 && writersAfter == 0 && epochBefore == epochAfter &&
                            revisionBefore == revisionAfter;
        if (snapshot.coherent) {
            break;
        }
    }
    snapshot.valid = snapshot.coherent && snapshot.invalid == 0 && snapshot.overflow == 0 &&
                     snapshot.surfaceOverflow == 0 && snapshot.lost == 0 &&
                     snapshot.unattributedCallbacks == 0 && snapshot.resetRejected == 0;
    return snapshot;
}

QMPreviewPacingDrainResult QMPreviewPacingLedger::drain(bool enabled) {
    QMPreviewPacingDrainResult result;
    result.enabled = enabled;

    std::uint64_t position = dequeuePosition_.load();
    while (true) {
        EventCell& cell = cells_[position & kEventMask];
        if (cell.sequence.load() != position + 1) {
            break;
        }
        result.events.push_back(cell.event);
        cell.sequence.store(position + kQMPreviewPacingEventCapacity);
        ++position;
    }
    dequeuePosition_.store(position);

    result.lost = lostEvents_.load();
    result.identityMiss = identityMiss_.load();
    result.identityOverflow = identityOverflow_.load();
    const std::uint64_t activeWriters = activeWriters_.load();
    const std::uint64_t enqueued = enqueuePosition_.load();
    result.presentedFailures = presentedFailures_.load();

    result.counterSnapshot = counterSnapshot(enabled);
    result.pending = enqueued - position;
    result.activeWriters = std::max(activeWriters, result.counterSnapshot.activeWriters);
    result.valid = result.lost == 0 && result.identityMiss == 0 && result.identityOverflow == 0 &&
                   result.pending == 0 && result.activeWriters == 0 && result.counterSnapshot.valid;
    return result;
}

void QMPreviewPacingLedger::reset() {
    if (activeWriters_.load() != 0 || counterWriters_.load() != 0) {
        increment(resetRejected_);
        return;
    }
    clearStorage();
    ++epoch_;
}
