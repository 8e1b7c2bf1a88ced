#include <QMLocalization/LocalizationManager.h>
#include <QMLocalization/QMBridgeErrorLocalizer.h>

std::string QMBridgeErrorLocalizer::localizedString(std::string_view key) {
    return LocalizationManager::shared().t(key);
}
