#pragma once
// The tables of one catalogue, assembled on first use: each source's own tables (its parts merged
// in order) and the assembled table of every merged source (in catalogue order, later text wins).
//
// Each result is built exactly once, under a one-time initialisation, and never changes after;
// any thread may ask for it and read it without locking. The catalogue must outlive the set.

#include "QMLocalizationCatalog.h"

#include <QMLocalization/QMLocalizationStringTable.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

class QMLocalizationTableSet {
public:
    explicit QMLocalizationTableSet(const QMLocalizationCatalog& catalog);

    QMLocalizationTableSet(const QMLocalizationTableSet&) = delete;
    QMLocalizationTableSet& operator=(const QMLocalizationTableSet&) = delete;

    const QMLocalizationCatalog& catalog() const { return catalog_; }

    // The tables of the named source with its parts merged; empty tables for an unknown name.
    const QMLocalizationLanguageTables& sourceStrings(std::string_view sourceName) const;

    // Every merged source merged in catalogue order.
    const QMLocalizationLanguageTables& assembled() const;

    // The key's text in the assembled table of `language` itself, or none.
    std::optional<std::string_view> directTranslation(std::string_view key,
                                                      QMLocalizationLanguage language) const {
        return assembled().find(key, language);
    }

    // The set of the tables compiled into the program; lives for the whole process.
    static const QMLocalizationTableSet& builtIn();

private:
    struct SourceSlot {
        std::once_flag once;
        QMLocalizationLanguageTables tables;
    };

    const QMLocalizationLanguageTables& sourceStrings(std::size_t index) const;

    const QMLocalizationCatalog& catalog_;
    std::unique_ptr<SourceSlot[]> sources_;
    mutable std::once_flag assembledOnce_;
    mutable QMLocalizationLanguageTables assembled_;
};
