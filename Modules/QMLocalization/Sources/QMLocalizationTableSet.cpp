#include "QMLocalizationTableSet.h"

#include <QMBase/QMNoDestructor.h>

namespace {

QMLocalizationLanguageTables buildSource(const QMLocalizationCatalog& catalog,
                                         const QMLocalizationCatalogSource& source) {
    QMLocalizationLanguageTables result;
    for (const auto& part : source.parts) {
        for (const auto& table : part.tables) {
            auto& target = result.table(table.language);
            for (const auto& entry : table.entries) {
                target.insert_or_assign(catalog.key(entry), catalog.text(entry));
            }
        }
    }
    return result;
}

} // namespace

QMLocalizationTableSet::QMLocalizationTableSet(const QMLocalizationCatalog& catalog)
    : catalog_(catalog), sources_(std::make_unique<SourceSlot[]>(catalog.sources.size())) {}

const QMLocalizationLanguageTables& QMLocalizationTableSet::sourceStrings(std::size_t index) const {
    SourceSlot& slot = sources_[index];
    std::call_once(slot.once, [&] { slot.tables = buildSource(catalog_, catalog_.sources[index]); });
    return slot.tables;
}

const QMLocalizationLanguageTables& QMLocalizationTableSet::sourceStrings(std::string_view sourceName) const {
    if (const QMLocalizationCatalogSource* source = catalog_.source(sourceName)) {
        return sourceStrings(static_cast<std::size_t>(source - catalog_.sources.data()));
    }
    static QMNoDestructor<QMLocalizationLanguageTables> empty;
    return *empty;
}

const QMLocalizationLanguageTables& QMLocalizationTableSet::assembled() const {
    std::call_once(assembledOnce_, [&] {
        for (std::size_t index = 0; index < catalog_.sources.size(); ++index) {
            if (catalog_.sources[index].merged) {
                assembled_.merge(sourceStrings(index));
            }
        }
    });
    return assembled_;
}

const QMLocalizationTableSet& QMLocalizationTableSet::builtIn() {
    static QMNoDestructor<QMLocalizationTableSet> set(QMLocalizationBuiltInCatalog());
    return *set;
}
