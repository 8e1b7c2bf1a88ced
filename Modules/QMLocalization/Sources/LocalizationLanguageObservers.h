#pragma once
// The observers of a manager's language. Guards its list with a lock of its own and never calls an
// observer while holding it. Any thread.

#include <QMLocalization/LocalizationManager.h>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class LocalizationLanguageObservers {
public:
    std::uint64_t add(LocalizationManager::LanguageObserver observer);
    void remove(std::uint64_t id);
    void notify(LocalizationManager::LanguageChangePhase phase, QMLocalizationLanguage language) const;

private:
    mutable std::mutex lock_;
    std::uint64_t nextID_ = 1;
    std::map<std::uint64_t, std::shared_ptr<const LocalizationManager::LanguageObserver>> observers_;
};
