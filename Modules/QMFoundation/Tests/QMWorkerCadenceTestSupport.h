#pragma once
// Deterministic stand-ins for the cadence's clock and timer: the test sets the time and fires the
// timer itself, on the cadence's queue, so every tick is decided by values the test chose.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMWorkerCadence.h>
#include <QMFoundation/QMWorkerCadenceTimer.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

inline void PrintTo(const QMWorkerCadenceError& error, std::ostream* os) {
    std::visit(
        [os](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, QMWorkerCadenceQueueQoSBelowFloor>) {
                *os << "queueQoSBelowFloor(actual: " << static_cast<int>(value.actual)
                    << ", required: " << static_cast<int>(value.required) << ")";
            } else if constexpr (std::is_same_v<Case, QMWorkerCadenceNonPositiveInterval>) {
                *os << "nonPositiveInterval(" << value.intervalNanoseconds << ")";
            } else if constexpr (std::is_same_v<Case, QMWorkerCadenceNegativeLeeway>) {
                *os << "negativeLeeway(" << value.leewayNanoseconds << ")";
            } else {
                *os << "notRunning";
            }
        },
        error.errorCase());
}

inline void PrintTo(const QMWorkerCadenceTick& tick, std::ostream* os) {
    *os << "{generation " << tick.token.generation << ", sequence " << tick.sequence << ", deadline "
        << tick.scheduledDeadlineNanoseconds << ", fired " << tick.firedAtNanoseconds << ", missed "
        << tick.missedIntervals << "}";
}

namespace qm_cadence_test {

struct Arming {
    std::uint64_t deadline = 0;
    std::int64_t leeway = 0;
    friend bool operator==(const Arming&, const Arming&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Arming& arming) {
        return os << "{deadline " << arming.deadline << ", leeway " << arming.leeway << "}";
    }
};

// Records every call; fires only when the test says so.
class FakeTimer final : public QMWorkerCadenceTimer {
public:
    FakeTimer(QMDispatchQueue queue, std::function<void()> fire)
        : queue_(std::move(queue)), fire_(std::move(fire)) {}

    void schedule(std::uint64_t deadlineUptimeNanoseconds, std::int64_t leewayNanoseconds) override {
        std::lock_guard lock(mutex_);
        armings_.push_back({deadlineUptimeNanoseconds, leewayNanoseconds});
    }
    void activate() override {
        std::lock_guard lock(mutex_);
        ++activations_;
    }
    void cancel() override {
        std::lock_guard lock(mutex_);
        ++cancellations_;
    }

    // Runs the fire callback on the cadence's queue, as a real firing would, and waits for it.
    // The callback runs even after cancel, to stand for a firing that was already on its way.
    void fire() const {
        queue_.sync([this] { fire_(); });
    }

    std::vector<Arming> armings() const {
        std::lock_guard lock(mutex_);
        return armings_;
    }
    Arming lastArming() const {
        std::lock_guard lock(mutex_);
        return armings_.empty() ? Arming{} : armings_.back();
    }
    int activations() const {
        std::lock_guard lock(mutex_);
        return activations_;
    }
    int cancellations() const {
        std::lock_guard lock(mutex_);
        return cancellations_;
    }
    bool isCancelled() const { return cancellations() > 0; }

private:
    const QMDispatchQueue queue_;
    const std::function<void()> fire_;
    mutable std::mutex mutex_;
    std::vector<Arming> armings_;
    int activations_ = 0;
    int cancellations_ = 0;
};

// A clock and a timer factory that a cadence shares with its test.
class FakeEnvironment {
public:
    QMWorkerCadenceClock clock() {
        return [state = state_] { return state->now.load(); };
    }
    QMWorkerCadenceTimerFactory timerFactory() {
        return [state = state_](const QMDispatchQueue& queue, std::function<void()> fire) {
            auto timer = std::make_shared<FakeTimer>(queue, std::move(fire));
            std::lock_guard lock(state->mutex);
            state->timers.push_back(timer);
            return timer;
        };
    }

    void setNow(std::uint64_t now) { state_->now.store(now); }
    std::uint64_t now() const { return state_->now.load(); }

    std::size_t timerCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->timers.size();
    }
    std::shared_ptr<FakeTimer> timer(std::size_t index) const {
        std::lock_guard lock(state_->mutex);
        return state_->timers.at(index);
    }
    std::shared_ptr<FakeTimer> lastTimer() const {
        std::lock_guard lock(state_->mutex);
        return state_->timers.empty() ? nullptr : state_->timers.back();
    }

    // Sets the clock, then fires the newest timer on its queue.
    void fireAt(std::uint64_t now) {
        setNow(now);
        lastTimer()->fire();
    }

private:
    struct State {
        std::atomic<std::uint64_t> now{0};
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<FakeTimer>> timers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline QMDispatchQueue makeQueue(const std::string& name, QMQoSClass qosClass = QMQoSClass::userInitiated) {
    return QMDispatchQueue::makeSerial("test.cadence." + name, QMDispatchQueueAttributes{false, qosClass, 0});
}

// Collects the ticks a handler receives (handlers run on the cadence's queue).
class TickRecorder {
public:
    QMWorkerCadence::TickHandler handler() {
        return [state = state_](const QMWorkerCadenceTick& tick) {
            std::lock_guard lock(state->mutex);
            state->ticks.push_back(tick);
        };
    }
    std::vector<QMWorkerCadenceTick> ticks() const {
        std::lock_guard lock(state_->mutex);
        return state_->ticks;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<QMWorkerCadenceTick> ticks;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace qm_cadence_test
