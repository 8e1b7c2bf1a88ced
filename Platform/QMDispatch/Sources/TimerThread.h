#pragma once
// One thread that fires callbacks at uptime deadlines for every timer and delayed block of the process.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace qm_dispatch_detail {

class TimerThread {
public:
    static TimerThread& shared();

    // Returns an id for remove(). Callbacks run on the timer thread and must only submit work.
    std::uint64_t add(std::uint64_t deadlineUptimeNanoseconds, std::function<void()> callback);
    void remove(std::uint64_t id);

    TimerThread();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> entries_;
    std::unordered_map<std::uint64_t, std::uint64_t> deadlineById_;
    std::uint64_t nextId_ = 1;
};

} // namespace qm_dispatch_detail
