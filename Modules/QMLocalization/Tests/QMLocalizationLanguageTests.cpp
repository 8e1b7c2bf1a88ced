#include <QMLocalization/QMLocalizationLanguage.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(QMLocalizationLanguage, CasesCodesAndNamesInOrder) {
    using L = QMLocalizationLanguage;
    struct Row {
        L language;
        std::string_view code;
        std::string_view displayName;
    };
    const Row rows[] = {
        {L::korean, "ko", "한국어"},
        {L::english, "en", "English"},
        {L::japanese, "ja", "日本語"},
        {L::simplifiedChinese, "zh-Hans", "简体中文"},
        {L::traditionalChinese, "zh-Hant", "繁體中文"},
        {L::french, "fr", "Français"},
        {L::german, "de", "Deutsch"},
        {L::spanish, "es", "Español"},
        {L::italian, "it", "Italiano"},
        {L::portuguese, "pt-BR", "Português"},
        {L::russian, "ru", "Русский"},
    };
    ASSERT_EQ(std::size(rows), kQMLocalizationLanguageAllCases.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string(rows[i].code));
        EXPECT_EQ(kQMLocalizationLanguageAllCases[i], rows[i].language);
        EXPECT_EQ(QMLocalizationLanguageIndex(rows[i].language), i);
        EXPECT_EQ(QMLocalizationLanguageCode(rows[i].language), rows[i].code);
        EXPECT_EQ(QMLocalizationLanguageDisplayName(rows[i].language), rows[i].displayName);
        EXPECT_EQ(QMLocalizationLanguageFromCode(rows[i].code), rows[i].language);
    }
}

TEST(QMLocalizationLanguage, FromCodeAcceptsOnlyTheElevenCodesExactly) {
    for (const std::string_view code :
         {"pt", "zh", "EN", "Ko", "pt-br", "pt_BR", "zh-hant", "zh_Hans", "", " en", "en ", "en-US", "nl"}) {
        SCOPED_TRACE(std::string(code));
        EXPECT_EQ(QMLocalizationLanguageFromCode(code), std::nullopt);
    }
    EXPECT_EQ(QMLocalizationLanguageFromCode("pt-BR"), QMLocalizationLanguage::portuguese);
    EXPECT_EQ(QMLocalizationLanguageFromCode("en"), QMLocalizationLanguage::english);
}

TEST(QMLocalizationLanguage, CodesAreDistinctAndUsableAsHashKeys) {
    std::set<std::string_view> codes;
    for (const auto language : kQMLocalizationLanguageAllCases) {
        codes.insert(QMLocalizationLanguageCode(language));
    }
    EXPECT_EQ(codes.size(), kQMLocalizationLanguageCount);
    EXPECT_EQ(std::hash<QMLocalizationLanguage>{}(QMLocalizationLanguage::french),
              std::hash<QMLocalizationLanguage>{}(QMLocalizationLanguage::french));
}
