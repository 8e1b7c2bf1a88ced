#include "QMLegalLocalizationLookup.h"
#include "QMLocalizationTableSet.h"

#include <QMLocalization/QMLegalLocalization.h>

namespace {

constexpr std::array<std::string_view, QMLegalLocalization::kKeyCount> kRawValues = {"cloudTitle",
                                                                                     "connectTitle",
                                                                                     "applyTitle",
                                                                                     "accountAccess",
                                                                                     "uploadUse",
                                                                                     "localStorage",
                                                                                     "disconnectMeaning",
                                                                                     "continueConnect",
                                                                                     "continueApply",
                                                                                     "cancel",
                                                                                     "details",
                                                                                     "publicPolicy",
                                                                                     "terms",
                                                                                     "close",
                                                                                     "missingDocument",
                                                                                     "providerRevokePending",
                                                                                     "localCleanupPending",
                                                                                     "retryRevoke",
                                                                                     "forgetLocal",
                                                                                     "forgetTitle",
                                                                                     "forgetWarning"};

constexpr std::array<QMLegalLocalization::Key, QMLegalLocalization::kKeyCount> makeAllKeys() {
    std::array<QMLegalLocalization::Key, QMLegalLocalization::kKeyCount> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<QMLegalLocalization::Key>(i);
    }
    return keys;
}

constexpr auto kAllKeys = makeAllKeys();

} // namespace

const std::array<QMLegalLocalization::Key, QMLegalLocalization::kKeyCount>& QMLegalLocalization::allKeys() {
    return kAllKeys;
}

std::string_view QMLegalLocalization::rawValue(Key key) {
    return kRawValues[static_cast<std::size_t>(key)];
}

std::optional<QMLegalLocalization::Key> QMLegalLocalization::keyFromRawValue(std::string_view raw) {
    for (const auto key : kAllKeys) {
        if (rawValue(key) == raw) {
            return key;
        }
    }
    return std::nullopt;
}

const QMLocalizationLanguageTables& QMLegalLocalization::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("QMLegalLocalization");
}

std::string_view QMLegalLocalization::text(Key key, QMLocalizationLanguage language) {
    return QMLegalLocalizationText(strings(), key, language);
}

std::string_view QMLegalLocalizationText(const QMLocalizationLanguageTables& tables,
                                         QMLegalLocalization::Key key, QMLocalizationLanguage language) {
    const std::string_view raw = QMLegalLocalization::rawValue(key);
    if (const auto found = tables.find(raw, language)) {
        return *found;
    }
    return tables.find(raw, QMLocalizationLanguage::english).value_or(raw);
}
