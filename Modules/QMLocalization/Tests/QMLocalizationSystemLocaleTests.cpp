#include <QMLocalization/QMLocalizationSystemLocale.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(QMLocalizationSystemLocale, LocaleNamesGiveLanguageAndScriptCodes) {
    struct Row {
        const char* name;
        QMLocaleCodes codes;
    };
    const Row rows[] = {
        {"ko_KR.UTF-8", {"ko", ""}},
        {"en_US.UTF-8", {"en", ""}},
        {"de_DE@euro", {"de", ""}},
        {"pt_PT.UTF-8", {"pt", ""}},
        {"zh_TW.UTF-8", {"zh", "Hant"}},
        {"zh_HK.UTF-8", {"zh", "Hant"}},
        {"zh_MO", {"zh", "Hant"}},
        {"zh_CN.GB18030", {"zh", "Hans"}},
        {"zh_SG", {"zh", "Hans"}},
        {"zh", {"zh", ""}},
        {"zh-Hant-HK", {"zh", "Hant"}},
        {"zh_Hans_TW", {"zh", "Hans"}},
        {"zh-hant", {"zh", "Hant"}},
        {"sr_RS@latin", {"sr", ""}},
        {"nl_NL.UTF-8", {"nl", ""}},
        {"C", {"", ""}},
        {"C.UTF-8", {"", ""}},
        {"POSIX", {"", ""}},
        {"", {"", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMLocaleCodesFromName(row.name), row.codes);
    }
}

TEST(QMLocalizationSystemLocale, CodesChooseTheLanguage) {
    using L = QMLocalizationLanguage;
    struct Row {
        QMLocaleCodes codes;
        L language;
    };
    const Row rows[] = {
        {{"ko", ""}, L::korean},
        {{"ja", ""}, L::japanese},
        {{"fr", ""}, L::french},
        {{"de", ""}, L::german},
        {{"es", ""}, L::spanish},
        {{"it", ""}, L::italian},
        {{"pt", ""}, L::portuguese},
        {{"ru", ""}, L::russian},
        {{"zh", "Hant"}, L::traditionalChinese},
        {{"zh", "Hans"}, L::simplifiedChinese},
        {{"zh", ""}, L::simplifiedChinese},
        {{"zh", "Latn"}, L::simplifiedChinese},
        {{"en", ""}, L::english},
        {{"nl", ""}, L::english},
        {{"", ""}, L::english},
        // Whole-string, case-sensitive.
        {{"KO", ""}, L::english},
        {{"pt-BR", ""}, L::english},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codes.languageCode + "/" + row.codes.scriptCode);
        EXPECT_EQ(QMLocalizationLanguageForLocale(row.codes), row.language);
    }
}

TEST(QMLocalizationSystemLocale, EnvironmentPrecedenceIsLcAllThenLcMessagesThenLang) {
    const qm_test::ScopedEnvironmentVariable lcAll("LC_ALL", nullptr);
    const qm_test::ScopedEnvironmentVariable lcMessages("LC_MESSAGES", nullptr);
    const qm_test::ScopedEnvironmentVariable lang("LANG", nullptr);
    const auto codes = [&](const char* all, const char* messages, const char* language) {
        lcAll.set(all);
        lcMessages.set(messages);
        lang.set(language);
        return QMSystemLocaleCodes();
    };
    EXPECT_EQ(codes("fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8").languageCode, "fr");
    EXPECT_EQ(codes(nullptr, "de_DE.UTF-8", "ja_JP.UTF-8").languageCode, "de");
    EXPECT_EQ(codes("", "", "ja_JP.UTF-8").languageCode, "ja");
    EXPECT_EQ(codes(nullptr, nullptr, "zh_TW.UTF-8"), (QMLocaleCodes{"zh", "Hant"}));
    EXPECT_EQ(codes(nullptr, nullptr, nullptr), QMLocaleCodes{});
}
