#include "TimerThread.h"

#include <QMDispatch/QMDispatchTimerSource.h>
#include <QMDispatch/QMUptimeClock.h>
#include <mutex>

namespace qm_dispatch_detail {

class TimerSourceImpl : public std::enable_shared_from_this<TimerSourceImpl> {
public:
    explicit TimerSourceImpl(QMDispatchQueue queue) : queue_(std::move(queue)) {}

    void setHandler(QMDispatchQueue::Block handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    void schedule(std::uint64_t deadline, std::uint64_t interval, std::uint64_t leeway) {
        std::lock_guard lock(mutex_);
        deadline_ = deadline;
        interval_ = interval;
        leeway_ = leeway;
        scheduled_ = true;
        if (activated_ && !cancelled_) {
            armLocked();
        }
    }

    void activate() {
        std::lock_guard lock(mutex_);
        if (activated_ || cancelled_) {
            return;
        }
        activated_ = true;
        if (scheduled_) {
            armLocked();
        }
    }

    void cancel() {
        std::lock_guard lock(mutex_);
        if (cancelled_) {
            return;
        }
        cancelled_ = true;
        disarmLocked();
        handler_ = nullptr;
    }

    bool isCancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    std::uint64_t leeway() {
        std::lock_guard lock(mutex_);
        return leeway_;
    }

private:
    void disarmLocked() {
        // A firing the timer thread has already taken out must not count as the new arming's (it
        // would re-arm from a stale or never deadline).
        ++armSerial_;
        if (entryId_ != 0) {
            TimerThread::shared().remove(entryId_);
            entryId_ = 0;
        }
    }

    void armLocked() {
        disarmLocked();
        if (deadline_ == kQMDispatchTimeForever) {
            return;
        }
        const std::uint64_t armSerial = armSerial_;
        entryId_ = TimerThread::shared().add(deadline_, [weak = weak_from_this(), armSerial] {
            if (auto self = weak.lock()) {
                self->fired(armSerial);
            }
        });
    }

    void fired(std::uint64_t armSerial) {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_ || armSerial != armSerial_) {
                return;
            }
            entryId_ = 0;
            if (interval_ > 0) {
                // Stay on the grid of the first deadline; missed points are skipped.
                const std::uint64_t now = QMUptimeNanoseconds();
                const std::uint64_t missed = now > deadline_ ? (now - deadline_) / interval_ : 0;
                deadline_ += (missed + 1) * interval_;
                armLocked();
            }
        }
        queue_.async([weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->deliver();
            }
        });
    }

    void deliver() {
        QMDispatchQueue::Block handler;
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) {
                return;
            }
            handler = handler_;
        }
        if (handler) {
            handler();
        }
    }

    const QMDispatchQueue queue_;
    std::mutex mutex_;
    QMDispatchQueue::Block handler_;
    std::uint64_t deadline_ = kQMDispatchTimeForever;
    std::uint64_t interval_ = 0;
    std::uint64_t leeway_ = 0;
    std::uint64_t entryId_ = 0;
    std::uint64_t armSerial_ = 0;
    bool scheduled_ = false;
    bool activated_ = false;
    bool cancelled_ = false;
};

} // namespace qm_dispatch_detail

// Cancels the source when the last handle goes away.
struct QMDispatchTimerSource::Owner {
    explicit Owner(std::shared_ptr<qm_dispatch_detail::TimerSourceImpl> source) : impl(std::move(source)) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { impl->cancel(); }
    const std::shared_ptr<qm_dispatch_detail::TimerSourceImpl> impl;
};

QMDispatchTimerSource::QMDispatchTimerSource(const QMDispatchQueue& queue)
    : owner_(std::make_shared<Owner>(std::make_shared<qm_dispatch_detail::TimerSourceImpl>(queue))) {}

void QMDispatchTimerSource::setEventHandler(QMDispatchQueue::Block handler) const {
    owner_->impl->setHandler(std::move(handler));
}

void QMDispatchTimerSource::schedule(std::uint64_t deadlineUptimeNanoseconds,
                                     std::uint64_t intervalNanoseconds,
                                     std::uint64_t leewayNanoseconds) const {
    owner_->impl->schedule(deadlineUptimeNanoseconds, intervalNanoseconds, leewayNanoseconds);
}

void QMDispatchTimerSource::activate() const {
    owner_->impl->activate();
}
void QMDispatchTimerSource::cancel() const {
    owner_->impl->cancel();
}
bool QMDispatchTimerSource::isCancelled() const {
    return owner_->impl->isCancelled();
}
std::uint64_t QMDispatchTimerSource::leewayNanoseconds() const {
    return owner_->impl->leeway();
}
