#pragma once
// The legal text lookup over a given table (the program's own, or a test's). Pure; any thread.

#include <QMLocalization/QMLegalLocalization.h>

// The key's text in `language`, else in English, else the key's raw value.
std::string_view QMLegalLocalizationText(const QMLocalizationLanguageTables& tables,
                                         QMLegalLocalization::Key key, QMLocalizationLanguage language);
