#pragma once
// A pool of worker threads of one quality-of-service class. Threads start on demand when no idle
// thread can take a block, up to a generous limit, so blocks that wait on other blocks still progress.

#include <QMDispatch/QMQoS.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace qm_dispatch_detail {

class WorkerPool {
public:
    explicit WorkerPool(QMQoSClass qosClass);
    void post(std::function<void()> job);
    QMQoSClass qosClass() const { return qosClass_; }

    static WorkerPool& forClass(QMQoSClass qosClass);

private:
    void runWorker();

    const QMQoSClass qosClass_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    int threads_ = 0;
    int idle_ = 0;
    int pendingWakeups_ = 0;
};

} // namespace qm_dispatch_detail
