#pragma once
// A completion handed to the view layer that runs at most once, and on the main thread, however
// many times and from whichever threads it is resolved: the first resolution wins.
//
// Two deliveries:
//   - immediateOnMain (capture roles, external audio requests): resolved on the main thread the
//     callback runs at once, elsewhere it is queued on the main queue; the object lets the callback
//     go when it resolves.
//   - alwaysQueued (media position requests): the call is always queued on the main queue, even
//     from the main thread, so it runs after the current main-queue work; the object keeps the
//     callback until it is destroyed.
//
// Ownership: shared (std::shared_ptr); a queued call holds the object.
// Threads: resolve from any thread; the callback only ever runs on the main thread.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

enum class QMCompletionDelivery {
    immediateOnMain,
    alwaysQueued,
};

template <typename Value, QMCompletionDelivery delivery>
class QMMainQueueCompletionOnce
    : public std::enable_shared_from_this<QMMainQueueCompletionOnce<Value, delivery>> {
public:
    using Completion = std::function<void(const Value&)>;

    static std::shared_ptr<QMMainQueueCompletionOnce> make(Completion completion) {
        return std::shared_ptr<QMMainQueueCompletionOnce>(
            new QMMainQueueCompletionOnce(std::move(completion)));
    }

    void resolve(Value value) {
        if (resolved_.exchange(true)) {
            return;
        }
        if constexpr (delivery == QMCompletionDelivery::immediateOnMain) {
            Completion completion;
            {
                std::lock_guard lock(mutex_);
                completion = std::move(completion_);
                completion_ = nullptr;
            }
            if (!completion) {
                return;
            }
            if (QMThreadAffinityIsMainThread()) {
                completion(value);
            } else {
                QMDispatchQueue::main().async(
                    [completion = std::move(completion), value = std::move(value)] { completion(value); });
            }
        } else {
            QMDispatchQueue::main().async([self = this->shared_from_this(), value = std::move(value)] {
                Completion completion;
                {
                    std::lock_guard lock(self->mutex_);
                    completion = self->completion_;
                }
                if (completion) {
                    completion(value);
                }
            });
        }
    }

    bool isResolved() const { return resolved_.load(std::memory_order_acquire); }

private:
    explicit QMMainQueueCompletionOnce(Completion completion) : completion_(std::move(completion)) {}

    std::atomic<bool> resolved_{false};
    std::mutex mutex_;
    Completion completion_;
};
