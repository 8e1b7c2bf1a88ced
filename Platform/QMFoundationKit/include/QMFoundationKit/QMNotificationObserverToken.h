#pragma once
// The opaque token a notification centre returns for each observer it adds. The token only names
// the registration: dropping it does not remove the observer; pass it to the centre's
// removeObserver for that.
//
// Value type (copies name the same registration); any thread.

#include <memory>

namespace qm_foundationkit_detail {
class NotificationRegistration;
}

class QMNotificationObserverToken {
public:
    // A token that names no registration; removing it does nothing.
    QMNotificationObserverToken() = default;
    explicit QMNotificationObserverToken(
        std::shared_ptr<qm_foundationkit_detail::NotificationRegistration> registration)
        : registration_(std::move(registration)) {}

    bool isValid() const { return registration_ != nullptr; }
    const std::shared_ptr<qm_foundationkit_detail::NotificationRegistration>& registration() const {
        return registration_;
    }

    friend bool operator==(const QMNotificationObserverToken& a, const QMNotificationObserverToken& b) {
        return a.registration_ == b.registration_;
    }

private:
    std::shared_ptr<qm_foundationkit_detail::NotificationRegistration> registration_;
};
