#pragma once
// Lets several producers race to hand one result to one waiting caller: the first resolve() wins
// and every later one answers false and drops its value. The waiting side either installs one
// continuation (called once with the winning value, at resolve() or at install(), whichever comes
// second) or, when it waits on its own, polls the result once with takePendingValue().
//
// Only those two uses are supported. A second continuation replaces an earlier one that was never
// called; a continuation installed after the value was taken is never called.
//
// Ownership: shared by the waiting caller and the producers (hold it by std::shared_ptr); the race
// owns the installed continuation until it calls it. Threads: every member may be called from any
// thread. The continuation runs on the thread of the resolve() or install() that completes the
// pair, after the race's lock is released, so it may call back into the race.

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

template <class Value> class LockedAsyncResultRace {
public:
    using Continuation = std::function<void(Value)>;

    LockedAsyncResultRace() = default;
    LockedAsyncResultRace(const LockedAsyncResultRace&) = delete;
    LockedAsyncResultRace& operator=(const LockedAsyncResultRace&) = delete;

    void install(Continuation continuation) {
        std::optional<Value> value;
        {
            std::lock_guard lock(lock_);
            if (!resolved_) {
                continuation_ = std::move(continuation);
                return;
            }
            value.swap(pendingValue_);
        }
        if (value) {
            continuation(std::move(*value));
        }
    }

    // Answers true when this value won the race.
    bool resolve(Value value) {
        Continuation continuation;
        {
            std::lock_guard lock(lock_);
            if (resolved_) {
                return false;
            }
            resolved_ = true;
            continuation.swap(continuation_);
            if (!continuation) {
                pendingValue_ = std::move(value);
                return true;
            }
        }
        continuation(std::move(value));
        return true;
    }

    // The winning value that no continuation took, once; none before the race is resolved.
    std::optional<Value> takePendingValue() {
        std::optional<Value> value;
        std::lock_guard lock(lock_);
        value.swap(pendingValue_);
        return value;
    }

private:
    std::mutex lock_;
    Continuation continuation_;
    std::optional<Value> pendingValue_;
    bool resolved_ = false;
};
