#include "QMWorkerCadencePause.h"

#include <QMDispatch/QMUptimeClock.h>
#include <QMFoundation/LiveTimecodeDeadlinePolicy.h>
#include <QMFoundation/QMDispatchWorkerCadenceTimer.h>
#include <QMFoundation/QMWorkerCadence.h>
#include <QMThreadKit/QMAssert.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <algorithm>

std::optional<std::size_t> QMWorkerCadence::rank(QMQoSClass qosClass) {
    const auto found = std::find(qosOrder.begin(), qosOrder.end(), qosClass);
    if (found == qosOrder.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - qosOrder.begin());
}

std::uint64_t QMWorkerCadence::uptimeClock() {
    return QMUptimeNanoseconds();
}

std::shared_ptr<QMWorkerCadenceTimer> QMWorkerCadence::dispatchTimerFactory(const QMDispatchQueue& queue,
                                                                            std::function<void()> fire) {
    return std::make_shared<QMDispatchWorkerCadenceTimer>(queue, std::move(fire));
}

QMExpected<std::shared_ptr<QMWorkerCadence>, QMWorkerCadenceError>
QMWorkerCadence::make(QMDispatchQueue queue, QMQoSClass minimumQoS, QMWorkerCadenceClock clock,
                      QMWorkerCadenceTimerFactory makeTimer) {
    const QMQoSClass actual = queue.qosClass();
    const auto actualRank = rank(actual);
    const auto requiredRank = rank(minimumQoS);
    if (!actualRank || !requiredRank || *actualRank < *requiredRank) {
        return QMUnexpected(QMWorkerCadenceError::queueQoSBelowFloor(actual, minimumQoS));
    }
    if (!clock) {
        clock = uptimeClock;
    }
    if (!makeTimer) {
        makeTimer = dispatchTimerFactory;
    }
    return std::make_shared<QMWorkerCadence>(Passkey{}, QMThreadAffinityTagged(std::move(queue)), minimumQoS,
                                             std::move(clock), std::move(makeTimer));
}

QMWorkerCadence::QMWorkerCadence(Passkey, QMDispatchQueue queue, QMQoSClass minimumQoS,
                                 QMWorkerCadenceClock clock, QMWorkerCadenceTimerFactory makeTimer)
    : queue_(std::move(queue)), minimumQoS_(minimumQoS), clock_(std::move(clock)),
      makeTimer_(std::move(makeTimer)) {}

QMWorkerCadence::~QMWorkerCadence() {
    std::lock_guard lock(lock_);
    if (run_) {
        run_->timer->cancel();
    }
}

QMExpected<std::int64_t, QMWorkerCadenceError> QMWorkerCadence::validated(std::int64_t intervalNanoseconds,
                                                                          std::int64_t leewayNanoseconds) {
    if (intervalNanoseconds <= 0) {
        return QMUnexpected(QMWorkerCadenceError::nonPositiveInterval(intervalNanoseconds));
    }
    if (leewayNanoseconds < 0) {
        return QMUnexpected(QMWorkerCadenceError::negativeLeeway(leewayNanoseconds));
    }
    return std::min(leewayNanoseconds, intervalNanoseconds / 2);
}

void QMWorkerCadence::retireRunLocked() {
    ++generation_;
    if (run_) {
        const auto timer = std::move(run_->timer);
        run_.reset();
        timer->cancel();
    }
}

bool QMWorkerCadence::isCurrentLocked(QMWorkerCadenceToken token) const {
    return run_.has_value() && token.generation == generation_;
}

QMExpected<QMWorkerCadenceToken, QMWorkerCadenceError>
QMWorkerCadence::start(std::int64_t intervalNanoseconds, std::int64_t leewayNanoseconds,
                       bool firstTickImmediately, TickHandler handler) {
    const auto leeway = validated(intervalNanoseconds, leewayNanoseconds);
    if (!leeway) {
        return QMUnexpected(leeway.error());
    }
    std::lock_guard lock(lock_);
    retireRunLocked();
    const std::uint64_t serial = ++timerSerial_;
    auto timer = makeTimer_(queue_, [weak = weak_from_this(), serial] {
        if (const auto self = weak.lock()) {
            self->timerFired(serial);
        }
    });
    const std::uint64_t now = clock_();
    std::uint64_t deadline = now;
    if (!firstTickImmediately) {
        LiveTimecodeDeadlinePolicy::reset(now, intervalNanoseconds, deadline);
    }
    run_ = Run{timer,
               serial,
               std::make_shared<const TickHandler>(std::move(handler)),
               intervalNanoseconds,
               *leeway,
               deadline,
               0};
    timer->schedule(deadline, *leeway);
    timer->activate();
    return QMWorkerCadenceToken{generation_};
}

void QMWorkerCadence::timerFired(std::uint64_t timerSerial) {
    QMAssertOnQueue(queue_);
    std::shared_ptr<const TickHandler> handler;
    QMWorkerCadenceTick tick;
    {
        std::lock_guard lock(lock_);
        if (!run_ || run_->timerSerial != timerSerial) {
            // A firing of a retired timer.
            return;
        }
        Run& run = *run_;
        const std::uint64_t now = clock_();
        const std::uint64_t due = run.nextDeadlineNanoseconds;
        // Timers may fire a hair early; within the tolerance that still counts as on time.
        const std::uint64_t effectiveNow =
            (now < due && due - now <= fireRoundingToleranceNanoseconds) ? due : now;
        const bool admitted = LiveTimecodeDeadlinePolicy::admitAndAdvance(
            effectiveNow, run.intervalNanoseconds, run.nextDeadlineNanoseconds);
        // The timer fires once per arming, so it is re-armed whether or not the tick counted.
        run.timer->schedule(run.nextDeadlineNanoseconds, run.leewayNanoseconds);
        if (!admitted) {
            return;
        }
        ++run.sequence;
        const std::uint64_t missed =
            (due != 0 && effectiveNow >= due)
                ? (effectiveNow - due) / static_cast<std::uint64_t>(run.intervalNanoseconds)
                : 0;
        tick = QMWorkerCadenceTick{QMWorkerCadenceToken{generation_}, run.sequence, due, now, missed};
        handler = run.handler;
    }
    if (handler && *handler) {
        (*handler)(tick);
    }
}

QMExpected<QMWorkerCadenceToken, QMWorkerCadenceError>
QMWorkerCadence::reconfigure(std::int64_t intervalNanoseconds, std::int64_t leewayNanoseconds) {
    const auto leeway = validated(intervalNanoseconds, leewayNanoseconds);
    if (!leeway) {
        return QMUnexpected(leeway.error());
    }
    std::lock_guard lock(lock_);
    if (!run_) {
        return QMUnexpected(QMWorkerCadenceError::notRunning());
    }
    ++generation_;
    Run& run = *run_;
    run.intervalNanoseconds = intervalNanoseconds;
    run.leewayNanoseconds = *leeway;
    run.sequence = 0;
    LiveTimecodeDeadlinePolicy::reset(clock_(), intervalNanoseconds, run.nextDeadlineNanoseconds);
    run.timer->schedule(run.nextDeadlineNanoseconds, run.leewayNanoseconds);
    return QMWorkerCadenceToken{generation_};
}

QMExpected<void, QMWorkerCadenceError> QMWorkerCadence::scheduleOnce(std::int64_t afterNanoseconds,
                                                                     std::function<void()> handler) {
    const std::int64_t interval = afterNanoseconds < 2 ? 1 : afterNanoseconds;
    const auto started =
        start(interval, 0, afterNanoseconds == 0,
              [weak = weak_from_this(), handler = std::move(handler)](const QMWorkerCadenceTick& tick) {
                  const auto self = weak.lock();
                  if (!self) {
                      return;
                  }
                  QMAssertOffMain();
                  QMAssertOnQueue(self->queue_);
                  // Ending the run under the lock makes the firing and any competing
                  // invalidate or start strictly ordered: the handler runs at most once.
                  const bool admitted = self->admit(tick.token, [&] { self->invalidate(); });
                  if (admitted && handler) {
                      handler();
                  }
              });
    if (!started) {
        return QMUnexpected(started.error());
    }
    return {};
}

void QMWorkerCadence::pause(std::int64_t intervalNanoseconds, const QMCancellationToken& cancellation,
                            PauseCompletion completion) {
    QMAssertOffMain();
    const auto pause = std::make_shared<QMWorkerCadencePause>();
    const std::weak_ptr<QMWorkerCadence> weak = weak_from_this();

    const std::uint64_t cancellationHandler = cancellation.addHandler([weak, pause] {
        if (const auto self = weak.lock()) {
            self->invalidate();
        }
        pause->finish(QMUnexpected<QMWorkerCadencePauseError>(QMWorkerCadenceCancelled{}));
    });

    const auto started = start(intervalNanoseconds, 0, false, [weak, pause](const QMWorkerCadenceTick& tick) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        QMAssertOffMain();
        QMAssertOnQueue(self->queue_);
        std::function<void()> resume;
        self->admit(tick.token, [&] {
            self->invalidate();
            resume = pause->finishDeferred(QMWorkerCadencePauseResult{});
        });
        // The waiting caller resumes only after the cadence lock is released.
        if (resume) {
            resume();
        }
    });
    if (!started) {
        pause->finish(QMUnexpected<QMWorkerCadencePauseError>(started.error()));
    }

    // The continuation keeps the cadence alive until the pause has ended, as a suspended caller would.
    pause->install([self = shared_from_this(), cancellation, cancellationHandler,
                    completion = std::move(completion)](QMWorkerCadencePauseResult result) {
        cancellation.removeHandler(cancellationHandler);
        self->invalidate();
        if (completion) {
            completion(std::move(result));
        }
    });
}

void QMWorkerCadence::invalidate() {
    std::lock_guard lock(lock_);
    retireRunLocked();
}

bool QMWorkerCadence::isRunning() const {
    std::lock_guard lock(lock_);
    return run_.has_value();
}

bool QMWorkerCadence::isCurrent(QMWorkerCadenceToken token) const {
    std::lock_guard lock(lock_);
    return isCurrentLocked(token);
}
