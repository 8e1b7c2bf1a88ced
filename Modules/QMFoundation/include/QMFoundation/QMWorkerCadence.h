#pragma once
// The timer facility of background workers.
//
// A cadence is bound to one serial queue, the worker's own, and runs at most one timer run at a time:
// repeating (start), one-shot (scheduleOnce) or a pause. Each admitted tick of a repeating run reaches
// the handler as a QMWorkerCadenceTick. Every start, reconfiguration and stop moves the generation on,
// so a tick that was already on its way when the run changed is recognised as stale by its token.
// Deadlines stay on the grid of the run's first deadline; missed grid points are reported in the tick,
// never fired in a burst.
//
// Ownership: the worker owns its cadence through a shared pointer; the cadence owns its timer, and the
// timer's callbacks refer to the cadence weakly, so a timer never keeps its cadence alive. Releasing
// the cadence cancels the current run's timer.
//
// Threads: start, reconfigure, scheduleOnce, pause, invalidate, isRunning, isCurrent and admit may be
// called from any thread; they serialise on the cadence's recursive lock. Ticks and handlers run on
// the cadence's queue only. Repeating handlers run outside the lock, so by the time one runs its tick
// may already be stale: a handler that changes state wraps the change in admit with the tick's token.

#include <QMBase/QMExpected.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMDispatch/QMTask.h>
#include <QMFoundation/QMWorkerCadenceError.h>
#include <QMFoundation/QMWorkerCadenceTick.h>
#include <QMFoundation/QMWorkerCadenceTimer.h>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QMWorkerCadence : public std::enable_shared_from_this<QMWorkerCadence> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    using TickHandler = std::function<void(const QMWorkerCadenceTick&)>;
    using PauseCompletion = std::function<void(QMWorkerCadencePauseResult)>;

    // A timer that fires up to this much before its deadline counts as on time.
    static constexpr std::uint64_t fireRoundingToleranceNanoseconds = 1'000;
    // QoS classes in rising order; a class's rank is its index. The unspecified class has no rank.
    static constexpr std::array<QMQoSClass, 5> qosOrder = {
        QMQoSClass::background, QMQoSClass::utility, QMQoSClass::defaultClass, QMQoSClass::userInitiated,
        QMQoSClass::userInteractive};
    static std::optional<std::size_t> rank(QMQoSClass qosClass);

    // The default clock: the uptime clock in nanoseconds.
    static std::uint64_t uptimeClock();
    // The default factory: a QMDispatchWorkerCadenceTimer on the queue.
    static std::shared_ptr<QMWorkerCadenceTimer> dispatchTimerFactory(const QMDispatchQueue& queue,
                                                                      std::function<void()> fire);

    // Makes a cadence on the queue and tags the queue for affinity checks. Refuses with
    // queueQoSBelowFloor (the queue's class as actual, the minimum as required) unless both classes
    // have a rank and the queue's rank is at least the minimum's; a queue of unspecified class is
    // always refused. An empty clock or factory means the default one.
    static QMExpected<std::shared_ptr<QMWorkerCadence>, QMWorkerCadenceError>
    make(QMDispatchQueue queue, QMQoSClass minimumQoS, QMWorkerCadenceClock clock = uptimeClock,
         QMWorkerCadenceTimerFactory makeTimer = dispatchTimerFactory);

    QMWorkerCadence(Passkey, QMDispatchQueue queue, QMQoSClass minimumQoS, QMWorkerCadenceClock clock,
                    QMWorkerCadenceTimerFactory makeTimer);
    ~QMWorkerCadence();

    QMWorkerCadence(const QMWorkerCadence&) = delete;
    QMWorkerCadence& operator=(const QMWorkerCadence&) = delete;

    // Replaces any current run by a repeating run and returns its token. The first tick is due at once
    // with firstTickImmediately, else one interval from now. The leeway is capped at half the interval.
    // Refuses a non-positive interval or a negative leeway, changing nothing.
    QMExpected<QMWorkerCadenceToken, QMWorkerCadenceError> start(std::int64_t intervalNanoseconds,
                                                                 std::int64_t leewayNanoseconds,
                                                                 bool firstTickImmediately,
                                                                 TickHandler handler);

    // Changes the interval and leeway of the current run, keeping its timer and handler, and starts a
    // new generation whose first tick is due one interval from now. Refuses without a run (notRunning)
    // or with invalid values, changing nothing.
    QMExpected<QMWorkerCadenceToken, QMWorkerCadenceError> reconfigure(std::int64_t intervalNanoseconds,
                                                                       std::int64_t leewayNanoseconds);

    // Replaces any current run by a one-shot run: the handler runs once on the queue after the delay
    // (as soon as the queue runs for 0; a negative delay acts as 1 ns), and never after the run has
    // been replaced or invalidated. The cadence is idle again when the handler runs.
    QMExpected<void, QMWorkerCadenceError> scheduleOnce(std::int64_t afterNanoseconds,
                                                        std::function<void()> handler);

    // Waits one interval on the cadence's queue and timer, then calls the completion exactly once:
    //  - with success when the interval has passed;
    //  - with the cadence's error when the pause could not start (a non-positive interval);
    //  - with QMWorkerCadenceCancelled when the cancellation token is or becomes cancelled first.
    // This is the callback form of a suspending wait: the caller's continuation is the completion, and
    // the token stands for the calling task's cancellation. The first outcome wins; the completion is
    // never called under a lock, and runs on whichever thread decided the outcome (the cadence's
    // queue, the cancelling thread, or the caller when the outcome is known at once). By then the
    // cadence is idle and the cancellation handler removed. The pending pause keeps the cadence alive.
    // A pause retires whatever run the cadence had: it is meant for a cadence of its own. Call it off
    // the main thread.
    void pause(std::int64_t intervalNanoseconds, const QMCancellationToken& cancellation,
               PauseCompletion completion);

    // Ends the current run (if any) and moves the generation on.
    void invalidate();
    bool isRunning() const;
    // True while a run exists and the token's generation is the current one.
    bool isCurrent(QMWorkerCadenceToken token) const;

    // Runs the body under the cadence's lock only when the token is current, and answers whether it
    // ran. The lock is recursive, so the body may call the cadence (invalidate, start, ...). It must
    // not wait for other threads that use the cadence. An exception thrown by the body passes
    // through, with the lock released.
    template <std::invocable Body> bool admit(QMWorkerCadenceToken token, Body&& body) {
        std::lock_guard lock(lock_);
        if (!isCurrentLocked(token)) {
            return false;
        }
        std::forward<Body>(body)();
        return true;
    }

    const QMDispatchQueue& queue() const { return queue_; }
    QMQoSClass minimumQoS() const { return minimumQoS_; }

private:
    struct Run {
        std::shared_ptr<QMWorkerCadenceTimer> timer;
        std::uint64_t timerSerial = 0;
        std::shared_ptr<const TickHandler> handler;
        std::int64_t intervalNanoseconds = 0;
        std::int64_t leewayNanoseconds = 0;
        std::uint64_t nextDeadlineNanoseconds = 0;
        std::uint64_t sequence = 0;
    };

    // The leeway to use: at most half the interval.
    static QMExpected<std::int64_t, QMWorkerCadenceError> validated(std::int64_t intervalNanoseconds,
                                                                    std::int64_t leewayNanoseconds);

    void timerFired(std::uint64_t timerSerial);
    void retireRunLocked();
    bool isCurrentLocked(QMWorkerCadenceToken token) const;

    const QMDispatchQueue queue_;
    const QMQoSClass minimumQoS_;
    const QMWorkerCadenceClock clock_;
    const QMWorkerCadenceTimerFactory makeTimer_;

    mutable std::recursive_mutex lock_;
    std::uint64_t generation_ = 0;
    std::uint64_t timerSerial_ = 0;
    std::optional<Run> run_;
};
