#include "TimerThread.h"

#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMAlternateSignalStack.h>
#include <QMDispatch/QMQoS.h>
#include <QMDispatch/QMUptimeClock.h>
#include <chrono>
#include <thread>

namespace qm_dispatch_detail {

TimerThread& TimerThread::shared() {
    static QMNoDestructor<TimerThread> timerThread;
    return *timerThread;
}

TimerThread::TimerThread() {
    // Lives for the whole process, like the pools.
    std::thread([this] { run(); }).detach();
}

std::uint64_t TimerThread::add(std::uint64_t deadlineUptimeNanoseconds, std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    const bool earliest = entries_.empty() || deadlineUptimeNanoseconds < entries_.begin()->first.first;
    entries_.emplace(std::make_pair(deadlineUptimeNanoseconds, id), std::move(callback));
    deadlineById_.emplace(id, deadlineUptimeNanoseconds);
    if (earliest) {
        changed_.notify_one();
    }
    return id;
}

void TimerThread::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    const auto found = deadlineById_.find(id);
    if (found == deadlineById_.end()) {
        return;
    }
    entries_.erase(std::make_pair(found->second, id));
    deadlineById_.erase(found);
}

void TimerThread::run() {
    // Lets a fatal-signal handler run on this thread even after its stack overflowed.
    const QMAlternateSignalStack signalStack;
    QMDispatchSetCurrentThreadQoS({QMQoSClass::userInteractive, 0});
    std::unique_lock lock(mutex_);
    for (;;) {
        if (entries_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const std::uint64_t now = QMUptimeNanoseconds();
        const auto first = entries_.begin();
        if (first->first.first > now) {
            // The uptime clock and steady_clock share CLOCK_MONOTONIC on Linux.
            const auto wait = std::chrono::nanoseconds(first->first.first - now);
            changed_.wait_for(lock, wait);
            continue;
        }
        auto callback = std::move(first->second);
        deadlineById_.erase(first->first.second);
        entries_.erase(first);
        lock.unlock();
        callback();
        callback = nullptr;
        lock.lock();
    }
}

} // namespace qm_dispatch_detail
