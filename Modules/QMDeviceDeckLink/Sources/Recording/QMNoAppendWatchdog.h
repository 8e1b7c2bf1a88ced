#pragma once
// The no-append watchdog of a capture device's take: the run of the take's writer generation (when it
// began and when a real video frame last reached the writers) and the periodic tick that asks whether
// the take has become terminal. A take whose writers received no real frame for more than 30 seconds
// of unpaused time is terminal for lost input. App-owned black recorded during a signal-loss grace is
// not a real frame: the grace bridges a short loss, it does not keep a dead input recording.
//
// Ownership: a member of the capture device; the timer it runs is cancelled by stop() or destruction.
// Threads: every member is called with the device's writer mutex held (they are not synchronised);
// the tick function runs on the queue given to start().

#include <QMDeviceDeckLink/Recording/QMVideoAxisSuspension.h>
#include <QMDispatch/QMDispatchTimerSource.h>
#include <cstdint>
#include <functional>
#include <optional>

class QMNoAppendWatchdog {
public:
    static constexpr std::uint64_t kTickIntervalNanoseconds = 250'000'000;
    static constexpr std::uint64_t kTickLeewayNanoseconds = 25'000'000;
    static constexpr std::uint64_t kLostInputNanoseconds = 30'000'000'000;

    enum class Terminal : std::uint8_t { none = 0, stalled = 1, lostInput = 2, inputContractChanged = 3 };

    // A new take's run (generation not 0) begins at now; any earlier run is forgotten.
    void beginRun(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds);
    void endRun();
    // A real video frame of that generation reached the writers at now.
    void noteAppended(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds);
    bool hasAppended(std::uint64_t writerGeneration) const;
    // Whether the run of that generation is terminal at now. Time while the recording is paused, and
    // before the last pause ended, does not count.
    Terminal terminal(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds,
                      const QMWriterVideoLed::VideoAxisSuspension::Snapshot& suspension) const;

    // Starts the periodic tick on the queue (every 250 ms, 25 ms leeway); a running timer is replaced.
    void start(const QMDispatchQueue& queue, std::function<void()> tick);
    void stop();
    bool isTicking() const { return timer_.has_value(); }

private:
    std::uint64_t generation_ = 0;
    std::uint64_t runStart_ = 0;
    std::uint64_t lastAppend_ = 0;
    bool appended_ = false;
    std::optional<QMDispatchTimerSource> timer_;
};
