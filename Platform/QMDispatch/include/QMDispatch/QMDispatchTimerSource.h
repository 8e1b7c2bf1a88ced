#pragma once
// A timer source fires its event handler on its queue at an uptime deadline, once or repeating.
// It starts inactive: schedule it, set the handler, then activate it. Cancelling is final; a
// handler block already submitted when cancel is called is skipped. Shared handle; every
// member may be called from any thread. Releasing the last handle cancels the source.

#include <QMDispatch/QMDispatchQueue.h>
#include <cstdint>
#include <memory>

namespace qm_dispatch_detail {
class TimerSourceImpl;
}

class QMDispatchTimerSource {
public:
    explicit QMDispatchTimerSource(const QMDispatchQueue& queue);

    void setEventHandler(QMDispatchQueue::Block handler) const;
    // Arms the first firing at the deadline (kQMDispatchTimeForever: never). An interval of 0
    // fires once; a repeating timer stays on the grid of its first deadline and skips missed points.
    // The leeway is recorded; firings are not coalesced.
    void schedule(std::uint64_t deadlineUptimeNanoseconds, std::uint64_t intervalNanoseconds,
                  std::uint64_t leewayNanoseconds) const;
    void activate() const;
    void cancel() const;
    bool isCancelled() const;
    std::uint64_t leewayNanoseconds() const;

private:
    struct Owner;
    std::shared_ptr<Owner> owner_;
};
