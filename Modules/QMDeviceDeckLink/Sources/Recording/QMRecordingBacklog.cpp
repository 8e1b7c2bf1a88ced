#include <QMDeviceDeckLink/Recording/QMRecordingBacklog.h>
#include <algorithm>
#include <cmath>
#include <limits>

QMRecordingBacklogSnapshot QMRecordingBacklogCounters::recordingBacklogSnapshot() const {
    QMRecordingBacklogSnapshot snapshot;
    snapshot.framesQueued = framesQueued.load(std::memory_order_acquire);
    snapshot.frameBudget = frameBudget.load(std::memory_order_acquire);
    snapshot.bytesQueued = bytesQueued.load(std::memory_order_acquire);
    snapshot.byteBudget = byteBudget.load(std::memory_order_acquire);
    snapshot.frameCapRefusals = frameCapRefusals.load(std::memory_order_acquire);
    snapshot.byteCapRefusals = byteCapRefusals.load(std::memory_order_acquire);
    snapshot.invalidBudgetRefusals = invalidBudgetRefusals.load(std::memory_order_acquire);
    snapshot.meetsMinimumDepth = meetsMinimumDepth.load(std::memory_order_acquire);
    snapshot.meetsTargetDepth = meetsTargetDepth.load(std::memory_order_acquire);
    snapshot.deviceByteBudget = deviceByteBudget.load(std::memory_order_acquire);
    return snapshot;
}

std::optional<QMRecordingBacklogBudget::DestinationClass>
QMRecordingBacklogCounters::destinationClassFromRawValue(std::int64_t rawClass) {
    if (rawClass < 0 || rawClass > 2) {
        return std::nullopt;
    }
    return static_cast<QMRecordingBacklogBudget::DestinationClass>(rawClass);
}

bool QMRecordingBacklogCounters::setRecordingDestinationClass(std::int64_t rawClass, bool hasWriters,
                                                              bool isRecording) {
    const auto destinationClass = destinationClassFromRawValue(rawClass);
    if (!destinationClass || hasWriters || isRecording) {
        return false;
    }
    destinationClass_.store(*destinationClass, std::memory_order_release);
    return true;
}

QMRecordingBacklogBudget::DestinationClass QMRecordingBacklogCounters::recordingDestinationClass() const {
    return destinationClass_.load(std::memory_order_acquire);
}

namespace {

std::uint64_t ceilDivide(std::uint64_t numerator, std::uint64_t denominator) {
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

} // namespace

QMRecordingBacklogBudget::Result
QMRecordingBacklogBudget::make(std::uint64_t frameBytes, std::int64_t timeScale, std::int64_t frameDuration,
                               std::int64_t destinationClass, std::uint32_t writerCount,
                               MemoryAllocation allocation) {
    Result result;
    if (timeScale <= 0 || frameDuration <= 0 || destinationClass < 0 || destinationClass > 2) {
        return result;
    }
    const auto scale = static_cast<std::uint64_t>(timeScale);
    const auto duration = static_cast<std::uint64_t>(frameDuration);
    if (duration > std::numeric_limits<std::uint64_t>::max() / 2) {
        return result;
    }
    const std::uint64_t floor = ceilDivide(scale, 2 * duration);
    const std::uint64_t target = destinationClass == 0 ? floor : ceilDivide(scale, duration);
    const double rate = static_cast<double>(timeScale) / static_cast<double>(frameDuration);
    if (frameBytes == 0 || writerCount == 0 || floor == 0 || target == 0 || !std::isfinite(rate) ||
        rate <= 0 || allocation.divisor < 1 || allocation.divisor > 4 || allocation.bytes < 1 ||
        allocation.bytes > kQMRecordingAggregateVideoByteLimit ||
        frameBytes > std::numeric_limits<std::uint64_t>::max() / writerCount) {
        return result;
    }
    const std::uint64_t bytesPerFrame = frameBytes * writerCount;
    const std::uint64_t share = allocation.bytes / allocation.divisor;
    const std::uint64_t cap = std::min(share / bytesPerFrame, target);
    if (cap == 0) {
        return result;
    }
    const std::uint64_t frameCap = std::min<std::uint64_t>(cap, maximumFrames);
    result.valid = true;
    result.frameCap = static_cast<std::int32_t>(frameCap);
    result.byteCap = frameCap * bytesPerFrame;
    result.bytesPerFrame = bytesPerFrame;
    result.memoryShare = share;
    result.targetFrames = target;
    result.meetsTarget = frameCap >= target;
    result.meetsFloor = frameCap >= floor;
    result.backlogSeconds = static_cast<double>(frameCap) / rate;
    return result;
}

std::atomic<std::uint64_t>& QMRecordingAggregateVideoBytes() {
    static std::atomic<std::uint64_t> bytes{0};
    return bytes;
}

const char* QMRecordingVideoReservationText(QMRecordingVideoReservation cause) {
    switch (cause) {
    case QMRecordingVideoReservation::reserved:
        return "accepted";
    case QMRecordingVideoReservation::frameCap:
        return "frame_cap";
    case QMRecordingVideoReservation::byteCap:
        return "byte_cap";
    case QMRecordingVideoReservation::invalidBudget:
        return "invalid_budget";
    }
    return "invalid_budget";
}

namespace {

// Adds bytes to the counter while the sum stays within limit; false (unchanged) otherwise.
bool raiseWithin(std::atomic<std::uint64_t>& counter, std::uint64_t bytes, std::uint64_t limit) {
    std::uint64_t current = counter.load(std::memory_order_acquire);
    do {
        if (current > limit || bytes > limit - current) {
            return false;
        }
    } while (!counter.compare_exchange_weak(current, current + bytes, std::memory_order_acq_rel));
    return true;
}

} // namespace

QMRecordingVideoReservation
QMRecordingBacklogCounters::reserveVideo(std::uint64_t bytes,
                                         const QMRecordingBacklogBudget::Result& budget) {
    if (!budget.valid || bytes == 0) {
        return QMRecordingVideoReservation::invalidBudget;
    }
    if (budget.frameCap < 1) {
        return QMRecordingVideoReservation::frameCap;
    }
    std::int32_t frames = framesQueued.load(std::memory_order_acquire);
    do {
        if (frames < 0 || frames >= budget.frameCap) {
            return QMRecordingVideoReservation::frameCap;
        }
    } while (!framesQueued.compare_exchange_weak(frames, frames + 1, std::memory_order_acq_rel));
    if (!raiseWithin(bytesQueued, bytes, budget.byteCap)) {
        framesQueued.fetch_sub(1, std::memory_order_acq_rel);
        return QMRecordingVideoReservation::byteCap;
    }
    if (!raiseWithin(QMRecordingAggregateVideoBytes(), bytes, kQMRecordingAggregateVideoByteLimit)) {
        bytesQueued.fetch_sub(bytes, std::memory_order_acq_rel);
        framesQueued.fetch_sub(1, std::memory_order_acq_rel);
        return QMRecordingVideoReservation::byteCap;
    }
    return QMRecordingVideoReservation::reserved;
}

void QMRecordingBacklogCounters::releaseVideo(std::uint64_t bytes) {
    bytesQueued.fetch_sub(bytes, std::memory_order_acq_rel);
    QMRecordingAggregateVideoBytes().fetch_sub(bytes, std::memory_order_acq_rel);
    framesQueued.fetch_sub(1, std::memory_order_acq_rel);
}

void QMRecordingBacklogCounters::observe(const QMRecordingBacklogBudget::Result& budget,
                                         QMRecordingVideoReservation cause) {
    frameBudget.store(budget.frameCap, std::memory_order_release);
    byteBudget.store(budget.byteCap, std::memory_order_release);
    deviceByteBudget.store(budget.memoryShare, std::memory_order_release);
    meetsMinimumDepth.store(budget.meetsFloor, std::memory_order_release);
    meetsTargetDepth.store(budget.meetsTarget, std::memory_order_release);
    switch (cause) {
    case QMRecordingVideoReservation::frameCap:
        frameCapRefusals.fetch_add(1, std::memory_order_acq_rel);
        break;
    case QMRecordingVideoReservation::byteCap:
        byteCapRefusals.fetch_add(1, std::memory_order_acq_rel);
        break;
    case QMRecordingVideoReservation::invalidBudget:
        invalidBudgetRefusals.fetch_add(1, std::memory_order_acq_rel);
        break;
    case QMRecordingVideoReservation::reserved:
        break;
    }
}
