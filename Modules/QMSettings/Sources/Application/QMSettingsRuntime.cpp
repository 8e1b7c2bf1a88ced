#include <QMSettings/Application/QMSettingsRuntime.h>
#include <string>

namespace QMSettingsRuntime {

namespace {

std::optional<bool> boolValue(const QMNotification& notification, std::string_view key) {
    const QMPropertyListValue* value = notification.userInfoValue(key);
    return value ? value->boolValue() : std::nullopt;
}

void postValue(QMNotificationCenter& center, std::string_view name, bool value) {
    QMNotificationUserInfo userInfo;
    userInfo.emplace(std::string(valueKey), QMPropertyListValue(value));
    center.post(name, nullptr, std::move(userInfo));
}

} // namespace

void postAppSettingsReset(AppSettingsResetScope scope, QMNotificationCenter& center) {
    QMNotificationUserInfo userInfo;
    userInfo.emplace(std::string(scopeKey), QMPropertyListValue(scope.rawValue()));
    center.post(appSettingsReset, nullptr, std::move(userInfo));
}

void postPanelVisibility(QMPanel panel, bool visible, QMNotificationCenter& center) {
    QMNotificationUserInfo userInfo;
    userInfo.emplace(std::string(panelKey), QMPropertyListValue(panel.rawValue()));
    userInfo.emplace(std::string(valueKey), QMPropertyListValue(visible));
    center.post(panelVisibilityChanged, nullptr, std::move(userInfo));
}

void postUVCSourceExposure(bool enabled, QMNotificationCenter& center) {
    postValue(center, uvcSourceExposureChanged, enabled);
}

void postAJARegisterColorOutputDeclaration(bool enabled, QMNotificationCenter& center) {
    postValue(center, ajaRegisterColorOutputDeclarationChanged, enabled);
}

std::optional<AppSettingsResetScope> resetScope(const QMNotification& notification) {
    const QMPropertyListValue* value = notification.userInfoValue(scopeKey);
    const std::string* raw = value ? value->stringValue() : nullptr;
    return raw ? AppSettingsResetScope::fromRawValue(*raw) : std::nullopt;
}

std::optional<PanelVisibility> panelVisibility(const QMNotification& notification) {
    const QMPropertyListValue* key = notification.userInfoValue(panelKey);
    const std::string* raw = key ? key->stringValue() : nullptr;
    const std::optional<QMPanel> panel = raw ? QMPanel::fromRawValue(*raw) : std::nullopt;
    const std::optional<bool> visible = boolValue(notification, valueKey);
    if (!panel || !visible) {
        return std::nullopt;
    }
    return PanelVisibility{*panel, *visible};
}

std::optional<bool> uvcSourceExposure(const QMNotification& notification) {
    return boolValue(notification, valueKey);
}

std::optional<bool> ajaRegisterColorOutputDeclaration(const QMNotification& notification) {
    return boolValue(notification, valueKey);
}

} // namespace QMSettingsRuntime
