#pragma once
// A dispatch group counts outstanding work: enter, leave, then notify or wait at zero.
// Shared handle; every member may be called from any thread.

#include <QMDispatch/QMDispatchQueue.h>
#include <chrono>
#include <memory>
#include <optional>

namespace qm_dispatch_detail {
class GroupImpl;
}

class QMDispatchGroup {
public:
    QMDispatchGroup();

    void enter() const;
    // Leaving more often than entering is a programming error and stops the process.
    void leave() const;
    // Submits the block to the queue once the count is zero (at once when it is zero now).
    void notify(const QMDispatchQueue& queue, QMDispatchQueue::Block block) const;
    // Waits until the count is zero; with a timeout, answers false when it passed first.
    bool wait(std::optional<std::chrono::nanoseconds> timeout = std::nullopt) const;
    // Runs the block on the queue as one unit of the group.
    void async(const QMDispatchQueue& queue, QMDispatchQueue::Block block) const;

    long outstanding() const;

private:
    std::shared_ptr<qm_dispatch_detail::GroupImpl> impl_;
};
