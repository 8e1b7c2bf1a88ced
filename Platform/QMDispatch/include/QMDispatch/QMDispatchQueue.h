#pragma once
// Dispatch queues: serial queues with a label and attributes, global concurrent queues by
// quality-of-service class, and the main queue.
//
// A QMDispatchQueue is a shared handle: copies refer to the same queue, and the queue lives while
// a handle or a pending block refers to it. Every member may be called from any thread.
// Blocks of a serial queue run one at a time in submission order, on a worker thread of the pool
// of the queue's class, or inside the serial context of the queue's target. Blocks of the main
// queue run only when the main thread drains it (see QMMainQueue.h).

#include <QMDispatch/QMQoS.h>
#include <functional>
#include <memory>
#include <string>

struct QMDispatchQueueAttributes {
    bool concurrent = false;
    QMQoSClass qosClass = QMQoSClass::unspecified;
    std::int32_t relativePriority = 0;
    friend bool operator==(const QMDispatchQueueAttributes&, const QMDispatchQueueAttributes&) = default;
};

// Attributes derived from base with a class and relative priority; base keeps its concurrency.
QMDispatchQueueAttributes QMDispatchQueueAttributesWithQoS(const QMDispatchQueueAttributes& base,
                                                           QMQoSClass qosClass,
                                                           std::int32_t relativePriority);

namespace qm_dispatch_detail {
class QueueImpl;
}

class QMDispatchQueue {
public:
    using Block = std::function<void()>;

    // A new serial queue. Without a target its blocks run on the pool of its class (the default
    // class when unspecified); with a serial target they run inside the target's serial order.
    // Concurrent attributes are refused: the system only makes serial queues of its own.
    static QMDispatchQueue makeSerial(std::string label, QMDispatchQueueAttributes attributes = {});
    static QMDispatchQueue makeSerial(std::string label, QMDispatchQueueAttributes attributes,
                                      const QMDispatchQueue& target);
    // The process-wide concurrent queue of a class (unspecified gives the default class).
    static QMDispatchQueue global(QMQoSClass qosClass);
    static QMDispatchQueue main();

    void async(Block block) const;
    // Runs the block on the queue and waits for it. Calling it where the block could only run after
    // the caller returns would wait forever, so the process stops with a message instead: from the
    // queue itself, from a queue that targets it, from a queue it targets or shares a serial target
    // with, or on the main thread when the queue is or targets the main queue.
    void sync(const Block& block) const;
    // Submits the block once the uptime clock reaches the deadline.
    void asyncAfter(std::uint64_t deadlineUptimeNanoseconds, Block block) const;

    const std::string& label() const;
    QMDispatchQueueAttributes attributes() const;
    QMQoSClass qosClass() const;
    std::int32_t relativePriority() const;
    bool isMain() const;
    bool isSerial() const;

    // The queue's identity: the same for every handle of one queue.
    const void* identity() const;

    // Queue-specific values. A null value removes the key.
    void setSpecific(const void* key, const void* value) const;
    const void* getSpecific(const void* key) const;
    // The value the current execution context holds under key: the running queue's own, else the
    // value of the queue it targets, and so on up the target chain. Null off every queue.
    static const void* currentSpecific(const void* key);

    // Whether the caller runs on this queue, directly or through a queue that targets it.
    bool isCurrent() const;

    friend bool operator==(const QMDispatchQueue& a, const QMDispatchQueue& b) { return a.impl_ == b.impl_; }

    explicit QMDispatchQueue(std::shared_ptr<qm_dispatch_detail::QueueImpl> impl);
    const std::shared_ptr<qm_dispatch_detail::QueueImpl>& impl() const { return impl_; }

private:
    std::shared_ptr<qm_dispatch_detail::QueueImpl> impl_;
};

// Stops the process with a message when the caller runs on the queue (directly or through a
// queue that targets it). Guards synchronous entries against entering their own queue.
void QMDispatchAssertNotOnQueue(const QMDispatchQueue& queue);
