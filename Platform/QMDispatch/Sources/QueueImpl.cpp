#include "QueueImpl.h"

#include "WorkerPool.h"

#include <QMBase/QMNoDestructor.h>
#include <algorithm>

namespace qm_dispatch_detail {

namespace {

thread_local const QueueImpl* tCurrentQueue = nullptr;

// A serial queue gives way to others on its pool or target after this many blocks in one turn.
constexpr int kBlocksPerDrainTurn = 64;

WorkerPool* poolFor(QueueKind kind, const QMDispatchQueueAttributes& attributes, const QueueImpl* target) {
    if (kind == QueueKind::main || target != nullptr) {
        return nullptr;
    }
    return &WorkerPool::forClass(attributes.qosClass);
}

} // namespace

QueueImpl::QueueImpl(QueueKind kind, std::string label, QMDispatchQueueAttributes attributes,
                     std::shared_ptr<QueueImpl> target)
    : kind_(kind), label_(std::move(label)), attributes_(attributes), target_(std::move(target)),
      pool_(poolFor(kind, attributes_, target_.get())) {}

void QueueImpl::submit(QMDispatchQueue::Block block) {
    if (kind_ == QueueKind::global) {
        pool_->post([self = shared_from_this(), block = std::move(block)] {
            CurrentQueueScope scope(self.get());
            block();
        });
        return;
    }
    std::unique_lock lock(mutex_);
    pending_.push_back(std::move(block));
    if (kind_ == QueueKind::main) {
        lock.unlock();
        mainWake_.notify_all();
        return;
    }
    if (drainScheduled_) {
        return;
    }
    drainScheduled_ = true;
    lock.unlock();
    scheduleDrain();
}

void QueueImpl::scheduleDrain() {
    auto job = [self = shared_from_this()] { self->drain(); };
    if (target_) {
        target_->submit(std::move(job));
    } else {
        pool_->post(std::move(job));
    }
}

void QueueImpl::drain() {
    CurrentQueueScope scope(this);
    for (int ran = 0;; ++ran) {
        std::unique_lock lock(mutex_);
        if (pending_.empty()) {
            drainScheduled_ = false;
            return;
        }
        if (ran == kBlocksPerDrainTurn) {
            lock.unlock();
            scheduleDrain();
            return;
        }
        auto block = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        block();
    }
}

bool QueueImpl::runOneMainBlock() {
    std::unique_lock lock(mutex_);
    if (pending_.empty()) {
        return false;
    }
    auto block = std::move(pending_.front());
    pending_.pop_front();
    lock.unlock();
    CurrentQueueScope scope(this);
    block();
    return true;
}

void QueueImpl::waitForMainBlock(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    mainWake_.wait_until(lock, deadline, [this] { return !pending_.empty(); });
}

void QueueImpl::setSpecific(const void* key, const void* value) {
    std::lock_guard lock(specificsMutex_);
    auto found =
        std::find_if(specifics_.begin(), specifics_.end(), [key](auto& entry) { return entry.first == key; });
    if (value == nullptr) {
        if (found != specifics_.end()) {
            specifics_.erase(found);
        }
    } else if (found != specifics_.end()) {
        found->second = value;
    } else {
        specifics_.emplace_back(key, value);
    }
}

const void* QueueImpl::getSpecific(const void* key) const {
    std::lock_guard lock(specificsMutex_);
    for (const auto& [entryKey, value] : specifics_) {
        if (entryKey == key) {
            return value;
        }
    }
    return nullptr;
}

const QueueImpl* currentQueue() {
    return tCurrentQueue;
}

CurrentQueueScope::CurrentQueueScope(const QueueImpl* queue) : previous_(tCurrentQueue) {
    tCurrentQueue = queue;
}

CurrentQueueScope::~CurrentQueueScope() {
    tCurrentQueue = previous_;
}

bool isRunningOn(const QueueImpl* queue) {
    for (const QueueImpl* running = tCurrentQueue; running != nullptr; running = running->target()) {
        if (running == queue) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<QueueImpl> mainQueueImpl() {
    // Shared with every handle; kept for the life of the process.
    static QMNoDestructor<std::shared_ptr<QueueImpl>> holder(std::make_shared<QueueImpl>(
        QueueKind::main, "main", QMDispatchQueueAttributes{false, QMQoSClass::userInteractive, 0}, nullptr));
    return *holder;
}

} // namespace qm_dispatch_detail
