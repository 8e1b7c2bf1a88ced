#pragma once
// The handle of a task that a work drain started for one admitted unit of work: the task itself
// (to cancel or wait for it) and, once the operation has returned, its value.
//
// Ownership: handles are shared; copies refer to one task and one value. Threads: every member
// may be called from any thread, but the waiting members must not be called from the serial queue
// the task runs on.

#include <QMDispatch/QMTask.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

template <class Value> class QMOwnedWorkDrainTask {
public:
    // The value slot is written by the task's operation before the task counts as finished.
    QMOwnedWorkDrainTask(QMTask task, std::shared_ptr<std::optional<Value>> result)
        : task_(std::move(task)), result_(std::move(result)) {}

    const QMTask& task() const { return task_; }
    void cancel() const { task_.cancel(); }
    bool isCancelled() const { return task_.isCancelled(); }
    bool isFinished() const { return task_.isFinished(); }

    // Waits for the operation to return and answers its value.
    Value value() const {
        task_.wait();
        return **result_;
    }

    // Runs the callback with the value once the operation has returned: at once on the caller when
    // it already has, otherwise on the thread that finished it.
    void whenFinished(std::function<void(const Value&)> callback) const {
        task_.whenFinished([result = result_, callback = std::move(callback)] { callback(**result); });
    }

private:
    QMTask task_;
    std::shared_ptr<std::optional<Value>> result_;
};

template <> class QMOwnedWorkDrainTask<void> {
public:
    explicit QMOwnedWorkDrainTask(QMTask task) : task_(std::move(task)) {}

    const QMTask& task() const { return task_; }
    void cancel() const { task_.cancel(); }
    bool isCancelled() const { return task_.isCancelled(); }
    bool isFinished() const { return task_.isFinished(); }
    void value() const { task_.wait(); }
    void whenFinished(std::function<void()> callback) const { task_.whenFinished(std::move(callback)); }

private:
    QMTask task_;
};
