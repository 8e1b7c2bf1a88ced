#pragma once
// Exact silence for native PCM audio across a gap on one capture clock, at 48 kHz. The capture
// side describes each audio packet as a Point and hands the writer a Permit with it; the writer
// keeps one Drain: the packets waiting to be written, a Cursor of what was written, and the
// Completions that report every silence fill or re-anchoring back to the device. Cursor::plan
// decides how many silent frames go before a packet that follows a gap and where the packet lands;
// Drain::drain writes silence and audio in bounded steps through the writer's append function.
//
// All arithmetic is exact integer arithmetic on sample positions; nothing is guessed: a plan that
// cannot be made exact, a packet that does not continue the cursor, an append failure or a bound
// exceeded fails the whole drain for the rest of the take.
//
// Plain values; the writer owns its drain and calls it under its lock.

#include <QMMedia/Time/QMMediaTime.h>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace QMD1PCMFill {

inline constexpr std::int32_t fillSampleRate = 48000;
// Silence per gap stays below 30 s.
inline constexpr std::int64_t maximumFillFrames = 1439999;

// Valid, neither infinite nor indefinite, time scale at least 1, epoch 0.
bool numeric(const QMMediaTime& time);
// Both numeric and the same instant.
bool equal(const QMMediaTime& a, const QMMediaTime& b);

// The take an audio packet belongs to and its place in the capture's packet sequence.
struct Identity {
    std::uint64_t epoch = 0;
    std::uint64_t take = 0;
    std::uint64_t sequence = 0;

    bool valid() const { return take != 0; }
    bool sameTake(const Identity& other) const { return epoch == other.epoch && take == other.take; }

    friend bool operator==(const Identity&, const Identity&) = default;
};

// One audio packet as the capture observed it.
struct Point {
    Identity identity;
    // The frame duration of the source (positive).
    QMMediaTime frameDuration = QMMediaTime::invalidTime();
    // The packet's position on the card's audio clock, in samples at 48 kHz.
    QMMediaTime clockPosition = QMMediaTime::invalidTime();
    // The video time of the packet's frame.
    QMMediaTime videoTime = QMMediaTime::invalidTime();
    // The time of the packet's first sample.
    QMMediaTime audioStart = QMMediaTime::invalidTime();
    std::uint32_t audioFrameCount = 0;
    std::int32_t sampleRate = 0;

    // A take identity with a sequence, a positive frame duration, non-negative numeric times, some
    // frames, and 48 kHz.
    bool valid() const;
    // The audio start plus the frame count at the point's sample rate.
    QMMediaTime audioEnd() const;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Permit {
    enum class Kind : std::uint8_t {
        // The packet continues the previous one.
        none = 0,
        // A gap between two points of the same clock may be filled.
        fill = 1,
        // The clock changed or the transport was lost: no fill.
        refused = 2,
    };
    Kind kind = Kind::none;
    // The last packet before the gap and the packet after it.
    Point previous;
    Point current;

    friend bool operator==(const Permit&, const Permit&) = default;
};

struct Plan {
    enum class Kind : std::uint8_t {
        // The packet lands at its corrected time.
        corrected = 0,
        // Re-anchored to the card's clock although the distance was exact.
        reanchoredExact = 1,
        // Re-anchored because the distance was not exact.
        reanchoredInexact = 2,
    };
    bool ok = false;
    // Where silence starts and where the packet's first sample goes.
    QMMediaTime fillStart = QMMediaTime::invalidTime();
    QMMediaTime writeStart = QMMediaTime::invalidTime();
    // The cursor correction to keep after the packet.
    QMMediaTime correction = QMMediaTime::invalidTime();
    std::int64_t fillFrames = 0;
    std::int32_t sampleRate = 0;
    // The gap the permit's clock positions imply.
    std::int64_t permitGapFrames = 0;
    // The exact frames from the written end to the corrected packet time; -1 when not exact.
    std::int64_t distance = -1;
    // writeStart minus the corrected packet time, and minus the clock.
    QMMediaTime shift = QMMediaTime::invalidTime();
    QMMediaTime clockOffset = QMMediaTime::invalidTime();
    Kind kind = Kind::corrected;

    friend bool operator==(const Plan&, const Plan&) = default;
};

// What the writer has written.
class Cursor {
public:
    // The source time shifted into the take by the correction.
    QMMediaTime corrected(const QMMediaTime& time) const;
    // Records a packet of `frameCount` frames from `sourceTime` written at `writtenTime`.
    void note(const QMMediaTime& sourceTime, const QMMediaTime& writtenTime, std::uint32_t frameCount,
              std::int32_t rate, const QMMediaTime& clock);
    // The fill before a packet that follows a gap; the invalid plan when it cannot be made exact.
    Plan plan(const Permit& permit, const QMMediaTime& presentationTime, const QMMediaTime& clock,
              std::int32_t rate) const;
    // Keeps the plan's correction.
    void commit(const Plan& plan) { correction_ = plan.correction; }

    const QMMediaTime& sourceEnd() const { return sourceEnd_; }
    const QMMediaTime& writtenStart() const { return writtenStart_; }
    const QMMediaTime& writtenEnd() const { return writtenEnd_; }
    const QMMediaTime& clock() const { return clock_; }
    const QMMediaTime& correction() const { return correction_; }
    std::int32_t sampleRate() const { return sampleRate_; }

private:
    QMMediaTime sourceEnd_ = QMMediaTime::invalidTime();
    QMMediaTime writtenStart_ = QMMediaTime::invalidTime();
    QMMediaTime writtenEnd_ = QMMediaTime::invalidTime();
    QMMediaTime clock_ = QMMediaTime::invalidTime();
    QMMediaTime correction_ = QMMediaTime::zero();
    std::int32_t sampleRate_ = 0;
};

// The report of one fill or re-anchoring.
struct Completion {
    Point previous;
    Point current;
    std::uint32_t fillFrames = 0;
    std::int64_t permitGapFrames = 0;
    std::int64_t distance = -1;
    QMMediaTime shift = QMMediaTime::invalidTime();
    QMMediaTime clockOffset = QMMediaTime::invalidTime();
    Plan::Kind kind = Plan::Kind::corrected;

    // The same fill: the same take's two points at the same clock positions and audio starts, and
    // the same fill and gap.
    bool sameInterval(const Completion& other) const;

    friend bool operator==(const Completion&, const Completion&) = default;
};

// The sample index nearest to the time at 44.1 or 48 kHz (halves up); none for a time that is not
// numeric or is negative, another rate, or an index past 64 bits.
struct NearestSample {
    bool ok = false;
    std::int64_t sample = 0;
};
NearestSample nearestSample(const QMMediaTime& time, std::int32_t rate);

// Whether `to` lies exactly `frames` samples at 48 kHz after `from`.
bool exactSampleDistance(const QMMediaTime& from, const QMMediaTime& to, std::int32_t rate,
                         std::int64_t frames);

class Drain {
public:
    static constexpr std::size_t maximumPackets = 128;
    static constexpr std::uint64_t maximumQueuedBytes = 16777216;
    static constexpr std::uint32_t maximumPacketFrames = 192000;
    static constexpr std::uint32_t maximumChannels = 16;
    // At most this many appends per drain call, of at most this many frames each.
    static constexpr int stepsPerCall = 8;
    static constexpr std::uint32_t framesPerStep = 4096;

    struct Packet {
        std::vector<std::byte> bytes;
        std::uint32_t frameCount = 0;
        std::uint32_t channelCount = 0;
        std::uint32_t bitsPerSample = 0;
        QMMediaTime presentationTime = QMMediaTime::invalidTime();
        // The writer's clock reference when the packet was queued.
        QMMediaTime clock = QMMediaTime::invalidTime();
        Permit permit;
        Plan plan;
        bool planned = false;
        std::int64_t silenceFramesWritten = 0;
        std::uint32_t realFramesWritten = 0;
    };

    enum class AppendResult : std::uint8_t { appended, notReady, failed };
    // Appends interleaved samples at a time in the take.
    using AppendFunction = std::function<AppendResult(const std::byte* data, std::size_t byteCount,
                                                      std::uint32_t frameCount, std::uint32_t channelCount,
                                                      std::uint32_t bitsPerSample, const QMMediaTime& time)>;

    // Queues a copy of the packet. Refused, failing the drain, when it has failed already, for no
    // data, 0 or more than 192000 frames, 0 or more than 16 channels, samples other than 16 or 32
    // bits, a time that is not numeric or is negative, a byte count that does not match, a 129th
    // packet, or more than 16 MiB queued.
    bool enqueue(const std::byte* data, std::size_t byteCount, std::uint32_t frameCount,
                 std::uint32_t channelCount, std::uint32_t bitsPerSample, const QMMediaTime& presentationTime,
                 const QMMediaTime& clock, const Permit& permit);
    // Fails the drain for the take and discards every packet and completion. The reason
    // ("enqueue-validation", "cursor-plan", "zero-append", "real-append", "external") is for the
    // caller's log; it is not kept.
    void fail(std::string_view reason);

    // Writes up to 8 steps of silence and audio through `append`. False after running `onFailure`
    // when the drain failed (now or before); true otherwise, with or without work left.
    bool drain(const AppendFunction& append, const std::function<void()>& onFailure);

    // The oldest completion, unless the drain failed or none waits.
    bool peekCompleted(Completion& completion) const;
    void consumeCompleted();

    bool failed() const { return failed_; }
    bool pending() const { return !packets_.empty(); }
    const Cursor& cursor() const { return cursor_; }
    std::uint64_t queuedBytes() const { return queuedBytes_; }

private:
    bool failWith(std::string_view reason, const std::function<void()>& onFailure);

    Cursor cursor_;
    std::deque<Packet> packets_;
    std::deque<Completion> completions_;
    std::uint64_t queuedBytes_ = 0;
    bool failed_ = false;
};

} // namespace QMD1PCMFill
