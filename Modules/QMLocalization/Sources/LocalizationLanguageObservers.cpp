#include "LocalizationLanguageObservers.h"

#include <vector>

std::uint64_t LocalizationLanguageObservers::add(LocalizationManager::LanguageObserver observer) {
    auto shared = std::make_shared<const LocalizationManager::LanguageObserver>(std::move(observer));
    std::lock_guard guard(lock_);
    const std::uint64_t id = nextID_++;
    observers_.emplace(id, std::move(shared));
    return id;
}

void LocalizationLanguageObservers::remove(std::uint64_t id) {
    std::shared_ptr<const LocalizationManager::LanguageObserver> removed;
    std::lock_guard guard(lock_);
    const auto found = observers_.find(id);
    if (found != observers_.end()) {
        // Destroyed after the lock is released: the observer's captures may do anything.
        removed = std::move(found->second);
        observers_.erase(found);
    }
}

void LocalizationLanguageObservers::notify(LocalizationManager::LanguageChangePhase phase,
                                           QMLocalizationLanguage language) const {
    std::vector<std::shared_ptr<const LocalizationManager::LanguageObserver>> snapshot;
    {
        std::lock_guard guard(lock_);
        snapshot.reserve(observers_.size());
        for (const auto& [id, observer] : observers_) {
            snapshot.push_back(observer);
        }
    }
    for (const auto& observer : snapshot) {
        (*observer)(phase, language);
    }
}

LocalizationLanguageObservation::LocalizationLanguageObservation(
    LocalizationLanguageObservation&& other) noexcept
    : observers_(std::move(other.observers_)), id_(std::exchange(other.id_, 0)) {}

LocalizationLanguageObservation&
LocalizationLanguageObservation::operator=(LocalizationLanguageObservation&& other) noexcept {
    if (this != &other) {
        cancel();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

LocalizationLanguageObservation::~LocalizationLanguageObservation() {
    cancel();
}

void LocalizationLanguageObservation::cancel() {
    if (id_ == 0) {
        return;
    }
    if (const auto observers = observers_.lock()) {
        observers->remove(id_);
    }
    observers_.reset();
    id_ = 0;
}
