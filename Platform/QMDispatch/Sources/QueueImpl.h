#pragma once
// The shared state of one dispatch queue and the thread's current execution context.

#include <QMDispatch/QMDispatchQueue.h>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qm_dispatch_detail {

class WorkerPool;

enum class QueueKind { serial, global, main };

class QueueImpl : public std::enable_shared_from_this<QueueImpl> {
public:
    QueueImpl(QueueKind kind, std::string label, QMDispatchQueueAttributes attributes,
              std::shared_ptr<QueueImpl> target);

    void submit(QMDispatchQueue::Block block);

    QueueKind kind() const { return kind_; }
    const std::string& label() const { return label_; }
    const QMDispatchQueueAttributes& attributes() const { return attributes_; }
    const QueueImpl* target() const { return target_.get(); }

    void setSpecific(const void* key, const void* value);
    const void* getSpecific(const void* key) const;

    // The main queue's blocks, taken by whoever drains it on the main thread.
    bool runOneMainBlock();
    // Waits until a main block is queued or the deadline passes.
    void waitForMainBlock(std::chrono::steady_clock::time_point deadline);

private:
    void scheduleDrain();
    void drain();

    const QueueKind kind_;
    const std::string label_;
    const QMDispatchQueueAttributes attributes_;
    const std::shared_ptr<QueueImpl> target_;
    WorkerPool* const pool_;

    std::mutex mutex_;
    std::condition_variable mainWake_;
    std::deque<QMDispatchQueue::Block> pending_;
    bool drainScheduled_ = false;

    mutable std::mutex specificsMutex_;
    std::vector<std::pair<const void*, const void*>> specifics_;
};

// The queue whose block the calling thread runs now, if any.
const QueueImpl* currentQueue();

// Marks the calling thread as running a block of the queue for the scope's life.
class CurrentQueueScope {
public:
    explicit CurrentQueueScope(const QueueImpl* queue);
    ~CurrentQueueScope();
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    const QueueImpl* previous_;
};

// Whether the calling thread runs on the queue, directly or through a queue that targets it.
bool isRunningOn(const QueueImpl* queue);

std::shared_ptr<QueueImpl> mainQueueImpl();

} // namespace qm_dispatch_detail
