#include "QMLegalLocalizationLookup.h"
#include "QMLocalizationFixture.h"
#include "QMLocalizationTableSet.h"

#include <QMLocalization/QMLegalLocalization.h>
#include <gtest/gtest.h>

using Key = QMLegalLocalization::Key;
using L = QMLocalizationLanguage;

TEST(QMLegalLocalization, KeysInOrderWithTheirRawValues) {
    const std::vector<std::string_view> expected = {"cloudTitle",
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
    const auto& keys = QMLegalLocalization::allKeys();
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(keys[i]), i);
        EXPECT_EQ(QMLegalLocalization::rawValue(keys[i]), expected[i]);
        EXPECT_EQ(QMLegalLocalization::keyFromRawValue(expected[i]), keys[i]);
    }
    EXPECT_EQ(QMLegalLocalization::keyFromRawValue("Terms"), std::nullopt);
    EXPECT_EQ(QMLegalLocalization::keyFromRawValue(""), std::nullopt);
}

TEST(QMLegalLocalization, TextFallsBackToEnglish) {
    const QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
    const auto& legal = tables.sourceStrings("Legal");
    EXPECT_EQ(QMLegalLocalizationText(legal, Key::terms, L::russian), "Условия использования");
    EXPECT_EQ(QMLegalLocalizationText(legal, Key::terms, L::english), "Terms of Use");
    EXPECT_EQ(QMLegalLocalizationText(legal, Key::cancel, L::russian), "Cancel");
    EXPECT_EQ(QMLegalLocalizationText(legal, Key::cancel, L::japanese), "Cancel");
    // Only while a table lacks an English text does the raw value stand in.
    EXPECT_EQ(QMLegalLocalizationText(legal, Key::forgetWarning, L::russian), "forgetWarning");
}

TEST(QMLegalLocalization, ProgramTableAlwaysGivesAText) {
    for (const auto key : QMLegalLocalization::allKeys()) {
        for (const auto language : kQMLocalizationLanguageAllCases) {
            EXPECT_FALSE(QMLegalLocalization::text(key, language).empty());
        }
    }
}
