#pragma once
// A one-way gate for the dispatch tests: blocks wait on it until the test opens it, and the test
// waits, with a generous bound, for a condition the blocks make true. No timing is asserted.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class DispatchTestGate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }
    bool isOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A counter the tests wait on: blocks bump it, the test waits until it reaches a value.
class DispatchTestCounter {
public:
    void bump() {
        std::lock_guard lock(mutex_);
        ++value_;
        changed_.notify_all();
    }
    int value() {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // Waits until the count reaches at least target; false when the bound passed first.
    bool waitFor(int target, std::chrono::nanoseconds bound = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return value_ >= target; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int value_ = 0;
};
