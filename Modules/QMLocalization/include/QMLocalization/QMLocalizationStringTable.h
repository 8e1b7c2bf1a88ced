#pragma once
// The shape of every table source: per language, a map from key to text.
//
// Keys and texts are views of the tables compiled into the program, which live for the whole
// process, so a view may be kept. A finished table is never changed, and any thread may read it.

#include <QMLocalization/QMLocalizationLanguage.h>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

using QMLocalizationStringTable = std::unordered_map<std::string_view, std::string_view>;

class QMLocalizationLanguageTables {
public:
    // A language the source has no table for answers with an empty table.
    const QMLocalizationStringTable& table(QMLocalizationLanguage language) const {
        return tables_[QMLocalizationLanguageIndex(language)];
    }
    QMLocalizationStringTable& table(QMLocalizationLanguage language) {
        return tables_[QMLocalizationLanguageIndex(language)];
    }

    // The text of `key` in that language's own table, or none.
    std::optional<std::string_view> find(std::string_view key, QMLocalizationLanguage language) const {
        const auto& languageTable = table(language);
        const auto found = languageTable.find(key);
        if (found == languageTable.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Adds every entry of `other` per language; on an equal key the text of `other` wins.
    void merge(const QMLocalizationLanguageTables& other) {
        for (const auto language : kQMLocalizationLanguageAllCases) {
            auto& target = table(language);
            for (const auto& [key, text] : other.table(language)) {
                target.insert_or_assign(key, text);
            }
        }
    }

private:
    std::array<QMLocalizationStringTable, kQMLocalizationLanguageCount> tables_;
};
