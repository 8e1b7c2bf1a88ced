#include "QMLocalizationFixture.h"
#include "QMLocalizationTableSet.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
using L = QMLocalizationLanguage;
}

TEST(QMLocalizationCatalog, GeneratorKeepsSourcesPartsAndFilesInOrder) {
    const auto& catalog = QMLocalizationFixtureCatalog();
    ASSERT_EQ(catalog.sources.size(), 4u);
    EXPECT_EQ(catalog.sources[0].name, "Main");
    EXPECT_EQ(catalog.sources[1].name, "Supplement");
    EXPECT_EQ(catalog.sources[2].name, "Feature");
    EXPECT_EQ(catalog.sources[3].name, "Legal");
    EXPECT_TRUE(catalog.sources[0].merged);
    EXPECT_FALSE(catalog.sources[3].merged);

    const auto& parts = catalog.sources[1].parts;
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "base");
    EXPECT_EQ(parts[1].name, "first");
    EXPECT_EQ(parts[2].name, "missing");
    EXPECT_TRUE(parts[2].tables.empty());
    EXPECT_EQ(parts[3].name, "second");
    // Tables are in language order whatever the file names sort to.
    ASSERT_EQ(parts[3].tables.size(), 5u);
    EXPECT_EQ(parts[3].tables[0].language, L::korean);
    EXPECT_EQ(parts[3].tables[1].language, L::english);
    EXPECT_EQ(parts[3].tables[2].language, L::japanese);
    EXPECT_EQ(parts[3].tables[3].language, L::french);
    EXPECT_EQ(parts[3].tables[4].language, L::german);
    EXPECT_EQ(parts[3].tables[1].origin, "Supplement/second/en.strings");

    // A source without parts has one unnamed part; its entries keep the file's order.
    ASSERT_EQ(catalog.sources[0].parts.size(), 1u);
    EXPECT_EQ(catalog.sources[0].parts[0].name, "");
    const auto& mainEnglish = catalog.sources[0].parts[0].tables[1];
    ASSERT_EQ(mainEnglish.language, L::english);
    ASSERT_FALSE(mainEnglish.entries.empty());
    EXPECT_EQ(catalog.key(mainEnglish.entries[0]), "common.ok");
    EXPECT_EQ(catalog.text(mainEnglish.entries[0]), "OK");
}

TEST(QMLocalizationCatalog, TextsSurviveTheGeneratorByteForByte) {
    QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
    const auto& source = tables.sourceStrings("Main");
    EXPECT_EQ(source.find("escapes", L::english), "Say \"hi\"?\t\\ \xF0\x9F\x98\x80 \xC3\xA9\nnext");
    EXPECT_EQ(source.find("only.korean", L::korean), "한국어만");
    EXPECT_EQ(source.find("percent.plain", L::english), "100% sure");
}

TEST(QMLocalizationTableSet, PartsMergeInOrderAndTheLaterTextWins) {
    QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
    const auto& supplement = tables.sourceStrings("Supplement");
    EXPECT_EQ(supplement.find("family.shared", L::english), "second");
    EXPECT_EQ(supplement.find("supplement.base.key", L::french), "base fr");
    EXPECT_EQ(supplement.find("source.trigger.desc.hud_rec", L::japanese), "hudRec ja");
    // A language the source has no file for is an empty table.
    EXPECT_TRUE(supplement.table(L::russian).empty());
    EXPECT_TRUE(tables.sourceStrings("NoSuchSource").table(L::english).empty());
}

TEST(QMLocalizationTableSet, SourcesMergeInOrderAndStandaloneSourcesStayOut) {
    QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
    const auto& assembled = tables.assembled();
    struct Row {
        const char* key;
        L language;
        std::optional<std::string_view> text;
    };
    const Row rows[] = {
        // The supplement replaces the main text in every language it has a text for...
        {"source.trigger.desc.hud_rec", L::english, "hudRec en"},
        {"source.trigger.desc.hud_rec", L::korean, "hudRec ko"},
        {"source.trigger.desc.hud_rec", L::french, "hudRec fr"},
        // ...and only there.
        {"log.record.start_failed", L::french, "fr supplement %@"},
        {"log.record.start_failed", L::english, "%@ recording did not start"},
        {"override.by.feature", L::english, "feature"},
        {"override.by.feature", L::korean, "메인"},
        // Keys the main table lacks are supplied by later sources.
        {"playback.saved_ranges.export_succeeded", L::french, "Exporté : %@"},
        {"playback.settings.nosource", L::french, std::nullopt},
        // The legal texts are never merged.
        {"terms", L::english, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::string(QMLocalizationLanguageCode(row.language)));
        EXPECT_EQ(assembled.find(row.key, row.language), row.text);
        EXPECT_EQ(tables.directTranslation(row.key, row.language), row.text);
    }
}

TEST(QMLocalizationTableSet, ConcurrentFirstUseBuildsOneTable) {
    for (int round = 0; round < 20; ++round) {
        QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
        std::vector<const QMLocalizationLanguageTables*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            threads.emplace_back([&, i] {
                seen[i] = &tables.assembled();
                EXPECT_EQ(tables.assembled().find("common.ok", L::korean), "확인");
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (const auto* table : seen) {
            EXPECT_EQ(table, &tables.assembled());
        }
    }
}
