#pragma once
// The table sources merged after the main tables, each in its own right: every one answers its
// own per-language tables (`strings`), built once on first use and never changed. LocalizationManager
// merges them in this order, the later text winning on an equal key. Any thread; the tables live
// for the whole process.

#include <QMLocalization/QMLocalizationStringTable.h>

// Texts added after the main tables: a base and its families, merged per language in their order.
class LocalizationSupplement {
public:
    static const QMLocalizationLanguageTables& strings();
};

// Cloud delivery and NDI settings texts.
class NetworkCloudLocalization {
public:
    static const QMLocalizationLanguageTables& strings();
};

// Texts of the hardware front-panel meter setting.
class HardwareFrontMeterLocalization {
public:
    static const QMLocalizationLanguageTables& strings();
};

// Texts of the object cut-out feature.
class ObjectCutoutLocalization {
public:
    static const QMLocalizationLanguageTables& strings();
};

// Texts of the accent colour setting.
class AccentColorLocalization {
public:
    static const QMLocalizationLanguageTables& strings();
};
