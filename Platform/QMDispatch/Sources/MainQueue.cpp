#include "QueueImpl.h"

#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>

std::size_t QMDispatchDrainMainQueue() {
    if (!QMDispatchIsMainThread()) {
        return 0;
    }
    const auto main = qm_dispatch_detail::mainQueueImpl();
    std::size_t ran = 0;
    while (main->runOneMainBlock()) {
        ++ran;
    }
    return ran;
}

bool QMDispatchRunMainQueueUntil(const std::function<bool()>& done, std::chrono::nanoseconds timeout) {
    if (!QMDispatchIsMainThread()) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto main = qm_dispatch_detail::mainQueueImpl();
    for (;;) {
        QMDispatchDrainMainQueue();
        if (done()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // Wake at least every millisecond: done() may depend on work off the main queue.
        main->waitForMainBlock(std::min(deadline, now + std::chrono::milliseconds(1)));
    }
}

void QMDispatchRunMainQueueFor(std::chrono::nanoseconds duration) {
    QMDispatchRunMainQueueUntil([] { return false; }, duration);
}
