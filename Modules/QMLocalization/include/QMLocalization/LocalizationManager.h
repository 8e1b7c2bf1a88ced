#pragma once
// The one process-wide service that answers a text key with the text in the interface language.
//
// The language follows the system locale: the shared instance chooses it once, when first used,
// from the locale the environment names (see QMLocalizationSystemLocale.h), and never stores it, so
// every start follows the system anew. Lookups fall back from the current language to English,
// then Korean, then the key itself; formatting uses no locale and falls back to the key when the
// text and the arguments do not match.
//
// Threads: every member may be called from any thread. The language is guarded by one lock held
// only to copy or store it, never across a lookup or a notification. The tables are built once,
// on the first lookup, and read without locking afterwards.
//
// Ownership: the shared instance lives for the whole process. A manager made over a table set of
// its own (tests) borrows that set, which must outlive it.

#include <QMLocalization/QMLocalizationFormat.h>
#include <QMLocalization/QMLocalizationLanguage.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QMLocalizationTableSet;
class LocalizationLanguageObservers;

// A registration for language changes; the observer is removed when the token is destroyed (a
// notification already under way may still reach it once). Move-only; destroy it on any thread.
class LocalizationLanguageObservation {
public:
    LocalizationLanguageObservation() = default;
    LocalizationLanguageObservation(std::weak_ptr<LocalizationLanguageObservers> observers, std::uint64_t id)
        : observers_(std::move(observers)), id_(id) {}
    LocalizationLanguageObservation(LocalizationLanguageObservation&& other) noexcept;
    LocalizationLanguageObservation& operator=(LocalizationLanguageObservation&& other) noexcept;
    LocalizationLanguageObservation(const LocalizationLanguageObservation&) = delete;
    LocalizationLanguageObservation& operator=(const LocalizationLanguageObservation&) = delete;
    ~LocalizationLanguageObservation();

    void cancel();

private:
    std::weak_ptr<LocalizationLanguageObservers> observers_;
    std::uint64_t id_ = 0;
};

class LocalizationManager {
public:
    // The moments an observer hears of a change of the language: before the new value is stored,
    // and after.
    enum class LanguageChangePhase : std::uint8_t { willChange, didChange };
    using LanguageObserver = std::function<void(LanguageChangePhase phase, QMLocalizationLanguage language)>;

    // The shared instance, created on first access with the language of the system locale.
    static LocalizationManager& shared();

    // A manager over `tables`, starting in `language`.
    LocalizationManager(const QMLocalizationTableSet& tables, QMLocalizationLanguage language);
    ~LocalizationManager();

    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    QMLocalizationLanguage currentLanguage() const;
    // Observers hear willChange (with the language before), then the value is stored, then
    // didChange (with the new language). Observers are called on the writing thread, without any
    // lock of the manager held. Nothing in the program writes the language; it exists for the
    // views' sake.
    void setCurrentLanguage(QMLocalizationLanguage language);

    // Registers an observer of the language until the returned token is destroyed.
    [[nodiscard]] LocalizationLanguageObservation observeLanguage(LanguageObserver observer);

    // The text of `key` in the current language, else in English, else in Korean, else the key.
    std::string t(std::string_view key) const;

    // The text of t(key) formatted with `arguments`. A text that does not match the arguments
    // (or is malformed) gives the key itself, so the operator sees which text is wrong.
    std::string t(std::string_view key, std::span<const QMLocalizationFormatArgument> arguments) const;
    std::string t(std::string_view key, std::initializer_list<QMLocalizationFormatArgument> arguments) const {
        return t(key, std::span<const QMLocalizationFormatArgument>(arguments.begin(), arguments.size()));
    }

    // Whether the assembled table of `language` itself holds the key; no fallback.
    static bool hasDirectTranslation(std::string_view key, QMLocalizationLanguage language);
    // The key's text in the assembled table of `language`, or none; no fallback. The view lives
    // for the whole process.
    static std::optional<std::string_view> directTranslation(std::string_view key,
                                                             QMLocalizationLanguage language);

private:
    const QMLocalizationTableSet& tables_;
    mutable std::mutex languageLock_;
    QMLocalizationLanguage storedCurrentLanguage_;
    std::shared_ptr<LocalizationLanguageObservers> observers_;
};
