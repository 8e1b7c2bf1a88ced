#include "LatestPlateUpdateExecutorQueue.h"

LatestPlateUpdateExecutorQueue::LatestPlateUpdateExecutorQueue(std::string name, QMQoSClass qosClass,
                                                               int maxConcurrentOperationCount)
    : queue_(std::move(name)), state_(std::make_shared<State>(maxConcurrentOperationCount)) {
    queue_.setQualityOfService(static_cast<std::int32_t>(qosClass));
}

void LatestPlateUpdateExecutorQueue::addOperation(std::function<void()> operation) {
    std::unique_lock lock(state_->lock);
    state_->waiting.push_back(std::move(operation));
    if (state_->runningSlots >= state_->limit) {
        return;
    }
    ++state_->runningSlots;
    lock.unlock();
    // The slot is an operation of the underlying queue, so waiting on that queue covers it.
    queue_.addOperation([state = state_] { runSlot(state); });
}

void LatestPlateUpdateExecutorQueue::runSlot(const std::shared_ptr<State>& state) {
    while (true) {
        std::function<void()> operation;
        {
            std::lock_guard lock(state->lock);
            if (state->waiting.empty()) {
                --state->runningSlots;
                return;
            }
            operation = std::move(state->waiting.front());
            state->waiting.pop_front();
        }
        operation();
    }
}

void LatestPlateUpdateExecutorQueue::waitUntilAllOperationsAreFinished() const {
    queue_.waitUntilAllOperationsAreFinished();
}
