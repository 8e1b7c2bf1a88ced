#pragma once
// The preview pacing ledger: a lock-free record of how every captured frame travels to the screen.
//
// Capture devices and the preview buffer source record frame arrivals and bind the frame IDs they
// get to the pixel buffers carrying them; the preview and the scopes look frame IDs up, record
// their render stages and count their display-link decisions per surface. Diagnostic tools read
// the ledger out with QMPreviewPacingDrain and clear it with QMPreviewPacingReset; nothing in the
// program itself calls those two.
//
// The ledger is switched on by QM_PREVIEW_PACING ("1", "true", "yes" or "on", any letter case),
// read once before main() starts. When it is off, every function returns after one load of the
// switch with no effect, and those that return a frame ID return 0. When it is on, the ledger uses
// only storage set up once at start (8192 events, 128 sources, 128 surfaces), never allocates,
// blocks or fails loudly: a refused or lost operation is counted, and the drain reports the counts.
//
// Threads: every recording and lookup function may be called from any number of threads at once
// (capture callbacks, render queues, display-link callbacks). The drain and the reset are meant
// for one diagnostic reader at a time. Pixel buffers are identified by address only: the ledger
// never reads, retains or releases them.

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

class QMPixelBuffer;

inline constexpr std::size_t kQMPreviewPacingEventCapacity = 8192;
inline constexpr std::size_t kQMPreviewPacingSourceCapacity = 128;
inline constexpr std::size_t kQMPreviewPacingSurfaceCapacity = 128;
// Identity entries remembered per source and channel.
inline constexpr std::size_t kQMPreviewPacingIdentityCapacity = 64;
// The source ID that means "no source".
inline constexpr std::int64_t kQMPreviewPacingNoSource = std::numeric_limits<std::int64_t>::min();
// The channel reported when a frame ID was found in no channel.
inline constexpr std::uint8_t kQMPreviewPacingNoChannel = 255;

// Stages of an event: 1 is a frame arrival (recorded by the ledger itself); 2 to 6 are the
// renderers' stages, of which 4, the presentation, alone carries a presentation time.
inline constexpr std::int32_t kQMPreviewPacingStageArrival = 1;
inline constexpr std::int32_t kQMPreviewPacingStagePresentation = 4;

// Display-link decisions counted per surface.
enum class QMPreviewPacingDecision : std::int32_t {
    lifecycleReject = 1,
    cadenceReject = 2,
    admitted = 3,
    gpuBusyReject = 4,
    samePTSSkip = 5,
    sameBufferSkip = 6,
    renderVisibilityReject = 7,
};

struct QMPreviewPacingEvent {
    std::int64_t sourceID = 0;
    std::uint64_t surfaceID = 0;
    std::uint64_t frameID = 0;
    // Raw uptime clock at the call, in nanoseconds.
    std::uint64_t hostTimeNS = 0;
    std::uint64_t durationNS = 0;
    // 0 when the event carries no presentation time.
    std::uint64_t presentedTimeNS = 0;
    std::uint8_t stage = 0;
    std::uint8_t channel = 0;
    bool success = false;

    friend bool operator==(const QMPreviewPacingEvent&, const QMPreviewPacingEvent&) = default;
};

struct QMPreviewPacingSurfaceCounters {
    std::uint64_t surfaceID = 0;
    std::int64_t configuredSourceID = kQMPreviewPacingNoSource;
    std::uint64_t configurationRevision = 0;
    std::uint64_t actualDisplayCallbacks = 0;
    std::uint64_t lifecycleReject = 0;
    std::uint64_t cadenceReject = 0;
    std::uint64_t admitted = 0;
    std::uint64_t gpuBusyReject = 0;
    std::uint64_t samePTSSkip = 0;
    std::uint64_t sameBufferSkip = 0;
    std::uint64_t renderVisibilityReject = 0;

    friend bool operator==(const QMPreviewPacingSurfaceCounters&,
                           const QMPreviewPacingSurfaceCounters&) = default;
};

struct QMPreviewPacingSourceArrivals {
    std::int64_t sourceID = 0;
    std::uint8_t channel = 0;
    std::uint64_t arrivals = 0;

    friend bool operator==(const QMPreviewPacingSourceArrivals&,
                           const QMPreviewPacingSourceArrivals&) = default;
};

struct QMPreviewPacingCounterSnapshot {
    bool enabled = false;
    // The larger of the counter-writer gauge's two readings.
    std::uint64_t activeWriters = 0;
    std::uint64_t epoch = 0;
    std::uint64_t revision = 0;
    // Raw uptime clock around the copy; 0 when pacing is off.
    std::uint64_t startHostTimeNS = 0;
    std::uint64_t endHostTimeNS = 0;
    std::string_view clockDomain = "CLOCK_UPTIME_RAW";
    std::uint64_t surfaceCapacity = kQMPreviewPacingSurfaceCapacity;
    // Used surface records, in table order.
    std::vector<QMPreviewPacingSurfaceCounters> surfaces;
    // Used source slots and channels with arrivals, in table order.
    std::vector<QMPreviewPacingSourceArrivals> sources;
    std::uint64_t invalid = 0;
    std::uint64_t overflow = 0;
    // Increments lost to contention.
    std::uint64_t lost = 0;
    std::uint64_t surfaceOverflow = 0;
    std::uint64_t unattributedCallbacks = 0;
    std::uint64_t resetRejected = 0;
    // No counter writer before or after the copy, and no reset or counter change during it.
    bool coherent = false;
    // Coherent, and every fault counter above is 0.
    bool valid = false;
    std::string_view sourceOverwrite = "NOT_RUN";
};

struct QMPreviewPacingDrainResult {
    bool enabled = false;
    // Every event pending at the drain, oldest first.
    std::vector<QMPreviewPacingEvent> events;
    std::uint64_t capacity = kQMPreviewPacingEventCapacity;
    // Events lost because the ring was full or contended, or refused for a bad stage or channel.
    std::uint64_t lost = 0;
    std::uint64_t identityMiss = 0;
    std::uint64_t identityOverflow = 0;
    // Events enqueued but not drained (writers that finished after the drain passed them).
    std::uint64_t pending = 0;
    // The larger of the two writer gauges.
    std::uint64_t activeWriters = 0;
    std::uint64_t presentedFailures = 0;
    QMPreviewPacingCounterSnapshot counterSnapshot;
    // Nothing lost, missed or pending, no writer in flight, and a valid counter snapshot.
    bool valid = false;
};

struct QMPreviewPacingFrameMatch {
    std::uint64_t frameID = 0;
    // The channel the frame ID was found in, or kQMPreviewPacingNoChannel.
    std::uint8_t channel = kQMPreviewPacingNoChannel;

    friend bool operator==(const QMPreviewPacingFrameMatch&, const QMPreviewPacingFrameMatch&) = default;
};

bool QMPreviewPacingEnabled();

// Records a frame arrival on channel 0 or 1; the new frame ID, or 0 on failure.
std::uint64_t QMPreviewPacingRecordArrival(std::int64_t sourceID, std::int32_t channel);
// Remembers that `buffer` carries `frameID`; whether the binding was stored.
bool QMPreviewPacingBindFrame(std::int64_t sourceID, const QMPixelBuffer* buffer, std::uint64_t frameID,
                              std::int32_t channel);
// Arrival plus bind (channel 0); the frame ID, or 0 when either fails (a recorded arrival stays).
std::uint64_t QMPreviewPacingRecordSource(std::int64_t sourceID, const QMPixelBuffer* buffer);
std::uint64_t QMPreviewPacingRecordSourceWithChannel(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                                     std::int32_t channel);
// The frame ID bound to `buffer` (channel 0), 0 when not found.
std::uint64_t QMPreviewPacingFrameID(std::int64_t sourceID, const QMPixelBuffer* buffer);
std::uint64_t QMPreviewPacingFrameIDWithChannel(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                                std::int32_t channel);
// Looks in channel 1, then channel 0.
QMPreviewPacingFrameMatch QMPreviewPacingFrameIDForAnyChannel(std::int64_t sourceID,
                                                              const QMPixelBuffer* buffer);

// Binds a preview surface to the source it shows (kQMPreviewPacingNoSource for none).
void QMPreviewPacingConfigureSurface(std::uint64_t surfaceKey, std::int64_t sourceID);
void QMPreviewPacingCountDecision(std::uint64_t surfaceKey, QMPreviewPacingDecision decision);
// Counts only when the surface is configured for `sourceID`.
void QMPreviewPacingCountDecisionForSource(std::uint64_t surfaceKey, std::int64_t sourceID,
                                           QMPreviewPacingDecision decision);
// A display-link callback that belongs to no surface.
void QMPreviewPacingCountUnattributedCallback();

// Records a render stage (1 to 6) on channel 0 (or `channel`, 0 or 1). The presentation time, in
// seconds, matters only for the presentation stage.
void QMPreviewPacingRecord(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID,
                           std::uint64_t frameID, std::uint64_t durationNS, bool success,
                           double presentationTimeSeconds);
void QMPreviewPacingRecordWithChannel(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID,
                                      std::uint64_t frameID, std::uint64_t durationNS, bool success,
                                      std::int32_t channel, double presentationTimeSeconds);

// Takes every pending event and a snapshot of the counters. Runs whether pacing is on or not.
QMPreviewPacingDrainResult QMPreviewPacingDrain();
// Clears the ledger when no ledger call is in progress; otherwise only counts the refusal.
void QMPreviewPacingReset();
