#pragma once
// The system locale's language and script codes, and the interface language they choose.
//
// On Linux the locale a program's messages follow is named by LC_ALL, then LC_MESSAGES, then LANG
// (the first one set and not empty). Its name has the form language[_territory][.codeset][@modifier]
// ("zh_TW.UTF-8", "pt_PT", "C"); a BCP 47 style name with a script ("zh-Hant-HK", "zh_Hans_CN") is
// read too. When a Chinese locale names no script, the script is the one its region writes by
// convention: Traditional ("Hant") for Taiwan, Hong Kong and Macao, Simplified ("Hans") for any
// other region, and none without a region.
//
// Pure functions except QMSystemLocaleCodes, which reads the environment; all may be called from
// any thread (the environment must not be changed concurrently).

#include <QMLocalization/QMLocalizationLanguage.h>
#include <string>
#include <string_view>

struct QMLocaleCodes {
    // The language code as the locale writes it ("zh", "pt"); empty for "C", "POSIX" or none.
    std::string languageCode;
    // A four-letter script code in title case ("Hant", "Hans"), or empty.
    std::string scriptCode;

    friend bool operator==(const QMLocaleCodes&, const QMLocaleCodes&) = default;
};

QMLocaleCodes QMLocaleCodesFromName(std::string_view localeName);

// The codes of the locale the environment names; empty codes when none is named.
QMLocaleCodes QMSystemLocaleCodes();

// "ko" korean, "ja" japanese, "fr" french, "de" german, "es" spanish, "it" italian, "pt" (any
// region) portuguese, "ru" russian; "zh" traditionalChinese with the script "Hant" and
// simplifiedChinese otherwise; any other code, the empty one included, english. The comparisons
// are whole-string and case-sensitive.
QMLocalizationLanguage QMLocalizationLanguageForLocale(const QMLocaleCodes& codes);
