#include <QMFoundation/QMOwnedWorkDrain.h>

void QMOwnedWorkDrain::Ticket::finish() {
    std::optional<QMDispatchGroup> group;
    {
        std::lock_guard lock(lock_);
        group.swap(group_);
    }
    if (group) {
        group->leave();
    }
}

std::shared_ptr<QMOwnedWorkDrain::Ticket> QMOwnedWorkDrain::begin() {
    std::lock_guard lock(lock_);
    if (retired_) {
        return nullptr;
    }
    // Entering under the lock that retire() takes means every ticket admitted before retire()
    // returns is counted by the group that drain() waits for.
    group_.enter();
    return std::make_shared<Ticket>(Ticket::Passkey{}, group_);
}

void QMOwnedWorkDrain::retire() {
    std::lock_guard lock(lock_);
    retired_ = true;
}

void QMOwnedWorkDrain::drain(const QMDispatchQueue& queue, std::function<void(bool)> completion) {
    bool claimed = false;
    {
        std::lock_guard lock(lock_);
        if (retired_ && !drainClaimed_) {
            drainClaimed_ = true;
            claimed = true;
        }
    }
    if (!claimed) {
        completion(false);
        return;
    }
    group_.notify(queue, [completion = std::move(completion)] { completion(true); });
}

void QMOwnedWorkDrain::drainDefaultMainDelivery(const QMDispatchQueue& queue,
                                                std::function<void()> completion) {
    queue.async([completion = std::move(completion)]() mutable {
        QMDispatchQueue::main().async(std::move(completion));
    });
}

QMTask QMOwnedWorkDrain::startTask(std::optional<QMTaskPriority> priority, bool detached,
                                   QMTask::Operation operation, std::shared_ptr<Ticket> ticket) {
    QMTask task = detached ? QMTask::detached(priority, std::move(operation))
                           : QMTask::start(priority, std::move(operation));
    // The ticket follows the operation, not the handle: cancelling the handle cannot skip this.
    task.whenFinished([ticket = std::move(ticket)] {
        if (ticket) {
            ticket->finish();
        }
    });
    return task;
}
