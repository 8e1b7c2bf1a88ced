#include "Recording/QMWriterTakeCompletionAggregator.h"

#include <algorithm>
#include <utility>

QMWriterTakeCompletionAggregator::QMWriterTakeCompletionAggregator(std::vector<std::string> requiredPaths,
                                                                   Completion completion)
    : awaitedPaths_(std::move(requiredPaths)), completion_(std::move(completion)) {}

void QMWriterTakeCompletionAggregator::arm() {
    std::unique_lock lock(mutex_);
    armed_ = true;
    completeIfDue(lock);
}

void QMWriterTakeCompletionAggregator::report(QMProResWriter::FinishOutcome outcome,
                                              const std::string& attemptPath, const std::string& finalPath) {
    std::unique_lock lock(mutex_);
    const auto awaited = std::find(awaitedPaths_.begin(), awaitedPaths_.end(), attemptPath);
    if (awaited == awaitedPaths_.end()) {
        return;
    }
    awaitedPaths_.erase(awaited);
    if (QMProResWriter::finishCompleted(outcome)) {
        summary_.completed.push_back({attemptPath, finalPath.empty() ? attemptPath : finalPath});
    }
    summary_.failed = summary_.failed || QMProResWriter::finishHasIssue(outcome);
    completeIfDue(lock);
}

void QMWriterTakeCompletionAggregator::completeIfDue(std::unique_lock<std::mutex>& lock) {
    if (!armed_ || !awaitedPaths_.empty() || !completion_) {
        return;
    }
    const Completion completion = std::exchange(completion_, nullptr);
    const Summary summary = summary_;
    lock.unlock();
    completion(summary);
}
