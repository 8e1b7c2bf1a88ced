#pragma once
// One observer of a notification centre. Shared by the centre's list, its token and every queued
// delivery; the block runs only while the registration is not removed.

#include <QMFoundationKit/QMNotificationCenter.h>
#include <atomic>

namespace qm_foundationkit_detail {

class NotificationRegistration {
public:
    NotificationRegistration(const QMNotificationCenter* owner, std::optional<std::string> observedName,
                             std::optional<std::weak_ptr<const void>> observedObject,
                             std::optional<QMDispatchQueue> deliveryQueue,
                             QMNotificationCenter::Block observerBlock)
        : center(owner), name(std::move(observedName)), object(std::move(observedObject)),
          queue(std::move(deliveryQueue)), block(std::move(observerBlock)) {}

    bool matches(const QMNotification& notification) const;

    // Identity of the owning centre, compared only; never dereferenced.
    const QMNotificationCenter* const center;
    const std::optional<std::string> name;
    const std::optional<std::weak_ptr<const void>> object;
    const std::optional<QMDispatchQueue> queue;
    const QMNotificationCenter::Block block;
    std::atomic<bool> removed{false};
};

} // namespace qm_foundationkit_detail
