#pragma once
// The plate executor's queue: an operation queue that runs at most a fixed number of operations at
// once. Operations wait in submission order for a free slot. Owned by one executor; every member may
// be called from any thread.

#include <QMDispatch/QMOperationQueue.h>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class LatestPlateUpdateExecutorQueue {
public:
    LatestPlateUpdateExecutorQueue(std::string name, QMQoSClass qosClass, int maxConcurrentOperationCount);

    void addOperation(std::function<void()> operation);
    // Blocks until no operation waits or runs.
    void waitUntilAllOperationsAreFinished() const;

    const std::string& name() const { return queue_.name(); }
    int maxConcurrentOperationCount() const { return state_->limit; }

private:
    // Shared with the running slots, which may outlive a moment of the queue's own use.
    struct State {
        explicit State(int maximum) : limit(maximum) {}
        const int limit;
        std::mutex lock;
        std::deque<std::function<void()>> waiting;
        int runningSlots = 0;
    };

    static void runSlot(const std::shared_ptr<State>& state);

    QMOperationQueue queue_;
    const std::shared_ptr<State> state_;
};
