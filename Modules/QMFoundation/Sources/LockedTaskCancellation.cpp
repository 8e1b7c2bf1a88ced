#include <QMFoundation/LockedTaskCancellation.h>
#include <utility>

void LockedTaskCancellation::install(QMTask task) {
    std::optional<QMTask> replaced;
    {
        std::lock_guard lock(lock_);
        if (!cancelled_) {
            // The replaced handle is let go outside the lock; the task itself keeps running.
            replaced = std::exchange(task_, std::move(task));
            return;
        }
    }
    task.cancel();
}

void LockedTaskCancellation::cancel() {
    std::optional<QMTask> task;
    {
        std::lock_guard lock(lock_);
        cancelled_ = true;
        task.swap(task_);
    }
    if (task) {
        task->cancel();
    }
}
