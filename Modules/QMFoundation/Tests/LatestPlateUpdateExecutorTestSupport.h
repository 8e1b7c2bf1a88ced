#pragma once
// Helpers for the plate executor tests: a gate the converter can wait at, a record of every
// update's outcome, and plates told apart by their width.

#include <QMFoundation/LatestPlateUpdateExecutor.h>
#include <QMMedia/QMBitmapImageDrawing.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Hang guard only: real waits end long before it.
inline constexpr std::chrono::seconds kPlateTestHangGuard{20};

// Waits, up to the hang guard, until the condition holds under the given mutex.
template <class Predicate>
bool LatestPlateWaitUntil(std::mutex& mutex, std::condition_variable& changed, Predicate predicate) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kPlateTestHangGuard, predicate);
}

// A plate whose width names it.
inline QMBitmapImageRef LatestPlateImage(std::int32_t tag) {
    return QMBitmapImage::create(tag, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(tag) * 4, 0xFF),
                                 false);
}

// A converter that records each call and waits at a gate until the test opens it. Calls that
// arrive once the gate is open pass straight through.
class LatestPlateGatedConverter {
public:
    LatestPlateUpdateExecutor::Converter converter() {
        return [this](const QMBitmapImageRef& image) {
            std::unique_lock lock(mutex_);
            ++active_;
            maximumActive_ = std::max(maximumActive_, active_);
            started_.push_back(image->width());
            changed_.notify_all();
            changed_.wait_for(lock, kPlateTestHangGuard, [this] { return open_; });
            --active_;
            changed_.notify_all();
            return QMCreateBGRAPixelBuffer(*image);
        };
    }

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    // Waits until this many conversions have started.
    bool waitForStarted(std::size_t count) {
        return LatestPlateWaitUntil(mutex_, changed_, [&] { return started_.size() >= count; });
    }
    bool waitForActive(int count) {
        return LatestPlateWaitUntil(mutex_, changed_, [&] { return active_ == count; });
    }

    std::vector<std::int32_t> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int maximumActive() {
        std::lock_guard lock(mutex_);
        return maximumActive_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int active_ = 0;
    int maximumActive_ = 0;
    std::vector<std::int32_t> started_;
};

// What became of each submitted update, by the number the test gave it.
class LatestPlateOutcomes {
public:
    struct Outcome {
        int delivered = 0;
        int cancelled = 0;
        // Width of the delivered buffer, 0 when none was delivered.
        std::int32_t deliveredWidth = 0;
        std::thread::id thread;
    };

    LatestPlateUpdateExecutor::CancelCallback cancel(int update) {
        return [this, update] {
            std::lock_guard lock(mutex_);
            Outcome& outcome = outcomes_[update];
            ++outcome.cancelled;
            outcome.thread = std::this_thread::get_id();
            changed_.notify_all();
        };
    }
    LatestPlateUpdateExecutor::DeliverCallback deliver(int update) {
        return [this, update](QMPixelBufferRef buffer) {
            std::lock_guard lock(mutex_);
            Outcome& outcome = outcomes_[update];
            ++outcome.delivered;
            outcome.deliveredWidth = buffer ? buffer->width() : 0;
            outcome.thread = std::this_thread::get_id();
            changed_.notify_all();
        };
    }

    Outcome of(int update) {
        std::lock_guard lock(mutex_);
        const auto found = outcomes_.find(update);
        return found == outcomes_.end() ? Outcome{} : found->second;
    }
    bool waitForEnded(int update) {
        return LatestPlateWaitUntil(mutex_, changed_, [&] {
            const auto found = outcomes_.find(update);
            return found != outcomes_.end() && found->second.delivered + found->second.cancelled > 0;
        });
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return outcomes_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Outcome> outcomes_;
};
