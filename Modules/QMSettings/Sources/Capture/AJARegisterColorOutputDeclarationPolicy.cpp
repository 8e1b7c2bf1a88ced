#include "Application/SettingsSwitchDefaults.h"

#include <QMFoundation/QMPreferences.h>
#include <QMSettings/Capture/AJARegisterColorOutputDeclarationPolicy.h>

namespace AJARegisterColorOutputDeclarationPolicy {

bool isEnabled() {
    return isEnabled(*QMPreferences::current());
}

bool isEnabled(const QMUserDefaults& defaults) {
    return qm_settings_detail::storedSwitch(defaults, defaultsKey, defaultValue);
}

void setEnabled(bool enabled) {
    setEnabled(enabled, *QMPreferences::current());
}

void setEnabled(bool enabled, QMUserDefaults& defaults) {
    defaults.setBool(enabled, defaultsKey);
}

} // namespace AJARegisterColorOutputDeclarationPolicy
