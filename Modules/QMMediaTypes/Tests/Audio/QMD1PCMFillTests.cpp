#include <QMMediaTypes/Audio/QMD1PCMFill.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace QMD1PCMFill;

QMMediaTime at48k(std::int64_t samples) {
    return QMMediaTime::make(samples, 48000);
}

Point pointAt(std::int64_t clockSamples, QMMediaTime audioStart, std::uint32_t frames,
              std::uint64_t sequence) {
    Point point;
    point.identity = {1, 7, sequence};
    point.frameDuration = QMMediaTime::make(1, 25);
    point.clockPosition = at48k(clockSamples);
    point.videoTime = audioStart;
    point.audioStart = audioStart;
    point.audioFrameCount = frames;
    point.sampleRate = 48000;
    return point;
}

// Interleaved 16-bit stereo whose samples are never zero, so silence is told apart.
std::vector<std::byte> tone(std::uint32_t frames) {
    return std::vector<std::byte>(frames * 4, std::byte{0x11});
}

struct Append {
    std::uint32_t frames;
    QMMediaTime time;
    bool silent;
};

// The writer's side: records every append; answers `notReadyAt` / `failAt` on that call (0-based).
struct RecordingSink {
    std::vector<Append> appends;
    int calls = 0;
    int notReadyAt = -1;
    int failAt = -1;
    int failures = 0;

    Drain::AppendFunction function() {
        return [this](const std::byte* data, std::size_t byteCount, std::uint32_t frames, std::uint32_t,
                      std::uint32_t, const QMMediaTime& time) {
            const int call = calls++;
            if (call == failAt) {
                return Drain::AppendResult::failed;
            }
            if (call == notReadyAt) {
                return Drain::AppendResult::notReady;
            }
            bool silent = true;
            for (std::size_t index = 0; index < byteCount; ++index) {
                silent = silent && data[index] == std::byte{0};
            }
            appends.push_back({frames, time, silent});
            return Drain::AppendResult::appended;
        };
    }
    std::function<void()> onFailure() {
        return [this] { ++failures; };
    }
};

constexpr std::uint32_t kFirstFrames = 1920;

// A drain that has written a first packet of 1920 frames at 0 on clock position 0.
Drain drainAfterFirstPacket(RecordingSink& sink) {
    Drain drain;
    const std::vector<std::byte> first = tone(kFirstFrames);
    EXPECT_TRUE(drain.enqueue(first.data(), first.size(), kFirstFrames, 2, 16, at48k(0),
                              QMMediaTime::make(0, 1), Permit{}));
    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_FALSE(drain.pending());
    EXPECT_EQ(drain.cursor().writtenEnd(), at48k(kFirstFrames));
    return drain;
}

// The permit of a packet that starts at `audioStart` after a gap whose clock positions differ by
// the first packet and `clockGap` frames.
Permit fillPermit(QMMediaTime audioStart, std::int64_t clockGap, std::uint32_t frames = kFirstFrames) {
    return Permit{Permit::Kind::fill, pointAt(0, at48k(0), kFirstFrames, 1),
                  pointAt(kFirstFrames + clockGap, audioStart, frames, 2)};
}

TEST(QMD1PCMFill, NearestSampleAndExactDistance) {
    const NearestSample third = nearestSample(QMMediaTime::make(1, 3), 44100);
    EXPECT_TRUE(third.ok);
    EXPECT_EQ(third.sample, 14700);
    EXPECT_FALSE(nearestSample(QMMediaTime::make(-1, 3), 48000).ok);
    EXPECT_FALSE(nearestSample(QMMediaTime::make(1, 3), 32000).ok);
    EXPECT_FALSE(nearestSample(QMMediaTime::positiveInfinityTime(), 48000).ok);
    EXPECT_FALSE(nearestSample(QMMediaTime::make(1, 3, 1), 48000).ok);      // another epoch
    EXPECT_EQ(nearestSample(QMMediaTime::make(1, 96000), 48000).sample, 1); // a half rounds up

    EXPECT_TRUE(exactSampleDistance(at48k(100), QMMediaTime::make(1100, 48000), 48000, 1000));
    EXPECT_TRUE(exactSampleDistance(QMMediaTime::make(1, 25), QMMediaTime::make(2, 25), 48000, 1920));
    EXPECT_FALSE(exactSampleDistance(at48k(0), QMMediaTime::make(1, 30000), 48000, 2));
    EXPECT_FALSE(exactSampleDistance(at48k(0), at48k(10), 44100, 10));
    EXPECT_FALSE(exactSampleDistance(at48k(10), at48k(0), 48000, -10));
}

TEST(QMD1PCMFill, PointValidityAndEnd) {
    const Point point = pointAt(0, at48k(480), 960, 1);
    EXPECT_TRUE(point.valid());
    EXPECT_EQ(point.audioEnd(), at48k(1440));
    Point noSequence = point;
    noSequence.identity.sequence = 0;
    EXPECT_FALSE(noSequence.valid());
    Point rate = point;
    rate.sampleRate = 44100;
    EXPECT_FALSE(rate.valid());
    Point negative = point;
    negative.audioStart = at48k(-1);
    EXPECT_FALSE(negative.valid());
}

TEST(QMD1PCMFill, ContiguousPacketNeedsNoFill) {
    RecordingSink sink;
    Drain drain = drainAfterFirstPacket(sink);
    const QMMediaTime next = at48k(kFirstFrames);
    const Plan plan = drain.cursor().plan(fillPermit(next, 0), next, QMMediaTime::make(1, 1), 48000);
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.fillFrames, 0);
    EXPECT_EQ(plan.distance, 0);
    EXPECT_EQ(plan.writeStart, next);
    EXPECT_EQ(plan.kind, Plan::Kind::corrected);
    EXPECT_EQ(plan.shift, QMMediaTime::zero());

    const std::vector<std::byte> second = tone(kFirstFrames);
    ASSERT_TRUE(drain.enqueue(second.data(), second.size(), kFirstFrames, 2, 16, next,
                              QMMediaTime::make(1, 1), fillPermit(next, 0)));
    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    Completion completion;
    EXPECT_FALSE(drain.peekCompleted(completion));
    EXPECT_EQ(drain.cursor().writtenEnd(), at48k(2 * kFirstFrames));
}

TEST(QMD1PCMFill, GapPlansByDistanceAndClock) {
    struct Case {
        const char* name;
        QMMediaTime presentation;
        std::int64_t clockGap;
        std::int64_t fill;
        std::int64_t distance;
        Plan::Kind kind;
        QMMediaTime correction;
    };
    const Case cases[] = {
        {"exact 960", at48k(kFirstFrames + 960), 960, 960, 960, Plan::Kind::corrected, QMMediaTime::zero()},
        {"1000 against 960 within tolerance", at48k(kFirstFrames + 1000), 960, 1000, 1000,
         Plan::Kind::corrected, QMMediaTime::zero()},
        {"5000 against 960: the clock decides", at48k(kFirstFrames + 5000), 960, 960, 5000,
         Plan::Kind::reanchoredExact, at48k(-4040)},
        {"off the 48 kHz grid", QMMediaTime::make(2880 * 1000 + 7, 48'000'000), 960, 960, -1,
         Plan::Kind::reanchoredInexact,
         QMMediaTimeSubtract(at48k(2880), QMMediaTime::make(2880 * 1000 + 7, 48'000'000))},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        Drain drain = drainAfterFirstPacket(sink);
        const Plan plan = drain.cursor().plan(fillPermit(c.presentation, c.clockGap), c.presentation,
                                              QMMediaTime::make(1, 1), 48000);
        ASSERT_TRUE(plan.ok) << c.name;
        EXPECT_EQ(plan.fillFrames, c.fill) << c.name;
        EXPECT_EQ(plan.permitGapFrames, c.clockGap) << c.name;
        EXPECT_EQ(plan.distance, c.distance) << c.name;
        EXPECT_EQ(plan.kind, c.kind) << c.name;
        EXPECT_EQ(plan.correction, c.correction) << c.name;
        EXPECT_EQ(plan.fillStart, at48k(kFirstFrames)) << c.name;
        EXPECT_EQ(plan.writeStart, at48k(kFirstFrames + c.fill)) << c.name;
        EXPECT_EQ(plan.clockOffset, QMMediaTimeSubtract(plan.writeStart, QMMediaTime::make(1, 1))) << c.name;
        EXPECT_EQ(plan.sampleRate, 48000) << c.name;
    }
}

TEST(QMD1PCMFill, RefusedPlans) {
    RecordingSink sink;
    Drain drain = drainAfterFirstPacket(sink);
    const Cursor& cursor = drain.cursor();
    const QMMediaTime next = at48k(kFirstFrames + 960);
    const QMMediaTime clock = QMMediaTime::make(1, 1);
    const QMMediaTime thirty = at48k(kFirstFrames + 30 * 48000);

    EXPECT_FALSE(cursor.plan(fillPermit(thirty, 30 * 48000), thirty, clock, 48000).ok); // 30 s gap
    const QMMediaTime early = at48k(kFirstFrames);
    EXPECT_FALSE(cursor.plan(fillPermit(early, -1), early, clock, 48000).ok); // negative gap
    Permit refused = fillPermit(next, 960);
    refused.kind = Permit::Kind::refused;
    EXPECT_FALSE(cursor.plan(refused, next, clock, 48000).ok);
    EXPECT_FALSE(cursor.plan(fillPermit(next, 960), next, clock, 44100).ok);
    EXPECT_FALSE(
        cursor.plan(fillPermit(next, 960), at48k(kFirstFrames + 961), clock, 48000).ok); // not the point
    EXPECT_FALSE(cursor.plan(fillPermit(next, 960), next, QMMediaTime::invalidTime(), 48000).ok);
    Permit notLast = fillPermit(next, 960);
    notLast.previous.audioFrameCount = 1000; // the packet before the gap was not the last written
    EXPECT_FALSE(cursor.plan(notLast, next, clock, 48000).ok);
    EXPECT_FALSE(Cursor().plan(fillPermit(next, 960), next, clock, 48000).ok); // nothing written yet

    const std::vector<std::byte> packet = tone(100);
    ASSERT_TRUE(drain.enqueue(packet.data(), packet.size(), 100, 2, 16, thirty, clock,
                              fillPermit(thirty, 30 * 48000)));
    EXPECT_FALSE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_TRUE(drain.failed());
    EXPECT_EQ(sink.failures, 1);
    EXPECT_FALSE(drain.pending());
    // A failed drain only runs the failure reaction.
    EXPECT_FALSE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_EQ(sink.failures, 2);
    EXPECT_FALSE(drain.enqueue(packet.data(), packet.size(), 100, 2, 16, at48k(0), clock, Permit{}));
}

TEST(QMD1PCMFill, EnqueueRefusalsFailTheDrain) {
    const std::vector<std::byte> bytes(192001 * 17 * 4);
    struct Case {
        const char* name;
        const std::byte* data;
        std::size_t byteCount;
        std::uint32_t frames;
        std::uint32_t channels;
        std::uint32_t bits;
        QMMediaTime time;
    };
    const Case cases[] = {
        {"no data", nullptr, 400, 100, 2, 16, at48k(0)},
        {"no frames", bytes.data(), 0, 0, 2, 16, at48k(0)},
        {"192001 frames", bytes.data(), 192001 * 4, 192001, 2, 16, at48k(0)},
        {"no channels", bytes.data(), 0, 100, 0, 16, at48k(0)},
        {"17 channels", bytes.data(), 100 * 17 * 2, 100, 17, 16, at48k(0)},
        {"24-bit samples", bytes.data(), 100 * 2 * 3, 100, 2, 24, at48k(0)},
        {"byte count", bytes.data(), 401, 100, 2, 16, at48k(0)},
        {"negative time", bytes.data(), 400, 100, 2, 16, at48k(-1)},
        {"invalid time", bytes.data(), 400, 100, 2, 16, QMMediaTime::invalidTime()},
        {"another epoch", bytes.data(), 400, 100, 2, 16, QMMediaTime::make(0, 48000, 2)},
    };
    for (const Case& c : cases) {
        Drain drain;
        EXPECT_FALSE(
            drain.enqueue(c.data, c.byteCount, c.frames, c.channels, c.bits, c.time, at48k(0), Permit{}))
            << c.name;
        EXPECT_TRUE(drain.failed()) << c.name;
    }

    Drain full;
    for (std::size_t packet = 0; packet < Drain::maximumPackets; ++packet) {
        ASSERT_TRUE(full.enqueue(bytes.data(), 400, 100, 2, 16, at48k(0), at48k(0), Permit{}));
    }
    EXPECT_EQ(full.queuedBytes(), 128u * 400u);
    EXPECT_FALSE(full.enqueue(bytes.data(), 400, 100, 2, 16, at48k(0), at48k(0), Permit{}));
    EXPECT_TRUE(full.failed());
    EXPECT_EQ(full.queuedBytes(), 0u);

    // 16 MiB: ten packets of 192000 stereo 32-bit frames fit; the eleventh does not.
    Drain heavy;
    const std::size_t packetBytes = 192000 * 8;
    for (int packet = 0; packet < 10; ++packet) {
        ASSERT_TRUE(heavy.enqueue(bytes.data(), packetBytes, 192000, 2, 32, at48k(0), at48k(0), Permit{}));
    }
    EXPECT_FALSE(heavy.enqueue(bytes.data(), packetBytes, 192000, 2, 32, at48k(0), at48k(0), Permit{}));
    EXPECT_TRUE(heavy.failed());
}

TEST(QMD1PCMFill, SilenceThenAudioInBoundedStepsWithACompletion) {
    RecordingSink sink;
    Drain drain = drainAfterFirstPacket(sink);
    sink.appends.clear();
    // A 10000-frame gap (the clock agrees) before a 30000-frame packet.
    const QMMediaTime next = at48k(kFirstFrames + 10000);
    const std::vector<std::byte> packet = tone(30000);
    ASSERT_TRUE(drain.enqueue(packet.data(), packet.size(), 30000, 2, 16, next, QMMediaTime::make(1, 1),
                              fillPermit(next, 10000, 30000)));

    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    ASSERT_EQ(sink.appends.size(), 8u); // eight steps, work left
    EXPECT_TRUE(drain.pending());
    EXPECT_EQ(sink.appends[0].frames, 4096u);
    EXPECT_EQ(sink.appends[1].frames, 4096u);
    EXPECT_EQ(sink.appends[2].frames, 1808u);
    EXPECT_EQ(sink.appends[2].time, at48k(kFirstFrames + 8192));
    EXPECT_TRUE(sink.appends[0].silent && sink.appends[1].silent && sink.appends[2].silent);
    EXPECT_FALSE(sink.appends[3].silent);
    EXPECT_EQ(sink.appends[3].time, next);
    EXPECT_EQ(sink.appends[4].time, at48k(kFirstFrames + 10000 + 4096));

    // Not ready keeps the packet's progress.
    sink.notReadyAt = sink.calls;
    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_EQ(sink.appends.size(), 8u);
    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_FALSE(drain.pending());
    std::uint32_t audio = 0;
    for (const Append& append : sink.appends) {
        audio += append.silent ? 0 : append.frames;
    }
    EXPECT_EQ(audio, 30000u);

    Completion completion;
    ASSERT_TRUE(drain.peekCompleted(completion));
    EXPECT_EQ(completion.fillFrames, 10000u);
    EXPECT_EQ(completion.permitGapFrames, 10000);
    EXPECT_EQ(completion.distance, 10000);
    EXPECT_EQ(completion.kind, Plan::Kind::corrected);
    EXPECT_TRUE(completion.sameInterval(completion));
    drain.consumeCompleted();
    EXPECT_FALSE(drain.peekCompleted(completion));
    EXPECT_EQ(drain.cursor().writtenEnd(), at48k(kFirstFrames + 10000 + 30000));
    EXPECT_EQ(drain.queuedBytes(), 0u);
}

TEST(QMD1PCMFill, ReanchoringMovesTheFollowingPackets) {
    RecordingSink sink;
    Drain drain = drainAfterFirstPacket(sink);
    const QMMediaTime late = at48k(kFirstFrames + 5000);
    const std::vector<std::byte> packet = tone(kFirstFrames);
    ASSERT_TRUE(drain.enqueue(packet.data(), packet.size(), kFirstFrames, 2, 16, late,
                              QMMediaTime::make(1, 1), fillPermit(late, 960)));
    // The next packet continues the late one on the source timeline.
    const QMMediaTime following = at48k(2 * kFirstFrames + 5000);
    ASSERT_TRUE(drain.enqueue(packet.data(), packet.size(), kFirstFrames, 2, 16, following,
                              QMMediaTime::make(2, 1), Permit{}));
    EXPECT_TRUE(drain.drain(sink.function(), sink.onFailure()));
    EXPECT_FALSE(drain.pending());
    EXPECT_EQ(drain.cursor().correction(), at48k(-4040));
    EXPECT_EQ(sink.appends.back().time, at48k(2 * kFirstFrames + 960));
    Completion completion;
    ASSERT_TRUE(drain.peekCompleted(completion));
    EXPECT_EQ(completion.kind, Plan::Kind::reanchoredExact);
    EXPECT_EQ(completion.fillFrames, 960u);
}

TEST(QMD1PCMFill, AppendFailuresFailTheDrain) {
    for (int failingCall : {0, 1}) {
        RecordingSink sink;
        Drain drain = drainAfterFirstPacket(sink);
        const QMMediaTime next = at48k(kFirstFrames + 960);
        const std::vector<std::byte> packet = tone(100);
        ASSERT_TRUE(drain.enqueue(packet.data(), packet.size(), 100, 2, 16, next, QMMediaTime::make(1, 1),
                                  fillPermit(next, 960, 100)));
        sink.failAt = sink.calls + failingCall; // the silence, then the audio
        EXPECT_FALSE(drain.drain(sink.function(), sink.onFailure()));
        EXPECT_TRUE(drain.failed());
        EXPECT_EQ(sink.failures, 1);
        Completion completion;
        EXPECT_FALSE(drain.peekCompleted(completion));
    }
}

} // namespace
