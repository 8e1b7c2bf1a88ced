#include <QMMediaTypes/Audio/QMD1PCMFill.h>
#include <algorithm>
#include <limits>

namespace QMD1PCMFill {

namespace {

__extension__ typedef __int128 Int128;

constexpr std::int64_t kPacketBoundFrames = maximumFillFrames + 1;
// The smallest tolerance between the clock's gap and the written distance.
constexpr std::int64_t kMinimumToleranceFrames = 2048;

QMMediaTime samples(std::int64_t frames) {
    return QMMediaTime::make(frames, fillSampleRate);
}

bool nonNegativeNumeric(const QMMediaTime& time) {
    return numeric(time) && time.value >= 0;
}

QMMediaTime absolute(const QMMediaTime& time) {
    return numeric(time) && time.value < 0 ? QMMediaTimeNegate(time) : time;
}

} // namespace

bool numeric(const QMMediaTime& time) {
    return time.isNumeric() && time.epoch == 0;
}

bool equal(const QMMediaTime& a, const QMMediaTime& b) {
    return numeric(a) && numeric(b) && a == b;
}

bool Point::valid() const {
    return identity.valid() && identity.sequence != 0 && numeric(frameDuration) && frameDuration.value > 0 &&
           nonNegativeNumeric(clockPosition) && nonNegativeNumeric(videoTime) &&
           nonNegativeNumeric(audioStart) && audioFrameCount != 0 && sampleRate == fillSampleRate;
}

QMMediaTime Point::audioEnd() const {
    if (sampleRate < 1) {
        return QMMediaTime::invalidTime();
    }
    return QMMediaTimeAdd(audioStart, QMMediaTime::make(audioFrameCount, sampleRate));
}

bool Completion::sameInterval(const Completion& other) const {
    const auto samePoint = [](const Point& a, const Point& b) {
        return a.identity.sameTake(b.identity) && equal(a.clockPosition, b.clockPosition) &&
               equal(a.audioStart, b.audioStart);
    };
    return samePoint(previous, other.previous) && samePoint(current, other.current) &&
           fillFrames == other.fillFrames && permitGapFrames == other.permitGapFrames;
}

NearestSample nearestSample(const QMMediaTime& time, std::int32_t rate) {
    if (!numeric(time) || time.value < 0 || (rate != 44100 && rate != 48000)) {
        return {};
    }
    const Int128 sample = (Int128{time.value} * rate + time.timescale / 2) / time.timescale;
    if (sample > std::numeric_limits<std::int64_t>::max()) {
        return {};
    }
    return {true, static_cast<std::int64_t>(sample)};
}

bool exactSampleDistance(const QMMediaTime& from, const QMMediaTime& to, std::int32_t rate,
                         std::int64_t frames) {
    if (!numeric(from) || !numeric(to) || rate != fillSampleRate || frames < 0) {
        return false;
    }
    const Int128 span =
        (Int128{to.value} * from.timescale - Int128{from.value} * to.timescale) * fillSampleRate;
    return span == Int128{frames} * from.timescale * to.timescale;
}

QMMediaTime Cursor::corrected(const QMMediaTime& time) const {
    return QMMediaTimeAdd(time, correction_);
}

void Cursor::note(const QMMediaTime& sourceTime, const QMMediaTime& writtenTime, std::uint32_t frameCount,
                  std::int32_t rate, const QMMediaTime& clock) {
    const QMMediaTime length = rate >= 1 ? QMMediaTime::make(frameCount, rate) : QMMediaTime::invalidTime();
    sourceEnd_ = QMMediaTimeAdd(sourceTime, length);
    writtenStart_ = writtenTime;
    writtenEnd_ = QMMediaTimeAdd(writtenTime, length);
    clock_ = clock;
    sampleRate_ = rate;
}

Plan Cursor::plan(const Permit& permit, const QMMediaTime& presentationTime, const QMMediaTime& clock,
                  std::int32_t rate) const {
    const Plan invalid;
    if (permit.kind != Permit::Kind::fill || rate != fillSampleRate || sampleRate_ != fillSampleRate ||
        !permit.previous.valid() || !permit.current.valid()) {
        return invalid;
    }
    // The packet before the gap must be the last one written.
    if (!equal(sourceEnd_, permit.previous.audioEnd())) {
        return invalid;
    }
    if (!equal(presentationTime, permit.current.audioStart) || !numeric(clock_) || !numeric(clock)) {
        return invalid;
    }
    const QMMediaTime previousLength =
        QMMediaTime::make(permit.previous.audioFrameCount, permit.previous.sampleRate);
    const QMMediaTime gap = QMMediaTimeSubtract(
        QMMediaTimeSubtract(permit.current.clockPosition, permit.previous.clockPosition), previousLength);
    if (!numeric(gap) || gap.value < 0 || !(gap < QMMediaTime::make(30, 1))) {
        return invalid;
    }
    const QMMediaTime gapSamples = QMMediaTimeConvertScale(gap, fillSampleRate);
    if (!numeric(gapSamples) || gapSamples != gap) {
        return invalid;
    }
    const std::int64_t permitGapFrames = gapSamples.value;

    const NearestSample endSample = nearestSample(writtenEnd_, fillSampleRate);
    const QMMediaTime correctedTime = corrected(presentationTime);
    if (!endSample.ok || !numeric(correctedTime)) {
        return invalid;
    }
    const QMMediaTime delta = QMMediaTimeSubtract(correctedTime, writtenEnd_);
    const QMMediaTime deltaSamples = QMMediaTimeConvertScale(delta, fillSampleRate);
    const bool exact = numeric(delta) && delta.value >= 0 && numeric(deltaSamples) && deltaSamples == delta &&
                       exactSampleDistance(writtenEnd_, correctedTime, fillSampleRate, deltaSamples.value);
    const std::int64_t distance = exact ? deltaSamples.value : -1;

    const QMMediaTime minimumTolerance = samples(kMinimumToleranceFrames);
    const QMMediaTime tolerance =
        minimumTolerance < permit.current.frameDuration ? permit.current.frameDuration : minimumTolerance;
    if (!nearestSample(permit.current.frameDuration, fillSampleRate).ok) {
        return invalid;
    }

    Plan plan;
    plan.fillStart = writtenEnd_;
    plan.sampleRate = fillSampleRate;
    plan.permitGapFrames = permitGapFrames;
    plan.distance = distance;
    if (exact && distance == 0) {
        plan.ok = true;
        plan.writeStart = correctedTime;
        plan.correction = correction_;
        plan.fillFrames = 0;
        plan.shift = QMMediaTime::zero();
        plan.clockOffset = QMMediaTimeSubtract(correctedTime, clock);
        plan.kind = Plan::Kind::corrected;
        return plan;
    }
    const QMMediaTime mismatch = absolute(QMMediaTimeSubtract(delta, gap));
    std::int64_t fill = 0;
    if (exact && distance < kPacketBoundFrames && numeric(mismatch) && !(tolerance < mismatch)) {
        fill = distance;
        plan.kind = Plan::Kind::corrected;
    } else {
        fill = permitGapFrames;
        plan.kind = exact ? Plan::Kind::reanchoredExact : Plan::Kind::reanchoredInexact;
    }
    if (fill < 0 || fill > maximumFillFrames ||
        endSample.sample > std::numeric_limits<std::int64_t>::max() - fill) {
        return invalid;
    }
    const QMMediaTime writeStart = QMMediaTimeAdd(writtenEnd_, samples(fill));
    if (!numeric(writeStart) || !exactSampleDistance(writtenEnd_, writeStart, fillSampleRate, fill)) {
        return invalid;
    }
    plan.ok = true;
    plan.writeStart = writeStart;
    plan.fillFrames = fill;
    plan.shift = QMMediaTimeSubtract(writeStart, correctedTime);
    plan.clockOffset = QMMediaTimeSubtract(writeStart, clock);
    plan.correction =
        plan.kind == Plan::Kind::corrected ? correction_ : QMMediaTimeSubtract(writeStart, presentationTime);
    return plan;
}

bool Drain::enqueue(const std::byte* data, std::size_t byteCount, std::uint32_t frameCount,
                    std::uint32_t channelCount, std::uint32_t bitsPerSample,
                    const QMMediaTime& presentationTime, const QMMediaTime& clock, const Permit& permit) {
    const std::uint64_t expectedBytes = std::uint64_t{frameCount} * channelCount * bitsPerSample / 8;
    const bool acceptable = !failed_ && data != nullptr && frameCount != 0 &&
                            frameCount <= maximumPacketFrames && channelCount != 0 &&
                            channelCount <= maximumChannels && (bitsPerSample == 16 || bitsPerSample == 32) &&
                            numeric(presentationTime) && presentationTime.value >= 0 &&
                            byteCount == expectedBytes && packets_.size() < maximumPackets &&
                            byteCount <= maximumQueuedBytes - queuedBytes_;
    if (!acceptable) {
        fail("enqueue-validation");
        return false;
    }
    Packet packet;
    packet.bytes.assign(data, data + byteCount);
    packet.frameCount = frameCount;
    packet.channelCount = channelCount;
    packet.bitsPerSample = bitsPerSample;
    packet.presentationTime = presentationTime;
    packet.clock = clock;
    packet.permit = permit;
    packets_.push_back(std::move(packet));
    queuedBytes_ += byteCount;
    return true;
}

void Drain::fail(std::string_view) {
    failed_ = true;
    packets_.clear();
    completions_.clear();
    queuedBytes_ = 0;
}

bool Drain::failWith(std::string_view reason, const std::function<void()>& onFailure) {
    fail(reason);
    if (onFailure) {
        onFailure();
    }
    return false;
}

bool Drain::drain(const AppendFunction& append, const std::function<void()>& onFailure) {
    if (failed_) {
        if (onFailure) {
            onFailure();
        }
        return false;
    }
    for (int step = 0; step < stepsPerCall; ++step) {
        if (packets_.empty()) {
            return true;
        }
        Packet& packet = packets_.front();
        const std::size_t bytesPerFrame = std::size_t{packet.channelCount} * packet.bitsPerSample / 8;
        if (!packet.planned) {
            if (packet.permit.kind != Permit::Kind::none) {
                packet.plan =
                    cursor_.plan(packet.permit, packet.presentationTime, packet.clock, fillSampleRate);
                if (!packet.plan.ok) {
                    return failWith("cursor-plan", onFailure);
                }
            }
            packet.planned = true;
        }
        if (packet.plan.ok && packet.silenceFramesWritten < packet.plan.fillFrames) {
            const auto frames = static_cast<std::uint32_t>(
                std::min<std::int64_t>(packet.plan.fillFrames - packet.silenceFramesWritten, framesPerStep));
            const std::vector<std::byte> silence(frames * bytesPerFrame);
            const QMMediaTime at =
                QMMediaTimeAdd(packet.plan.fillStart, samples(packet.silenceFramesWritten));
            switch (append(silence.data(), silence.size(), frames, packet.channelCount, packet.bitsPerSample,
                           at)) {
            case AppendResult::failed:
                return failWith("zero-append", onFailure);
            case AppendResult::notReady:
                return true;
            case AppendResult::appended:
                packet.silenceFramesWritten += frames;
                continue;
            }
        }
        const QMMediaTime start =
            packet.plan.ok ? packet.plan.writeStart : cursor_.corrected(packet.presentationTime);
        const std::uint32_t frames = std::min(packet.frameCount - packet.realFramesWritten, framesPerStep);
        const QMMediaTime at = QMMediaTimeAdd(start, samples(packet.realFramesWritten));
        switch (append(packet.bytes.data() + packet.realFramesWritten * bytesPerFrame, frames * bytesPerFrame,
                       frames, packet.channelCount, packet.bitsPerSample, at)) {
        case AppendResult::failed:
            return failWith("real-append", onFailure);
        case AppendResult::notReady:
            return true;
        case AppendResult::appended:
            packet.realFramesWritten += frames;
            break;
        }
        if (packet.realFramesWritten < packet.frameCount) {
            continue;
        }
        if (packet.plan.ok) {
            cursor_.commit(packet.plan);
            if (packet.plan.fillFrames != 0 || packet.plan.kind != Plan::Kind::corrected) {
                completions_.push_back(Completion{
                    packet.permit.previous, packet.permit.current,
                    static_cast<std::uint32_t>(packet.plan.fillFrames), packet.plan.permitGapFrames,
                    packet.plan.distance, packet.plan.shift, packet.plan.clockOffset, packet.plan.kind});
            }
        }
        cursor_.note(packet.presentationTime, start, packet.frameCount, fillSampleRate, packet.clock);
        queuedBytes_ -= packet.bytes.size();
        packets_.pop_front();
    }
    return true;
}

bool Drain::peekCompleted(Completion& completion) const {
    if (failed_ || completions_.empty()) {
        return false;
    }
    completion = completions_.front();
    return true;
}

void Drain::consumeCompleted() {
    if (!completions_.empty()) {
        completions_.pop_front();
    }
}

} // namespace QMD1PCMFill
