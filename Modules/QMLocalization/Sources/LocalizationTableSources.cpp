#include "QMLocalizationTableSet.h"

#include <QMLocalization/LocalizationTableSources.h>

// Each name is the source's folder under Resources/ and its line in TableSources.txt.

const QMLocalizationLanguageTables& LocalizationSupplement::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("LocalizationSupplement");
}

const QMLocalizationLanguageTables& NetworkCloudLocalization::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("NetworkCloudLocalization");
}

const QMLocalizationLanguageTables& HardwareFrontMeterLocalization::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("HardwareFrontMeterLocalization");
}

const QMLocalizationLanguageTables& ObjectCutoutLocalization::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("ObjectCutoutLocalization");
}

const QMLocalizationLanguageTables& AccentColorLocalization::strings() {
    return QMLocalizationTableSet::builtIn().sourceStrings("AccentColorLocalization");
}
