#pragma once
// Why a take's video axis is suspended (a bit set of reasons), shared by the capture device and its
// writers so the no-append watchdog does not count suspended time as lost input.
//
// Ownership: shared (std::shared_ptr) between the device and its writers.
// Threads: every member may be called from any thread; all fields are atomics.

#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <cstdint>
#include <functional>

namespace QMWriterVideoLed {

class VideoAxisSuspension {
public:
    static constexpr std::uint32_t kRecordingPauseReason = 1;
    static constexpr std::uint32_t kSignalLossReason = 2;

    struct Snapshot {
        std::uint32_t pauseEdgesQueued = 0;
        std::uint32_t suspendedReasons = 0;
        std::uint64_t lastChange = 0;
        std::uint64_t lastPauseEnd = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    explicit VideoAxisSuspension(std::function<std::uint64_t()> uptimeNanoseconds = QMUptimeNanoseconds)
        : uptimeNanoseconds_(std::move(uptimeNanoseconds)) {}

    // Sets (ORs in) or clears the reasons. Clearing a reason that is set stamps the last change, and
    // the last pause end when the recording pause is among the reasons cleared.
    void setSuspended(std::uint32_t reasons, bool on) {
        if (reasons == 0) {
            return;
        }
        if (on) {
            suspendedReasons_.fetch_or(reasons, std::memory_order_acq_rel);
            return;
        }
        const std::uint32_t cleared = suspendedReasons_.load(std::memory_order_acquire) & reasons;
        if (cleared == 0) {
            return;
        }
        const std::uint64_t now = uptimeNanoseconds_();
        if ((cleared & kRecordingPauseReason) != 0) {
            lastPauseEnd_.store(now, std::memory_order_release);
        }
        lastChange_.store(now, std::memory_order_release);
        suspendedReasons_.fetch_and(~reasons, std::memory_order_acq_rel);
    }

    // Counts a pause or resume edge handed to the writer queue.
    void notePauseEdgeQueued() { pauseEdgesQueued_.fetch_add(1, std::memory_order_acq_rel); }

    Snapshot snapshot() const {
        return {pauseEdgesQueued_.load(std::memory_order_acquire),
                suspendedReasons_.load(std::memory_order_acquire),
                lastChange_.load(std::memory_order_acquire), lastPauseEnd_.load(std::memory_order_acquire)};
    }

private:
    std::function<std::uint64_t()> uptimeNanoseconds_;
    std::atomic<std::uint32_t> pauseEdgesQueued_{0};
    std::atomic<std::uint32_t> suspendedReasons_{0};
    std::atomic<std::uint64_t> lastChange_{0};
    std::atomic<std::uint64_t> lastPauseEnd_{0};
};

} // namespace QMWriterVideoLed
