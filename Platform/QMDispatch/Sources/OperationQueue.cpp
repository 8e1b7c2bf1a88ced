#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMOperationQueue.h>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace qm_dispatch_detail {

class OperationQueueImpl : public std::enable_shared_from_this<OperationQueueImpl> {
public:
    OperationQueueImpl(std::string queueName, bool main) : name(std::move(queueName)), isMain(main) {
        if (main) {
            underlying = QMDispatchQueue::main();
        }
    }

    void add(std::function<void()> operation) {
        std::unique_lock lock(mutex);
        ++count;
        if (suspended) {
            waiting.push_back(std::move(operation));
            return;
        }
        const QMDispatchQueue target = targetLocked();
        lock.unlock();
        submit(target, std::move(operation));
    }

    void setSuspended(bool value) {
        std::deque<std::function<void()>> released;
        std::unique_lock lock(mutex);
        suspended = value;
        if (suspended) {
            return;
        }
        released.swap(waiting);
        const QMDispatchQueue target = targetLocked();
        lock.unlock();
        for (auto& operation : released) {
            submit(target, std::move(operation));
        }
    }

    QMDispatchQueue targetLocked() const {
        if (underlying) {
            return *underlying;
        }
        const auto qos = QMQoSClassIsRepresentable(qualityOfService)
                             ? static_cast<QMQoSClass>(qualityOfService)
                             : QMQoSClass::defaultClass;
        return QMDispatchQueue::global(qos);
    }

    void submit(const QMDispatchQueue& target, std::function<void()> operation) {
        target.async([self = shared_from_this(), operation = std::move(operation)] {
            operation();
            std::lock_guard lock(self->mutex);
            --self->count;
            self->idle.notify_all();
        });
    }

    const std::string name;
    const bool isMain;
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::int32_t qualityOfService = kQMOperationQueueDefaultQoS;
    std::optional<QMDispatchQueue> underlying;
    std::deque<std::function<void()>> waiting;
    std::size_t count = 0;
    bool suspended = false;
};

} // namespace qm_dispatch_detail

using qm_dispatch_detail::OperationQueueImpl;

QMOperationQueue::QMOperationQueue(std::string name)
    : impl_(std::make_shared<OperationQueueImpl>(std::move(name), false)) {}

QMOperationQueue QMOperationQueue::main() {
    static QMNoDestructor<QMOperationQueue> mainQueue([] {
        QMOperationQueue queue("main");
        queue.impl_ = std::make_shared<OperationQueueImpl>("main", true);
        return queue;
    }());
    return *mainQueue;
}

bool QMOperationQueue::isMain() const {
    return impl_->isMain;
}
const std::string& QMOperationQueue::name() const {
    return impl_->name;
}

std::int32_t QMOperationQueue::qualityOfService() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->qualityOfService;
}

void QMOperationQueue::setQualityOfService(std::int32_t rawClass) const {
    std::lock_guard lock(impl_->mutex);
    impl_->qualityOfService = rawClass;
}

std::optional<QMDispatchQueue> QMOperationQueue::underlyingQueue() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->underlying;
}

void QMOperationQueue::setUnderlyingQueue(std::optional<QMDispatchQueue> queue) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->isMain) {
        impl_->underlying = std::move(queue);
    }
}

void QMOperationQueue::addOperation(std::function<void()> operation) const {
    impl_->add(std::move(operation));
}

std::size_t QMOperationQueue::operationCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->count;
}

void QMOperationQueue::setSuspended(bool suspended) const {
    impl_->setSuspended(suspended);
}

void QMOperationQueue::waitUntilAllOperationsAreFinished() const {
    std::unique_lock lock(impl_->mutex);
    impl_->idle.wait(lock, [this] { return impl_->count == 0; });
}
