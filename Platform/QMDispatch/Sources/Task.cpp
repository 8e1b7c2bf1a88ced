#include "QueueImpl.h"

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMTask.h>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace qm_dispatch_detail {

class CancellationState {
public:
    std::mutex mutex;
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> handlers;
};

class TaskImpl {
public:
    TaskImpl(std::optional<QMTaskPriority> taskPriority, QMCancellationToken cancellationToken)
        : priority(taskPriority), token(std::move(cancellationToken)) {}

    const std::optional<QMTaskPriority> priority;
    const QMCancellationToken token;
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::vector<std::function<void()>> finishCallbacks;
};

namespace {
thread_local std::shared_ptr<TaskImpl> tCurrentTask;
}

} // namespace qm_dispatch_detail

using qm_dispatch_detail::TaskImpl;

QMQoSClass QMTaskPriorityQoSClass(QMTaskPriority priority) {
    switch (priority) {
    case QMTaskPriority::background:
        return QMQoSClass::background;
    case QMTaskPriority::utility:
        return QMQoSClass::utility;
    case QMTaskPriority::medium:
        return QMQoSClass::defaultClass;
    case QMTaskPriority::userInitiated:
        return QMQoSClass::userInitiated;
    }
    return QMQoSClass::defaultClass;
}

QMCancellationToken::QMCancellationToken()
    : state_(std::make_shared<qm_dispatch_detail::CancellationState>()) {}

bool QMCancellationToken::isCancelled() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

void QMCancellationToken::cancel() const {
    std::map<std::uint64_t, std::function<void()>> handlers;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) {
            return;
        }
        state_->cancelled = true;
        handlers.swap(state_->handlers);
    }
    for (auto& [id, handler] : handlers) {
        handler();
    }
}

std::uint64_t QMCancellationToken::addHandler(std::function<void()> handler) const {
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            const std::uint64_t id = state_->nextId++;
            state_->handlers.emplace(id, std::move(handler));
            return id;
        }
    }
    handler();
    return 0;
}

void QMCancellationToken::removeHandler(std::uint64_t id) const {
    std::lock_guard lock(state_->mutex);
    state_->handlers.erase(id);
}

QMTask::QMTask(std::shared_ptr<TaskImpl> impl) : impl_(std::move(impl)) {}

QMTask QMTask::start(std::optional<QMTaskPriority> priority, Operation operation) {
    return launch(priority, true, std::move(operation));
}

QMTask QMTask::detached(std::optional<QMTaskPriority> priority, Operation operation) {
    return launch(priority, false, std::move(operation));
}

QMTask QMTask::launch(std::optional<QMTaskPriority> priority, bool inheritContext, Operation operation) {
    std::optional<QMDispatchQueue> queue;
    if (inheritContext) {
        if (!priority && qm_dispatch_detail::tCurrentTask) {
            priority = qm_dispatch_detail::tCurrentTask->priority;
        }
        const auto* running = qm_dispatch_detail::currentQueue();
        if (running != nullptr && running->kind() != qm_dispatch_detail::QueueKind::global) {
            // Keep the caller's serial order: the task runs on the queue it was started from.
            queue = QMDispatchQueue(
                std::const_pointer_cast<qm_dispatch_detail::QueueImpl>(running->shared_from_this()));
        }
    }
    if (!queue) {
        queue =
            QMDispatchQueue::global(priority ? QMTaskPriorityQoSClass(*priority) : QMQoSClass::defaultClass);
    }
    auto impl = std::make_shared<TaskImpl>(priority, QMCancellationToken());
    queue->async([impl, operation = std::move(operation)] {
        auto previous = std::exchange(qm_dispatch_detail::tCurrentTask, impl);
        operation(impl->token);
        qm_dispatch_detail::tCurrentTask = std::move(previous);
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(impl->mutex);
            impl->finished = true;
            callbacks.swap(impl->finishCallbacks);
            impl->finishedChanged.notify_all();
        }
        for (auto& callback : callbacks) {
            callback();
        }
    });
    return QMTask(std::move(impl));
}

std::optional<QMTask> QMTask::current() {
    if (!qm_dispatch_detail::tCurrentTask) {
        return std::nullopt;
    }
    return QMTask(qm_dispatch_detail::tCurrentTask);
}

void QMTask::cancel() const {
    impl_->token.cancel();
}
bool QMTask::isCancelled() const {
    return impl_->token.isCancelled();
}

bool QMTask::isFinished() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->finished;
}

QMCancellationToken QMTask::cancellationToken() const {
    return impl_->token;
}
std::optional<QMTaskPriority> QMTask::priority() const {
    return impl_->priority;
}

void QMTask::wait() const {
    std::unique_lock lock(impl_->mutex);
    impl_->finishedChanged.wait(lock, [this] { return impl_->finished; });
}

bool QMTask::waitFor(std::chrono::nanoseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->finishedChanged.wait_for(lock, timeout, [this] { return impl_->finished; });
}

void QMTask::whenFinished(std::function<void()> callback) const {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->finished) {
            impl_->finishCallbacks.push_back(std::move(callback));
            return;
        }
    }
    callback();
}
