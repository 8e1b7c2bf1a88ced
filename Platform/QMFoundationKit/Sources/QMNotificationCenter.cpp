#include "NotificationRegistration.h"

#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMQoS.h>
#include <algorithm>

namespace qm_foundationkit_detail {

bool NotificationRegistration::matches(const QMNotification& notification) const {
    if (name && *name != notification.name) {
        return false;
    }
    if (object) {
        // A filter whose object is gone matches nothing: a new object at the same address is
        // another sender.
        const auto filter = object->lock();
        if (!filter || filter.get() != notification.object.get()) {
            return false;
        }
    }
    return true;
}

} // namespace qm_foundationkit_detail

namespace {

using qm_foundationkit_detail::NotificationRegistration;

bool runsOn(const QMDispatchQueue& queue) {
    return queue.isCurrent() || (queue.isMain() && QMDispatchIsMainThread());
}

} // namespace

const std::shared_ptr<QMNotificationCenter>& QMNotificationCenter::defaultCenter() {
    static QMNoDestructor<std::shared_ptr<QMNotificationCenter>> center(
        std::make_shared<QMNotificationCenter>());
    return *center;
}

QMNotificationObserverToken QMNotificationCenter::addObserver(std::optional<std::string> name,
                                                              std::shared_ptr<const void> object,
                                                              std::optional<QMDispatchQueue> queue,
                                                              Block block) {
    std::optional<std::weak_ptr<const void>> filter;
    if (object) {
        filter = std::weak_ptr<const void>(object);
    }
    auto registration = std::make_shared<NotificationRegistration>(this, std::move(name), std::move(filter),
                                                                   std::move(queue), std::move(block));
    {
        std::lock_guard guard(lock_);
        registrations_.push_back(registration);
    }
    return QMNotificationObserverToken(std::move(registration));
}

void QMNotificationCenter::removeObserver(const QMNotificationObserverToken& token) {
    const auto& registration = token.registration();
    if (!registration || registration->center != this) {
        return;
    }
    std::shared_ptr<NotificationRegistration> removed;
    {
        std::lock_guard guard(lock_);
        const auto found = std::find(registrations_.begin(), registrations_.end(), registration);
        if (found == registrations_.end()) {
            return;
        }
        registration->removed.store(true, std::memory_order_release);
        removed = std::move(*found);
        registrations_.erase(found);
    }
    // The block (and whatever it captured) is released here, outside the lock, unless a queued
    // delivery still holds the registration.
}

void QMNotificationCenter::post(QMNotification notification) {
    std::vector<std::shared_ptr<NotificationRegistration>> chosen;
    {
        std::lock_guard guard(lock_);
        for (const auto& registration : registrations_) {
            if (registration->matches(notification)) {
                chosen.push_back(registration);
            }
        }
    }
    if (chosen.empty()) {
        return;
    }
    std::shared_ptr<const QMNotification> shared;
    for (const auto& registration : chosen) {
        if (registration->removed.load(std::memory_order_acquire)) {
            continue;
        }
        if (!registration->queue || runsOn(*registration->queue)) {
            registration->block(notification);
            continue;
        }
        if (!shared) {
            shared = std::make_shared<const QMNotification>(notification);
        }
        registration->queue->async([registration, shared] {
            if (!registration->removed.load(std::memory_order_acquire)) {
                registration->block(*shared);
            }
        });
    }
}

void QMNotificationCenter::post(std::string_view name, std::shared_ptr<const void> object,
                                QMNotificationUserInfo userInfo) {
    post(QMNotification{std::string(name), std::move(object), std::move(userInfo)});
}

std::size_t QMNotificationCenter::observerCount() const {
    std::lock_guard guard(lock_);
    return registrations_.size();
}
