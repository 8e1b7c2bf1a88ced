#pragma once
// The worker cadence's timer over a dispatch timer source on the cadence's queue.
// Owned by its cadence (shared handle only so that runs can be copied). Every member may be called
// from any thread; the fire callback runs on the queue. Releasing the timer cancels it.

#include <QMDispatch/QMDispatchTimerSource.h>
#include <QMFoundation/QMWorkerCadenceTimer.h>
#include <mutex>

class QMDispatchWorkerCadenceTimer final : public QMWorkerCadenceTimer {
public:
    // The source starts inactive, with the fire callback as its event handler.
    QMDispatchWorkerCadenceTimer(const QMDispatchQueue& queue, std::function<void()> fire);
    ~QMDispatchWorkerCadenceTimer() override;

    QMDispatchWorkerCadenceTimer(const QMDispatchWorkerCadenceTimer&) = delete;
    QMDispatchWorkerCadenceTimer& operator=(const QMDispatchWorkerCadenceTimer&) = delete;

    void schedule(std::uint64_t deadlineUptimeNanoseconds, std::int64_t leewayNanoseconds) override;
    void activate() override;
    // Cancels the source, activated or not; later activation does nothing.
    void cancel() override;

private:
    QMDispatchTimerSource source_;
    std::mutex stateLock_;
    bool activated_ = false;
    bool cancelled_ = false;
};
