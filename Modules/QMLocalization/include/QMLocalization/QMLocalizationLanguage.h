#pragma once
// The eleven interface languages. A language is a plain value; every function here is pure and
// may be called from any thread (and at compile time: the table generator uses this header too).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The cases in their fixed order, which is also the order of allCases.
enum class QMLocalizationLanguage : std::uint8_t {
    korean,
    english,
    japanese,
    simplifiedChinese,
    traditionalChinese,
    french,
    german,
    spanish,
    italian,
    portuguese,
    russian,
};

inline constexpr std::size_t kQMLocalizationLanguageCount = 11;

inline constexpr std::array<QMLocalizationLanguage, kQMLocalizationLanguageCount>
    kQMLocalizationLanguageAllCases = {
        QMLocalizationLanguage::korean,
        QMLocalizationLanguage::english,
        QMLocalizationLanguage::japanese,
        QMLocalizationLanguage::simplifiedChinese,
        QMLocalizationLanguage::traditionalChinese,
        QMLocalizationLanguage::french,
        QMLocalizationLanguage::german,
        QMLocalizationLanguage::spanish,
        QMLocalizationLanguage::italian,
        QMLocalizationLanguage::portuguese,
        QMLocalizationLanguage::russian,
};

// Position of a language in allCases; tables are indexed by it.
constexpr std::size_t QMLocalizationLanguageIndex(QMLocalizationLanguage language) {
    return static_cast<std::size_t>(language);
}

// The language code (raw value): "ko", "en", "ja", "zh-Hans", "zh-Hant", "fr", "de", "es", "it",
// "pt-BR", "ru". It is also the name of a language's table file.
constexpr std::string_view QMLocalizationLanguageCode(QMLocalizationLanguage language) {
    constexpr std::array<std::string_view, kQMLocalizationLanguageCount> codes = {
        "ko", "en", "ja", "zh-Hans", "zh-Hant", "fr", "de", "es", "it", "pt-BR", "ru"};
    return codes[QMLocalizationLanguageIndex(language)];
}

// The language's own name, as the language list shows it.
constexpr std::string_view QMLocalizationLanguageDisplayName(QMLocalizationLanguage language) {
    constexpr std::array<std::string_view, kQMLocalizationLanguageCount> names = {
        "한국어",  "English", "日本語",   "简体中文",  "繁體中文", "Français",
        "Deutsch", "Español", "Italiano", "Português", "Русский"};
    return names[QMLocalizationLanguageIndex(language)];
}

// The language whose code is exactly `code` (whole string, case-sensitive), or none: "pt", "zh"
// and "EN" name no language.
constexpr std::optional<QMLocalizationLanguage> QMLocalizationLanguageFromCode(std::string_view code) {
    for (const auto language : kQMLocalizationLanguageAllCases) {
        if (QMLocalizationLanguageCode(language) == code) {
            return language;
        }
    }
    return std::nullopt;
}
