#include "SimNotificationThread.h"

#include <chrono>
#include <cstdio>
#include <exception>

void SimNotificationThread::post(std::uint64_t owner, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({owner, std::move(task)});
    if (!started_) {
        started_ = true;
        // The runtime's thread lives for the process, like the vendor's own.
        std::thread([this] { run(); }).detach();
    }
    changed_.notify_all();
}

void SimNotificationThread::run() {
    std::unique_lock lock(mutex_);
    threadID_ = std::this_thread::get_id();
    for (;;) {
        changed_.wait(lock, [this] { return !tasks_.empty(); });
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        runningOwner_ = task.owner;
        lock.unlock();
        try {
            task.work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[DeckLinkSim] a notification callback threw: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "[DeckLinkSim] a notification callback threw\n");
        }
        task.work = nullptr; // release what the task held before the next one starts
        lock.lock();
        running_ = false;
        runningOwner_ = 0;
        changed_.notify_all();
    }
}

void SimNotificationThread::waitForOwner(std::uint64_t owner) {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == threadID_) {
        return;
    }
    changed_.wait(lock, [&] { return !(running_ && runningOwner_ == owner); });
}

bool SimNotificationThread::waitIdle(std::uint32_t timeoutMilliseconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                             [this] { return tasks_.empty() && !running_; });
}

bool SimNotificationThread::isCurrentThread() const {
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == threadID_;
}
