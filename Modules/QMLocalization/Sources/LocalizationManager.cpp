#include "LocalizationLanguageObservers.h"
#include "QMLocalizationTableSet.h"

#include <QMBase/QMNoDestructor.h>
#include <QMLocalization/LocalizationManager.h>
#include <QMLocalization/QMLocalizationSystemLocale.h>

LocalizationManager& LocalizationManager::shared() {
    static QMNoDestructor<LocalizationManager> instance(
        QMLocalizationTableSet::builtIn(), QMLocalizationLanguageForLocale(QMSystemLocaleCodes()));
    return *instance;
}

LocalizationManager::LocalizationManager(const QMLocalizationTableSet& tables,
                                         QMLocalizationLanguage language)
    : tables_(tables), storedCurrentLanguage_(language),
      observers_(std::make_shared<LocalizationLanguageObservers>()) {}

LocalizationManager::~LocalizationManager() = default;

QMLocalizationLanguage LocalizationManager::currentLanguage() const {
    std::lock_guard guard(languageLock_);
    return storedCurrentLanguage_;
}

void LocalizationManager::setCurrentLanguage(QMLocalizationLanguage language) {
    observers_->notify(LanguageChangePhase::willChange, currentLanguage());
    {
        std::lock_guard guard(languageLock_);
        storedCurrentLanguage_ = language;
    }
    observers_->notify(LanguageChangePhase::didChange, language);
}

LocalizationLanguageObservation LocalizationManager::observeLanguage(LanguageObserver observer) {
    const std::uint64_t id = observers_->add(std::move(observer));
    return LocalizationLanguageObservation(observers_, id);
}

std::string LocalizationManager::t(std::string_view key) const {
    const auto& assembled = tables_.assembled();
    for (const auto language :
         {currentLanguage(), QMLocalizationLanguage::english, QMLocalizationLanguage::korean}) {
        if (const auto text = assembled.find(key, language)) {
            return std::string(*text);
        }
    }
    return std::string(key);
}

std::string LocalizationManager::t(std::string_view key,
                                   std::span<const QMLocalizationFormatArgument> arguments) const {
    auto formatted = QMLocalizationFormat(t(key), arguments);
    if (!formatted) {
        return std::string(key);
    }
    return std::move(formatted).value();
}

bool LocalizationManager::hasDirectTranslation(std::string_view key, QMLocalizationLanguage language) {
    return QMLocalizationTableSet::builtIn().directTranslation(key, language).has_value();
}

std::optional<std::string_view> LocalizationManager::directTranslation(std::string_view key,
                                                                       QMLocalizationLanguage language) {
    return QMLocalizationTableSet::builtIn().directTranslation(key, language);
}
