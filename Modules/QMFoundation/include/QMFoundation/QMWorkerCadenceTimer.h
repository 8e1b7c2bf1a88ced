#pragma once
// The one-shot timer a worker cadence re-arms once per tick, and the factory that makes it.
//
// A cadence owns its timer and calls it under the cadence's lock, so an implementation must never
// call back into the cadence synchronously: the fire callback is only ever run later, on the queue
// the timer was made for. Implementations must accept calls from any thread.

#include <QMDispatch/QMDispatchQueue.h>
#include <cstdint>
#include <functional>
#include <memory>

class QMWorkerCadenceTimer {
public:
    virtual ~QMWorkerCadenceTimer() = default;

    // Arms one firing at the uptime deadline; a later call replaces the pending firing. A negative
    // leeway counts as 0.
    virtual void schedule(std::uint64_t deadlineUptimeNanoseconds, std::int64_t leewayNanoseconds) = 0;
    // Lets armed firings happen. Only the first call counts.
    virtual void activate() = 0;
    // Final: no firing is delivered afterwards. Only the first call counts.
    virtual void cancel() = 0;
};

// Makes a timer on the queue that runs the fire callback there for every firing.
using QMWorkerCadenceTimerFactory = std::function<std::shared_ptr<QMWorkerCadenceTimer>(
    const QMDispatchQueue& queue, std::function<void()> fire)>;

// Reads the current time in nanoseconds of the uptime clock, the clock base of timer deadlines.
using QMWorkerCadenceClock = std::function<std::uint64_t()>;
