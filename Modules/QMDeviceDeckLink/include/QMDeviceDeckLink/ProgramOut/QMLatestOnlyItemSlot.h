#pragma once
// One worker that must only ever see the newest item: the first admission starts the worker with its
// item; while it runs, a newer admission replaces the one pending item (the caller drops the displaced
// one), and the worker takes the pending item when it finishes each one.
//
// Ownership: a plain member of its owner; it holds at most one pending item. Threads: any.

#include <mutex>
#include <optional>
#include <utility>

template <typename T> class QMLatestOnlyItemSlot {
public:
    struct Admission {
        std::optional<T> startWith; // set when the caller must start the worker with this item
        std::optional<T> displaced; // the pending item the admission replaced
    };

    Admission admit(T item) {
        std::lock_guard lock(mutex_);
        Admission admission;
        if (!busy_) {
            busy_ = true;
            admission.startWith = std::move(item);
            return admission;
        }
        admission.displaced = std::exchange(pending_, std::move(item));
        return admission;
    }
    // The worker finished an item: the pending one to go on with, or none (the slot becomes idle).
    std::optional<T> complete() {
        std::lock_guard lock(mutex_);
        if (pending_) {
            return std::exchange(pending_, std::nullopt);
        }
        busy_ = false;
        return std::nullopt;
    }
    // Takes the pending item out; a running worker is not affected.
    std::optional<T> discardPending() {
        std::lock_guard lock(mutex_);
        return std::exchange(pending_, std::nullopt);
    }
    bool busy() const {
        std::lock_guard lock(mutex_);
        return busy_;
    }

private:
    mutable std::mutex mutex_;
    bool busy_ = false;
    std::optional<T> pending_;
};
