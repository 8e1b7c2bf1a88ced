#pragma once
// A notification centre: observers register for a name (or every name), optionally for one
// sender, and either run on the poster's thread or are delivered on a given dispatch queue.
// defaultCenter() is the process-wide centre through which the system's subsystems talk; further
// centres may be created (tests do).
//
// Ownership: the centre owns each observer's block until the observer is removed; the token does
// not keep the observer registered, and the centre keeps only a weak reference to a sender filter.
// Hold centres by std::shared_ptr: queued deliveries keep their notification, not the centre.
//
// Threads: every member may be called from any thread, and observers may post, add and remove
// observers from inside their blocks. The centre never runs a block while it holds its lock.
// Delivery:
//   - an observer without a queue runs synchronously on the posting thread, inside post();
//   - an observer with a queue runs synchronously when the poster already runs on that queue
//     (for the main queue: on the main thread), and otherwise asynchronously on the queue. The
//     poster never waits for another queue, so an engine thread that posts while the main thread
//     waits on it cannot deadlock.
// Removal: after removeObserver() returns, the observer is no longer chosen by any post, and a
// queued delivery that has not started yet is dropped. A block already running on another thread
// is not interrupted.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundationKit/QMNotification.h>
#include <QMFoundationKit/QMNotificationObserverToken.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMNotificationCenter {
public:
    using Block = std::function<void(const QMNotification&)>;

    QMNotificationCenter() = default;
    QMNotificationCenter(const QMNotificationCenter&) = delete;
    QMNotificationCenter& operator=(const QMNotificationCenter&) = delete;

    // The process-wide centre; created on first use and never destroyed.
    static const std::shared_ptr<QMNotificationCenter>& defaultCenter();

    // Adds an observer. name: none observes every name. object: when set, only notifications
    // posted with this very object (compared by address) are delivered; once the object is gone,
    // nothing more is. queue: none runs the block on the poster's thread.
    QMNotificationObserverToken addObserver(std::optional<std::string> name,
                                            std::shared_ptr<const void> object,
                                            std::optional<QMDispatchQueue> queue, Block block);

    // Removes the observer the token names. A token of another centre, an empty token or a token
    // already removed changes nothing.
    void removeObserver(const QMNotificationObserverToken& token);

    // Delivers the notification to every matching observer, in the order they were added.
    void post(QMNotification notification);
    void post(std::string_view name, std::shared_ptr<const void> object = nullptr,
              QMNotificationUserInfo userInfo = {});

    // How many observers are registered.
    std::size_t observerCount() const;

private:
    mutable std::mutex lock_;
    std::vector<std::shared_ptr<qm_foundationkit_detail::NotificationRegistration>> registrations_;
};
