#include "QMLocalizationFixture.h"
#include "QMLocalizationTableAudit.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(QMLocalizationTableAudit, FindsEveryFaultPlantedInTheFixtures) {
    const auto& catalog = QMLocalizationFixtureCatalog();
    const std::vector<QMLocalizationAuditFinding> duplicates = {
        {"Supplement/second/en.strings", "family.shared",
         "key already defined in Supplement/first/en.strings"},
    };
    EXPECT_EQ(QMLocalizationAuditDuplicateKeys(catalog), duplicates);

    const std::vector<QMLocalizationAuditFinding> placeholders = {
        {"Main/ko.strings", "only.korean", "no English text to compare against"},
        {"Supplement/base/fr.strings", "playback.saved_ranges.export_succeeded",
         "no English text to compare against"},
        {"Feature/de.strings", "feature.count", "placeholders (%@) differ from English (%d)"},
    };
    const auto found = QMLocalizationAuditPlaceholders(catalog);
    EXPECT_EQ(found, placeholders) << QMLocalizationDescribeFindings(found);
}

TEST(QMLocalizationTableAudit, PlaceholderRules) {
    // A hand-made catalogue: English "%@ of %d" against translations that keep, reorder or break it.
    static constexpr char kBlob[] = "k"
                                    "%@ of %d"    // 1..8
                                    "%2$d / %1$@" // 9..19
                                    "%d of %@"    // 20..27
                                    "%@ of %d %d" // 28..38
                                    "%1$@ %@";    // 39..45
    static constexpr QMLocalizationCatalogEntry kEntries[] = {
        {0, 1, 1, 8}, {0, 1, 9, 11}, {0, 1, 20, 8}, {0, 1, 28, 11}, {0, 1, 39, 7},
    };
    static constexpr QMLocalizationCatalogTable kTables[] = {
        {QMLocalizationLanguage::english, "en", std::span(kEntries).subspan(0, 1)},
        {QMLocalizationLanguage::french, "fr", std::span(kEntries).subspan(1, 1)},
        {QMLocalizationLanguage::german, "de", std::span(kEntries).subspan(2, 1)},
        {QMLocalizationLanguage::spanish, "es", std::span(kEntries).subspan(3, 1)},
        {QMLocalizationLanguage::italian, "it", std::span(kEntries).subspan(4, 1)},
    };
    static constexpr QMLocalizationCatalogPart kParts[] = {{"", kTables}};
    static constexpr QMLocalizationCatalogSource kSources[] = {{"S", true, kParts}};
    const QMLocalizationCatalog catalog{std::string_view(kBlob, sizeof(kBlob) - 1), kSources};

    const auto found = QMLocalizationAuditPlaceholders(catalog);
    std::vector<std::string> origins;
    for (const auto& finding : found) {
        origins.push_back(finding.origin);
    }
    // French reorders with positions and is right; German swaps kinds, Spanish adds an argument,
    // Italian mixes positions with plain placeholders.
    EXPECT_EQ(origins, (std::vector<std::string>{"de", "es", "it"})) << QMLocalizationDescribeFindings(found);
    EXPECT_TRUE(QMLocalizationAuditDuplicateKeys(catalog).empty());
}

TEST(QMLocalizationTableAudit, ProgramTablesHaveNoDuplicateKeys) {
    const auto found = QMLocalizationAuditDuplicateKeys(QMLocalizationBuiltInCatalog());
    EXPECT_TRUE(found.empty()) << QMLocalizationDescribeFindings(found);
}

TEST(QMLocalizationTableAudit, ProgramTranslationsKeepTheEnglishPlaceholders) {
    const auto found = QMLocalizationAuditPlaceholders(QMLocalizationBuiltInCatalog());
    EXPECT_TRUE(found.empty()) << QMLocalizationDescribeFindings(found);
}

TEST(QMLocalizationTableAudit, ProgramTableSourcesAreTheExpectedOnesInMergeOrder) {
    const auto& catalog = QMLocalizationBuiltInCatalog();
    std::vector<std::string_view> merged;
    std::vector<std::string_view> standalone;
    for (const auto& source : catalog.sources) {
        (source.merged ? merged : standalone).push_back(source.name);
    }
    EXPECT_EQ(merged,
              (std::vector<std::string_view>{"Main", "LocalizationSupplement", "NetworkCloudLocalization",
                                             "HardwareFrontMeterLocalization", "ObjectCutoutLocalization",
                                             "AccentColorLocalization"}));
    EXPECT_EQ(standalone, std::vector<std::string_view>{"QMLegalLocalization"});
    const auto* supplement = catalog.source("LocalizationSupplement");
    ASSERT_NE(supplement, nullptr);
    ASSERT_EQ(supplement->parts.size(), 39u);
    EXPECT_EQ(supplement->parts.front().name, "base");
    EXPECT_EQ(supplement->parts[1].name, "sidebarAccessibility");
    EXPECT_EQ(supplement->parts[23].name, "hudRec");
    EXPECT_EQ(supplement->parts[31].name, "colorStandards");
    EXPECT_EQ(supplement->parts.back().name, "outputGeometry");
}
