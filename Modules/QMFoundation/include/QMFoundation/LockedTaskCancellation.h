#pragma once
// Holds the handle of one asynchronous task so that a cancellation reaches it whether it arrives
// before or after the task is installed: once cancel() has been called, every task that is or will
// be installed is cancelled.
//
// Ownership: shared by whoever starts the task and whoever may cancel it (hold it by
// std::shared_ptr); it keeps the installed handle until cancel() or a later install() lets it go.
// Threads: every member may be called from any thread. Tasks are cancelled after the lock is
// released, so their cancellation handlers may call back into the holder.

#include <QMDispatch/QMTask.h>
#include <mutex>
#include <optional>

class LockedTaskCancellation {
public:
    LockedTaskCancellation() = default;
    LockedTaskCancellation(const LockedTaskCancellation&) = delete;
    LockedTaskCancellation& operator=(const LockedTaskCancellation&) = delete;

    // Registers the task, replacing an earlier one without cancelling it; on a cancelled holder the
    // task is cancelled at once instead.
    void install(QMTask task);

    // Cancels the registered task and every task installed later. Later calls change nothing.
    void cancel();

private:
    std::mutex lock_;
    std::optional<QMTask> task_;
    bool cancelled_ = false;
};
