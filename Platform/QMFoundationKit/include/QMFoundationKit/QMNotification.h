#pragma once
// One notification as a notification centre hands it to its observers: a name, the object that
// posted it (optional) and a user-info dictionary.
//
// Value type. The notification shares ownership of its object, so an observer that runs later on
// another queue still finds the object alive. Any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <memory>
#include <string>

using QMNotificationUserInfo = QMPropertyListValue::Dictionary;

struct QMNotification {
    std::string name;
    // The poster, or null. Observers compare it by address; the centre never dereferences it.
    std::shared_ptr<const void> object;
    QMNotificationUserInfo userInfo;

    // The user-info value under key, or null when absent.
    const QMPropertyListValue* userInfoValue(std::string_view key) const {
        const auto found = userInfo.find(key);
        return found == userInfo.end() ? nullptr : &found->second;
    }
};
