#pragma once
// Asynchronous tasks with a priority and cancellation.
//
// A task runs one operation on a dispatch queue. Cancellation is cooperative: cancel() marks the
// task's token, runs the token's handlers once, and the operation polls the token or registers a
// handler. A task that is not detached inherits the caller's context: the priority of the task
// it is started from, and the serial queue the caller runs on (its blocks then keep that queue's
// order). A detached task inherits nothing and runs on the global queue of its priority.
// Handles are shared; every member may be called from any thread.

#include <QMDispatch/QMQoS.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qm_dispatch_detail {
class CancellationState;
class TaskImpl;
} // namespace qm_dispatch_detail

// Priorities carry the raw values of the platform's task priorities.
enum class QMTaskPriority : std::uint8_t {
    background = 9,
    utility = 17,
    medium = 21,
    userInitiated = 25,
};

QMQoSClass QMTaskPriorityQoSClass(QMTaskPriority priority);

class QMCancellationToken {
public:
    QMCancellationToken();

    bool isCancelled() const;
    // Marks the token and runs every registered handler once, outside any lock. Later calls do nothing.
    void cancel() const;
    // Registers a handler. On a cancelled token the handler runs at once, on the caller, and 0 is
    // returned. Otherwise the returned id removes it again.
    std::uint64_t addHandler(std::function<void()> handler) const;
    void removeHandler(std::uint64_t id) const;

private:
    std::shared_ptr<qm_dispatch_detail::CancellationState> state_;
};

class QMTask {
public:
    using Operation = std::function<void(const QMCancellationToken&)>;

    static QMTask start(std::optional<QMTaskPriority> priority, Operation operation);
    static QMTask detached(std::optional<QMTaskPriority> priority, Operation operation);
    // The task whose operation the caller runs in, if any.
    static std::optional<QMTask> current();

    void cancel() const;
    bool isCancelled() const;
    bool isFinished() const;
    QMCancellationToken cancellationToken() const;
    std::optional<QMTaskPriority> priority() const;

    void wait() const;
    bool waitFor(std::chrono::nanoseconds timeout) const;
    // Runs the callback once the operation has returned: at once on the caller when it already
    // has, otherwise on the thread that finished it.
    void whenFinished(std::function<void()> callback) const;

    friend bool operator==(const QMTask& a, const QMTask& b) { return a.impl_ == b.impl_; }

private:
    explicit QMTask(std::shared_ptr<qm_dispatch_detail::TaskImpl> impl);
    static QMTask launch(std::optional<QMTaskPriority> priority, bool inheritContext, Operation operation);
    std::shared_ptr<qm_dispatch_detail::TaskImpl> impl_;
};
