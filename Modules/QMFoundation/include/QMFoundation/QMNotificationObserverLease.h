#pragma once
// Owns the observer tokens that a long-lived object registers with notification centres, and
// removes them all together when the object tears down (teardown() or destruction).
//
// Ownership: the lease owns each inserted registration (centre and token) until it removes it.
// Owners keep the lease as a member or by std::shared_ptr.
// Threads: every member may be called from any thread; the lease's lock guards only its own list
// and flag, and observers are never removed while it is held. Observers are always removed on
// the main thread: at once when removal starts there, otherwise in a later turn of the main queue.
// A caller off the main thread may therefore still see a notification delivered on another thread
// shortly after removeAll() or teardown() returns.

#include <QMFoundationKit/QMNotificationCenter.h>
#include <QMFoundationKit/QMNotificationObserverToken.h>
#include <memory>
#include <mutex>
#include <vector>

class QMNotificationObserverLease {
public:
    QMNotificationObserverLease() = default;
    QMNotificationObserverLease(const QMNotificationObserverLease&) = delete;
    QMNotificationObserverLease& operator=(const QMNotificationObserverLease&) = delete;
    // Does what teardown() does.
    ~QMNotificationObserverLease();

    // Takes ownership of the registration. After teardown the registration is removed at once.
    void insert(std::shared_ptr<QMNotificationCenter> center, QMNotificationObserverToken token);

    // True when the lease holds no registration.
    bool isEmpty() const;

    // Removes every registration held so far; the lease stays usable.
    void removeAll();

    // Removes every registration, and every later one as it is inserted.
    void teardown();

private:
    struct Entry {
        std::shared_ptr<QMNotificationCenter> center;
        QMNotificationObserverToken token;
    };
    // Entries taken out of a lease, removed together on the main thread.
    struct CleanupBatch {
        std::vector<Entry> entries;
        void perform() const;
    };

    void takeAndCleanUp(bool tearDown);
    static void cleanUp(std::vector<Entry> entries);

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    bool tornDown_ = false;
};
