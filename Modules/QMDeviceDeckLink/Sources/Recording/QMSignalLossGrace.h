#pragma once
// The signal-loss recording grace of one capture device: when the input loses its signal during a
// take, app-owned black may be recorded for up to 30 seconds; when the signal returns the take goes on;
// at the first loss observation after 30 s the expiry is handed on once per loss.
//
// Ownership: a member of the capture device. Threads: every member may be called from any thread (the
// start time and the expiry flag are atomics); the device calls the loss and recovery observations
// under its recording boundary lock so one callback's observation is decided at a time.

#include <atomic>
#include <cstdint>

class QMSignalLossGrace {
public:
    static constexpr std::int64_t kGraceMilliseconds = 30000;

    struct LossVerdict {
        bool started = false;      // this observation started the grace
        bool blackAllowed = false; // app-owned black may be recorded for this callback
        bool expiryDue = false;    // the grace just ran out: hand the expiry on (once per loss)
    };

    bool isRunning() const { return startMilliseconds_.load(std::memory_order_acquire) != 0; }

    // A loss observation at now (milliseconds of the recording clock). Without a running grace only a
    // frame flagged without input (startsGrace) starts one; a callback without video does not.
    LossVerdict observeLoss(std::int64_t nowMilliseconds, bool startsGrace);
    // The signal is back: ends a running grace and clears the expiry flag. True when a grace ran.
    bool recover();

private:
    std::atomic<std::int64_t> startMilliseconds_{0}; // 0: no grace runs
    std::atomic<bool> expiryNotified_{false};
};
