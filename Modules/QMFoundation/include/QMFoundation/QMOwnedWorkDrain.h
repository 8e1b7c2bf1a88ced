#pragma once
// Owns asynchronous work by ticket so that its owner can stop cleanly: each unit of work is
// admitted by begin(), ends with Ticket::finish(), and at stop the owner calls retire() (no more
// admission) and then drain() once, which reports true when every admitted unit has finished.
//
// Ownership: a drain is shared by its owner and its work (hold it by std::shared_ptr). A ticket is
// shared by whoever runs its unit; every ticket that begin() returned must be finished, because
// dropping an unfinished ticket does not end its unit and the drain then never completes.
// Threads: every member may be called from any thread. Nothing here is called out while a lock is
// held: group notifications, completions and tasks all run after the lock is released.

#include <QMDispatch/QMDispatchGroup.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMTask.h>
#include <QMFoundation/QMOwnedWorkDrainTask.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

class QMOwnedWorkDrain {
public:
    // One admitted unit of work. finish() ends the unit once; later calls do nothing.
    class Ticket {
        friend class QMOwnedWorkDrain;
        struct Passkey {
            explicit Passkey() = default;
        };

    public:
        Ticket(Passkey, QMDispatchGroup group) : group_(std::move(group)) {}
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        void finish();

    private:
        std::mutex lock_;
        std::optional<QMDispatchGroup> group_;
    };

    QMOwnedWorkDrain() = default;
    QMOwnedWorkDrain(const QMOwnedWorkDrain&) = delete;
    QMOwnedWorkDrain& operator=(const QMOwnedWorkDrain&) = delete;

    // Admits one unit of work, or answers null once the drain is retired (skip the unit then).
    std::shared_ptr<Ticket> begin();

    // Stops admission for good. Waits for nothing.
    void retire();

    // Once retired, the first call waits until every admitted unit has finished and then calls the
    // completion with true on the given queue (always through the queue, even when nothing is
    // outstanding). A call on a drain that is not retired, and any call after the first, calls the
    // completion with false at once, on the caller. There is no time-out.
    void drain(const QMDispatchQueue& queue, std::function<void(bool)> completion);

    // Runs the operation as a new task at the given priority (none: the default) and finishes the
    // admitted ticket when the operation returns, whatever the reason, even if the returned handle
    // was cancelled. A detached task inherits nothing from the caller; otherwise it inherits the
    // caller's priority and serial queue. The operation takes the task's cancellation token.
    template <class Operation>
    static auto runAdmittedTask(std::shared_ptr<Ticket> ticket, std::optional<QMTaskPriority> priority,
                                bool detached, Operation operation)
        -> QMOwnedWorkDrainTask<std::invoke_result_t<Operation&, const QMCancellationToken&>>;

    // Calls the completion on the main thread once every block submitted to the queue before this
    // call has run, and every main-queue block those blocks submitted has run (for a serial queue).
    static void drainDefaultMainDelivery(const QMDispatchQueue& queue, std::function<void()> completion);

private:
    static QMTask startTask(std::optional<QMTaskPriority> priority, bool detached,
                            QMTask::Operation operation, std::shared_ptr<Ticket> ticket);

    std::mutex lock_;
    QMDispatchGroup group_;
    bool retired_ = false;
    bool drainClaimed_ = false;
};

template <class Operation>
auto QMOwnedWorkDrain::runAdmittedTask(std::shared_ptr<Ticket> ticket, std::optional<QMTaskPriority> priority,
                                       bool detached, Operation operation)
    -> QMOwnedWorkDrainTask<std::invoke_result_t<Operation&, const QMCancellationToken&>> {
    using Value = std::invoke_result_t<Operation&, const QMCancellationToken&>;
    if constexpr (std::is_void_v<Value>) {
        return QMOwnedWorkDrainTask<void>(
            startTask(priority, detached, std::move(operation), std::move(ticket)));
    } else {
        auto result = std::make_shared<std::optional<Value>>();
        QMTask::Operation body =
            [result, operation = std::move(operation)](const QMCancellationToken& token) mutable {
                result->emplace(operation(token));
            };
        return QMOwnedWorkDrainTask<Value>(startTask(priority, detached, std::move(body), std::move(ticket)),
                                           std::move(result));
    }
}
