#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMNotificationObserverLease.h>
#include <utility>

QMNotificationObserverLease::~QMNotificationObserverLease() {
    teardown();
}

void QMNotificationObserverLease::insert(std::shared_ptr<QMNotificationCenter> center,
                                         QMNotificationObserverToken token) {
    Entry entry{std::move(center), std::move(token)};
    {
        std::lock_guard guard(lock_);
        if (!tornDown_) {
            entries_.push_back(std::move(entry));
            return;
        }
    }
    // A registration that arrives after teardown must never stay live.
    std::vector<Entry> late;
    late.push_back(std::move(entry));
    cleanUp(std::move(late));
}

bool QMNotificationObserverLease::isEmpty() const {
    std::lock_guard guard(lock_);
    return entries_.empty();
}

void QMNotificationObserverLease::removeAll() {
    takeAndCleanUp(false);
}

void QMNotificationObserverLease::teardown() {
    takeAndCleanUp(true);
}

void QMNotificationObserverLease::takeAndCleanUp(bool tearDown) {
    std::vector<Entry> taken;
    {
        std::lock_guard guard(lock_);
        if (tearDown) {
            tornDown_ = true;
        }
        taken.swap(entries_);
    }
    cleanUp(std::move(taken));
}

void QMNotificationObserverLease::cleanUp(std::vector<Entry> entries) {
    if (entries.empty()) {
        return;
    }
    CleanupBatch batch{std::move(entries)};
    if (QMDispatchIsMainThread()) {
        batch.perform();
        return;
    }
    QMDispatchQueue::main().async([batch = std::move(batch)] { batch.perform(); });
}

void QMNotificationObserverLease::CleanupBatch::perform() const {
    for (const auto& entry : entries) {
        if (entry.center) {
            entry.center->removeObserver(entry.token);
        }
    }
}
