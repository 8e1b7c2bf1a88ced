#include "WorkerPool.h"

#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMAlternateSignalStack.h>
#include <thread>

namespace qm_dispatch_detail {

namespace {
constexpr int kMaximumThreadsPerPool = 64;
}

WorkerPool::WorkerPool(QMQoSClass qosClass) : qosClass_(qosClass) {}

void WorkerPool::post(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_ > pendingWakeups_) {
        ++pendingWakeups_;
        lock.unlock();
        wake_.notify_one();
        return;
    }
    if (threads_ < kMaximumThreadsPerPool) {
        ++threads_;
        lock.unlock();
        // Pools live for the whole process, so their threads are never joined.
        std::thread([this] { runWorker(); }).detach();
    }
}

void WorkerPool::runWorker() {
    // Lets a fatal-signal handler run on this thread even after its stack overflowed.
    const QMAlternateSignalStack signalStack;
    QMDispatchSetCurrentThreadQoS({qosClass_, 0});
    std::unique_lock lock(mutex_);
    for (;;) {
        while (jobs_.empty()) {
            ++idle_;
            wake_.wait(lock);
            --idle_;
            if (pendingWakeups_ > 0) {
                --pendingWakeups_;
            }
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

WorkerPool& WorkerPool::forClass(QMQoSClass qosClass) {
    static QMNoDestructor<WorkerPool> background(QMQoSClass::background);
    static QMNoDestructor<WorkerPool> utility(QMQoSClass::utility);
    static QMNoDestructor<WorkerPool> defaultPool(QMQoSClass::defaultClass);
    static QMNoDestructor<WorkerPool> userInitiated(QMQoSClass::userInitiated);
    static QMNoDestructor<WorkerPool> userInteractive(QMQoSClass::userInteractive);
    switch (qosClass) {
    case QMQoSClass::background:
        return *background;
    case QMQoSClass::utility:
        return *utility;
    case QMQoSClass::userInitiated:
        return *userInitiated;
    case QMQoSClass::userInteractive:
        return *userInteractive;
    case QMQoSClass::defaultClass:
    case QMQoSClass::unspecified:
        break;
    }
    return *defaultPool;
}

} // namespace qm_dispatch_detail
