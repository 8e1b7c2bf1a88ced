#pragma once
// The runtime's notification thread: device arrival and removal, notifications and profile changes
// are delivered from here, one at a time, in the order they were posted. Thread-safe.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SimNotificationThread {
public:
    SimNotificationThread() = default;
    SimNotificationThread(const SimNotificationThread&) = delete;
    SimNotificationThread& operator=(const SimNotificationThread&) = delete;

    // owner names who the task serves (a discovery registration, or 0), so an uninstall can wait for it.
    void post(std::uint64_t owner, std::function<void()> task);
    // Returns once no task of owner is running (at once when called from the notification thread).
    void waitForOwner(std::uint64_t owner);
    // True once every posted task has run, false when the timeout passed first.
    bool waitIdle(std::uint32_t timeoutMilliseconds);
    bool isCurrentThread() const;

private:
    void run();

    struct Task {
        std::uint64_t owner;
        std::function<void()> work;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> tasks_;
    bool running_ = false;            // a task is being run
    std::uint64_t runningOwner_ = 0;
    std::thread::id threadID_;
    bool started_ = false;
};
