// How the program's own tables behave once merged: which source wins where two define a key,
// which keys fall back to English, and texts formatted with the arguments their callers pass.
#include "QMLocalizationCatalog.h"
#include "QMLocalizationTableSet.h"

#include <QMLocalization/LocalizationManager.h>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace {

// The texts of one part of a source in one language, as its table file holds them.
std::map<std::string, std::string> partTexts(std::string_view source, std::string_view part,
                                             QMLocalizationLanguage language) {
    std::map<std::string, std::string> texts;
    const auto& catalog = QMLocalizationBuiltInCatalog();
    const auto* found = catalog.source(source);
    if (found == nullptr) {
        return texts;
    }
    for (const auto& candidate : found->parts) {
        if (candidate.name != part) {
            continue;
        }
        for (const auto& table : candidate.tables) {
            if (table.language != language) {
                continue;
            }
            for (const auto& entry : table.entries) {
                texts.emplace(catalog.key(entry), catalog.text(entry));
            }
        }
    }
    return texts;
}

TEST(ProgramTables, TheHUDRecordFamilyReplacesTheMainTextsInEveryLanguage) {
    for (const auto language : kQMLocalizationLanguageAllCases) {
        const auto family = partTexts("LocalizationSupplement", "hudRec", language);
        for (const char* key : {"source.trigger.desc.hud_rec", "inspector.hud_ocr.hint"}) {
            ASSERT_TRUE(family.contains(key)) << key << " " << QMLocalizationLanguageCode(language);
            EXPECT_EQ(LocalizationManager::directTranslation(key, language),
                      std::optional<std::string_view>(family.at(key)))
                << key << " " << QMLocalizationLanguageCode(language);
        }
    }
}

TEST(ProgramTables, TheRecordRangeFamilyRepeatsTheMainTextsInKoreanAndEnglish) {
    for (const auto language : {QMLocalizationLanguage::korean, QMLocalizationLanguage::english}) {
        const auto family = partTexts("LocalizationSupplement", "recRangeMark", language);
        std::map<std::string, std::string> main;
        for (const char* part : {"recording", "window", "media"}) {
            main.merge(partTexts("Main", part, language));
        }
        int repeated = 0;
        for (const auto& [key, text] : family) {
            if (const auto found = main.find(key); found != main.end()) {
                ++repeated;
                EXPECT_EQ(found->second, text) << key << " " << QMLocalizationLanguageCode(language);
            }
        }
        EXPECT_EQ(repeated, 42) << QMLocalizationLanguageCode(language);
    }
}

TEST(ProgramTables, KeysWithoutATranslationShowTheirEnglishText) {
    const LocalizationManager german(QMLocalizationTableSet::builtIn(), QMLocalizationLanguage::german);
    for (const char* key : {"log.record.finalized_after_disconnect", "slate.script.type_more",
                            "playback.settings.help", "playback.settings.nosource"}) {
        const auto english = LocalizationManager::directTranslation(key, QMLocalizationLanguage::english);
        ASSERT_TRUE(english.has_value()) << key;
        EXPECT_FALSE(LocalizationManager::hasDirectTranslation(key, QMLocalizationLanguage::german)) << key;
        EXPECT_EQ(german.t(key), std::string(*english)) << key;
    }
    // Every other activity-log line of the same group is in German.
    EXPECT_NE(german.t("log.record.start_failed"),
              std::string(*LocalizationManager::directTranslation("log.record.start_failed",
                                                                  QMLocalizationLanguage::english)));
}

TEST(ProgramTables, DefaultNoteChipsAreTheCurrentLanguagesOwn) {
    for (const auto language : kQMLocalizationLanguageAllCases) {
        const auto chips = LocalizationManager::directTranslation("notechip.defaults", language);
        ASSERT_TRUE(chips.has_value()) << QMLocalizationLanguageCode(language);
        EXPECT_EQ(std::count(chips->begin(), chips->end(), ','), 3) << *chips;
    }
    EXPECT_NE(LocalizationManager::directTranslation("notechip.defaults", QMLocalizationLanguage::korean),
              LocalizationManager::directTranslation("notechip.defaults", QMLocalizationLanguage::english));
}

TEST(ProgramTables, ActivityLogLinesFormatWithTheirCallersArguments) {
    for (const auto language : kQMLocalizationLanguageAllCases) {
        const LocalizationManager manager(QMLocalizationTableSet::builtIn(), language);
        const std::int64_t recorded = 4'000'000'000LL;
        const auto line = manager.t("log.record.integrity_mismatch",
                                    {"CAM A", recorded, std::int64_t{4'000'000'002LL}, std::int64_t{1}});
        EXPECT_NE(line, "log.record.integrity_mismatch") << QMLocalizationLanguageCode(language);
        EXPECT_NE(line.find("4000000000"), std::string::npos) << line;
        EXPECT_NE(line.find("CAM A"), std::string::npos) << line;

        const auto fill = manager.t("log.capture.mxf_gap_filled",
                                    {"CAM B", 0.5, 0.25, 0.125, std::uint64_t{7}, std::uint64_t{9}});
        EXPECT_NE(fill, "log.capture.mxf_gap_filled") << QMLocalizationLanguageCode(language);
    }
}

} // namespace
