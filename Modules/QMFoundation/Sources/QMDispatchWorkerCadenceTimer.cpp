#include <QMFoundation/QMDispatchWorkerCadenceTimer.h>

QMDispatchWorkerCadenceTimer::QMDispatchWorkerCadenceTimer(const QMDispatchQueue& queue,
                                                           std::function<void()> fire)
    : source_(queue) {
    source_.setEventHandler(std::move(fire));
}

QMDispatchWorkerCadenceTimer::~QMDispatchWorkerCadenceTimer() {
    cancel();
}

void QMDispatchWorkerCadenceTimer::schedule(std::uint64_t deadlineUptimeNanoseconds,
                                            std::int64_t leewayNanoseconds) {
    const std::uint64_t leeway = leewayNanoseconds < 0 ? 0 : static_cast<std::uint64_t>(leewayNanoseconds);
    // An interval of 0 makes the source one-shot: the cadence re-arms it on every tick.
    source_.schedule(deadlineUptimeNanoseconds, 0, leeway);
}

void QMDispatchWorkerCadenceTimer::activate() {
    std::lock_guard lock(stateLock_);
    if (activated_ || cancelled_) {
        return;
    }
    activated_ = true;
    source_.activate();
}

void QMDispatchWorkerCadenceTimer::cancel() {
    std::lock_guard lock(stateLock_);
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    // Our sources may be cancelled while inactive, so a never-activated source is not activated on
    // the way out: that would only arm a firing for the cancellation to race against.
    activated_ = true;
    source_.cancel();
}
