#pragma once
// Admission of a single worker that must see only the newest value: while the worker runs, any number
// of admissions collapse into one further pass with the newest value.
//
// Ownership: a plain member of its owner. Threads: admit and complete may be called from any thread.

#include <cstdint>
#include <mutex>

template <typename T> class QMLatestOnlyWorkerSlot {
public:
    static constexpr std::uint32_t kStartWorker = 1u << 0;
    static constexpr std::uint32_t kRunAgain = 1u << 8;
    static constexpr std::uint32_t kReplacedPending = 1u << 16;

    // Answers kStartWorker when the caller must start the worker; otherwise the value waits for the
    // running worker (kReplacedPending with the replaced value in bits 8 to 15 when an older one waited).
    std::uint32_t admit(T value) {
        std::lock_guard lock(mutex_);
        if (!running_) {
            running_ = true;
            return kStartWorker;
        }
        std::uint32_t answer = 0;
        if (hasPending_) {
            answer =
                kReplacedPending | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(pending_)) << 8);
        }
        pending_ = value;
        hasPending_ = true;
        return answer;
    }
    // The worker's end of a pass: kRunAgain with the pending value in bits 0 to 7 when one waited,
    // otherwise 0 and the worker ends.
    std::uint32_t complete() {
        std::lock_guard lock(mutex_);
        if (hasPending_) {
            hasPending_ = false;
            return kRunAgain | static_cast<std::uint8_t>(pending_);
        }
        running_ = false;
        return 0;
    }
    bool running() const {
        std::lock_guard lock(mutex_);
        return running_;
    }

private:
    mutable std::mutex mutex_;
    bool running_ = false;
    T pending_{};
    bool hasPending_ = false;
};
