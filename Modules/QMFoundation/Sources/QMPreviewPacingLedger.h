#pragma once
// The storage and algorithms behind the preview pacing functions (QMPreviewPacing.h), as a class so
// that a ledger can be made on its own; the program uses one, set up once before main().
//
// Lock-free: every member but drain() and reset() may run on any number of threads at once, and
// they only use the object's fixed storage. drain() and reset() are for one reader at a time. The
// object is large (about a megabyte) and must not move once in use.

#include <QMFoundation/QMPreviewPacing.h>
#include <array>
#include <atomic>
#include <cstdint>

class QMPreviewPacingLedger {
public:
    QMPreviewPacingLedger();
    QMPreviewPacingLedger(const QMPreviewPacingLedger&) = delete;
    QMPreviewPacingLedger& operator=(const QMPreviewPacingLedger&) = delete;

    std::uint64_t recordArrival(std::int64_t sourceID, std::int32_t channel);
    bool bindFrame(std::int64_t sourceID, const QMPixelBuffer* buffer, std::uint64_t frameID,
                   std::int32_t channel);
    std::uint64_t recordSource(std::int64_t sourceID, const QMPixelBuffer* buffer, std::int32_t channel);
    std::uint64_t frameID(std::int64_t sourceID, const QMPixelBuffer* buffer, std::int32_t channel);
    QMPreviewPacingFrameMatch frameIDForAnyChannel(std::int64_t sourceID, const QMPixelBuffer* buffer);

    void configureSurface(std::uint64_t surfaceKey, std::int64_t sourceID);
    void countDecision(std::uint64_t surfaceKey, QMPreviewPacingDecision decision);
    void countDecisionForSource(std::uint64_t surfaceKey, std::int64_t sourceID,
                                QMPreviewPacingDecision decision);
    void countUnattributedCallback();

    void record(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID, std::uint64_t frameID,
                std::uint64_t durationNS, bool success, std::int32_t channel, double presentationTimeSeconds);

    // `enabled` is reported as is and decides whether the clock is read for the snapshot.
    QMPreviewPacingDrainResult drain(bool enabled);
    void reset();

    // Marks a ledger call in progress for its lifetime (the writer gauges the drain and the reset
    // look at).
    class ActiveWriterScope {
    public:
        explicit ActiveWriterScope(QMPreviewPacingLedger& ledger) : gauge_(ledger.activeWriters_) {
            ++gauge_;
        }
        ~ActiveWriterScope() { --gauge_; }
        ActiveWriterScope(const ActiveWriterScope&) = delete;
        ActiveWriterScope& operator=(const ActiveWriterScope&) = delete;

    private:
        std::atomic<std::uint64_t>& gauge_;
    };

    // Marks a counter update in progress; when it ends, the revision moves on.
    class CounterWriterScope {
    public:
        explicit CounterWriterScope(QMPreviewPacingLedger& ledger) : ledger_(ledger) {
            ++ledger_.counterWriters_;
        }
        ~CounterWriterScope();
        CounterWriterScope(const CounterWriterScope&) = delete;
        CounterWriterScope& operator=(const CounterWriterScope&) = delete;

    private:
        QMPreviewPacingLedger& ledger_;
    };

private:
    static constexpr std::size_t kChannels = 2;
    static constexpr std::size_t kDecisionCount = 7;

    struct EventCell {
        std::atomic<std::uint64_t> sequence;
        // Written only by the producer that claimed the cell, read only after its sequence says so.
        QMPreviewPacingEvent event;
    };

    // A sequence whose low bit marks a write in progress, then the buffer's address and frame ID.
    struct IdentityEntry {
        std::atomic<std::uint64_t> sequence;
        std::atomic<std::uint64_t> bufferIdentity;
        std::atomic<std::uint64_t> frameID;
    };

    struct ChannelState {
        std::atomic<std::uint64_t> cursor;
        std::atomic<std::uint64_t> arrivals;
        std::array<IdentityEntry, kQMPreviewPacingIdentityCapacity> entries;
    };

    struct SourceSlot {
        std::atomic<std::int64_t> key;
        std::array<ChannelState, kChannels> channels;
    };

    struct SurfaceRecord {
        std::atomic<std::uint64_t> key;
        std::atomic<std::int64_t> configuredSourceID;
        std::atomic<std::uint64_t> configurationRevision;
        std::atomic<std::uint64_t> actualDisplayCallbacks;
        std::array<std::atomic<std::uint64_t>, kDecisionCount> decisions;
    };

    SourceSlot* findSource(std::int64_t sourceID, bool insert);
    SurfaceRecord* findSurface(std::uint64_t surfaceKey, bool insert);
    std::uint64_t arrival(std::int64_t sourceID, std::int32_t channel);
    bool bind(std::int64_t sourceID, const QMPixelBuffer* buffer, std::uint64_t frameID,
              std::int32_t channel);
    std::uint64_t lookup(std::int64_t sourceID, const QMPixelBuffer* buffer, std::int32_t channel);
    void countDecision(std::uint64_t surfaceKey, const std::int64_t* requiredSourceID,
                       QMPreviewPacingDecision decision);
    void enqueue(const QMPreviewPacingEvent& event);
    void increment(std::atomic<std::uint64_t>& counter);
    QMPreviewPacingCounterSnapshot counterSnapshot(bool enabled);
    void clearStorage();

    std::array<EventCell, kQMPreviewPacingEventCapacity> cells_;
    std::array<SourceSlot, kQMPreviewPacingSourceCapacity> sources_;
    std::array<SurfaceRecord, kQMPreviewPacingSurfaceCapacity> surfaces_;

    std::atomic<std::uint64_t> enqueuePosition_;
    std::atomic<std::uint64_t> dequeuePosition_;
    std::atomic<std::uint64_t> nextFrameID_;
    std::atomic<std::uint64_t> epoch_;
    std::atomic<std::uint64_t> revision_;
    std::atomic<std::uint64_t> invalid_;
    std::atomic<std::uint64_t> overflow_;
    std::atomic<std::uint64_t> surfaceOverflow_;
    std::atomic<std::uint64_t> lostIncrements_;
    std::atomic<std::uint64_t> unattributedCallbacks_;
    std::atomic<std::uint64_t> resetRejected_;
    std::atomic<std::uint64_t> lostEvents_;
    std::atomic<std::uint64_t> identityMiss_;
    std::atomic<std::uint64_t> identityOverflow_;
    std::atomic<std::uint64_t> presentedFailures_;
    std::atomic<std::uint64_t> activeWriters_;
    std::atomic<std::uint64_t> counterWriters_;
};

// The raw uptime clock in nanoseconds: monotonic, not slewed, stopped while the machine sleeps.
std::uint64_t QMPreviewPacingRawUptimeNanoseconds();

// The MurmurHash3 64-bit finaliser that spreads keys over the tables.
constexpr std::uint64_t QMPreviewPacingMix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return key;
}
