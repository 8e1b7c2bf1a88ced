#pragma once
// The cloud data disclosure texts, kept apart from every other table: the legal documents view and
// the cloud delivery settings show them, and they are never merged into the lookup of
// LocalizationManager. Built once on first use; any thread.

#include <QMLocalization/QMLocalizationLanguage.h>
#include <QMLocalization/QMLocalizationStringTable.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class QMLegalLocalization {
public:
    // In this order; the raw value of a key is its case name ("cloudTitle"), which is also its key
    // in the table files.
    enum class Key : std::uint8_t {
        cloudTitle,
        connectTitle,
        applyTitle,
        accountAccess,
        uploadUse,
        localStorage,
        disconnectMeaning,
        continueConnect,
        continueApply,
        cancel,
        details,
        publicPolicy,
        terms,
        close,
        missingDocument,
        providerRevokePending,
        localCleanupPending,
        retryRevoke,
        forgetLocal,
        forgetTitle,
        forgetWarning,
    };
    static constexpr std::size_t kKeyCount = 21;

    static const std::array<Key, kKeyCount>& allKeys();
    static std::string_view rawValue(Key key);
    static std::optional<Key> keyFromRawValue(std::string_view rawValue);

    // The key's text in `language`, else its English text. Every key has an English text; should a
    // table lack one, the key's raw value stands in, so a text always results. The view lives for
    // the whole process.
    static std::string_view text(Key key, QMLocalizationLanguage language);

    // The whole table: per language, raw value to text.
    static const QMLocalizationLanguageTables& strings();
};
