#pragma once
// Carries the newest of a stream of values from any thread to one receiver on the main thread (or
// on one given queue). Only the newest value matters: at most one delivery is pending at a time, a
// value published while one is pending replaces the pending value, and, with an equivalence test, a
// value equivalent to the one the receiver already has is dropped while nothing is pending.
//
// Ownership: the object is held by std::shared_ptr. Its owner keeps it, and each scheduled delivery
// keeps it alive until that delivery has run. The receiver and the equivalence test are fixed at
// creation and owned by the object.
//
// Threads: publish() and invalidate() may be called from any thread. The receiver runs only on the
// delivery context: the main thread in the main forms, the given queue in the queue form.
// The equivalence test runs on the publisher's thread under the object's lock, so it must be a
// plain comparison of its two arguments that never calls back into this object.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMThreadKit/QMAssert.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

template <class V>
class LatestMainValueDelivery : public std::enable_shared_from_this<LatestMainValueDelivery<V>> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Answers whether the first value (newly published) is equivalent to the second (last delivered).
    // An empty function means no test: every value is delivered.
    using Equivalence = std::function<bool(const V&, const V&)>;
    using Receiver = std::function<void(V)>;

    enum class MainScheduling { dispatchQueue, runLoop };

    // Delivery on the main queue. The receiver checks it runs on the main thread before it is called.
    static std::shared_ptr<LatestMainValueDelivery> makeOnMain(Equivalence areEquivalent,
                                                               Receiver receiveOnMain) {
        return makeOnMain(MainScheduling::dispatchQueue, std::move(areEquivalent), std::move(receiveOnMain));
    }

    // The same, with a choice of scheduling. The main run loop is the main queue here, so both forms
    // deliver through it; the run-loop form checks for the main thread rather than the main queue.
    static std::shared_ptr<LatestMainValueDelivery>
    makeOnMain(MainScheduling mainScheduling, Equivalence areEquivalent, Receiver receiveOnMain) {
        Receiver onMain = [receive = std::move(receiveOnMain)](V value) {
            QMAssertOnMain();
            receive(std::move(value));
        };
        return std::make_shared<LatestMainValueDelivery>(Passkey{}, QMDispatchQueue::main(),
                                                         mainScheduling == MainScheduling::runLoop,
                                                         std::move(areEquivalent), std::move(onMain));
    }

    // Delivery on the given queue, with the receiver called as it is.
    static std::shared_ptr<LatestMainValueDelivery>
    makeOnQueue(QMDispatchQueue queue, Equivalence areEquivalent, Receiver receiveOnQueue) {
        return std::make_shared<LatestMainValueDelivery>(Passkey{}, std::move(queue), false,
                                                         std::move(areEquivalent), std::move(receiveOnQueue));
    }

    LatestMainValueDelivery(Passkey, QMDispatchQueue deliveryQueue, bool onMainRunLoop,
                            Equivalence areEquivalent, Receiver receiveOnQueue)
        : areEquivalent_(std::move(areEquivalent)), queue_(std::move(deliveryQueue)),
          onMainRunLoop_(onMainRunLoop), receive_(std::move(receiveOnQueue)) {}

    LatestMainValueDelivery(const LatestMainValueDelivery&) = delete;
    LatestMainValueDelivery& operator=(const LatestMainValueDelivery&) = delete;

    void publish(V value) {
        {
            std::lock_guard lock(lock_);
            if (invalidated_) {
                return;
            }
            // Only a value that would repeat what the receiver already holds is tested; a value that
            // arrives while a delivery is pending always replaces the pending one.
            if (!deliveryPending_ && lastDeliveredValue_ && areEquivalent_ &&
                areEquivalent_(value, *lastDeliveredValue_)) {
                return;
            }
            newestValue_ = std::move(value);
            if (deliveryPending_) {
                return;
            }
            deliveryPending_ = true;
        }
        // The block keeps this object alive until it has run, even if the owner lets go first.
        queue_.async([self = this->shared_from_this()] { self->deliverNewest(); });
    }

    // Stops delivery for good. A delivery already scheduled finds nothing to deliver.
    void invalidate() {
        std::lock_guard lock(lock_);
        invalidated_ = true;
        newestValue_.reset();
        deliveryPending_ = false;
    }

private:
    void deliverNewest() {
        if (onMainRunLoop_) {
            QMAssertOnMain();
        } else {
            QMAssertOnQueue(queue_);
        }
        std::optional<V> value;
        {
            std::lock_guard lock(lock_);
            deliveryPending_ = false;
            if (invalidated_ || !newestValue_) {
                return;
            }
            value = std::move(newestValue_);
            newestValue_.reset();
            if (areEquivalent_) {
                lastDeliveredValue_ = *value;
            }
        }
        receive_(std::move(*value));
    }

    std::mutex lock_;
    const Equivalence areEquivalent_;
    const QMDispatchQueue queue_;
    const bool onMainRunLoop_;
    const Receiver receive_;
    std::optional<V> newestValue_;
    std::optional<V> lastDeliveredValue_;
    bool deliveryPending_ = false;
    bool invalidated_ = false;
};
