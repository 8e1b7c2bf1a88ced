#include "QMLocalizationFixture.h"
#include "QMLocalizationTableSet.h"

#include <QMLocalization/LocalizationManager.h>
#include <QMLocalization/QMBridgeErrorLocalizer.h>
#include <QMLocalization/QMLocalizationSystemLocale.h>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using L = QMLocalizationLanguage;

const QMLocalizationTableSet& fixtureTables() {
    static const QMLocalizationTableSet tables(QMLocalizationFixtureCatalog());
    return tables;
}

} // namespace

TEST(LocalizationManager, LookupFallsBackToEnglishThenKoreanThenTheKey) {
    struct Row {
        const char* name;
        L language;
        const char* key;
        const char* expected;
    };
    const Row rows[] = {
        {"own language", L::french, "common.ok", "D'accord"},
        {"missing in French gives English", L::french, "playback.settings.nosource", "No source selected"},
        {"missing in Japanese gives English", L::japanese, "playback.settings.nosource",
         "No source selected"},
        {"missing in English too gives Korean", L::french, "only.korean", "한국어만"},
        {"Korean current", L::korean, "playback.settings.nosource", "소스가 선택되지 않음"},
        {"missing everywhere gives the key", L::german, "no.such.key", "no.such.key"},
        {"supplement family replaces the main text", L::german, "source.trigger.desc.hud_rec", "hudRec de"},
        {"supplement family replaces the main text in Korean", L::korean, "source.trigger.desc.hud_rec",
         "hudRec ko"},
        {"language without any table", L::russian, "common.ok", "OK"},
        {"legal texts are not looked up", L::english, "terms", "terms"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalizationManager manager(fixtureTables(), row.language);
        EXPECT_EQ(manager.t(row.key), row.expected);
    }
}

TEST(LocalizationManager, FormatsTheLookedUpTextWithoutLocale) {
    struct Row {
        const char* name;
        L language;
        const char* key;
        std::vector<QMLocalizationFormatArgument> arguments;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"English", L::english, "files.count", {3, "Card A"}, "3 files in Card A"},
        {"Korean", L::korean, "files.count", {3, "Card A"}, "파일 3개 — Card A"},
        {"positional pair", L::english, "record_flag.cell", {"bit 3", "on"}, "bit 3 of on"},
        {"positional pair reordered", L::french, "record_flag.cell", {"bit 3", "on"}, "on de bit 3"},
        {"numbers",
         L::english,
         "gain.db",
         {-6.05, 0.0125, 240u, -2},
         "Gain -6.0 dB, drift 0.013, 240 frames, offset -2"},
        {"percent sign", L::english, "percent.formatted", {50}, "50% done"},
        {"missing key is its own format", L::english, "no.such.key", {}, "no.such.key"},
        {"type mismatch gives the key", L::english, "files.count", {"3", "Card A"}, "files.count"},
        {"count mismatch gives the key", L::english, "files.count", {3}, "files.count"},
        {"lone percent of a looked-up text gives the key", L::english, "percent.plain", {}, "percent.plain"},
        {"arguments for a key without text give the key", L::english, "no.such.key", {1}, "no.such.key"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalizationManager manager(fixtureTables(), row.language);
        EXPECT_EQ(manager.t(row.key, row.arguments), row.expected);
    }
    const LocalizationManager manager(fixtureTables(), L::english);
    EXPECT_EQ(manager.t("files.count", {7, "B"}), "7 files in B");
}

TEST(LocalizationManager, ChangingTheLanguageNotifiesObserversAndChangesLookups) {
    LocalizationManager manager(fixtureTables(), L::english);
    std::vector<std::pair<LocalizationManager::LanguageChangePhase, L>> heard;
    std::vector<L> storedDuringWillChange;
    auto observation = manager.observeLanguage([&](auto phase, L language) {
        heard.emplace_back(phase, language);
        if (phase == LocalizationManager::LanguageChangePhase::willChange) {
            storedDuringWillChange.push_back(manager.currentLanguage());
        }
    });
    EXPECT_EQ(manager.t("common.ok"), "OK");

    manager.setCurrentLanguage(L::french);
    EXPECT_EQ(manager.currentLanguage(), L::french);
    EXPECT_EQ(manager.t("common.ok"), "D'accord");
    using Phase = LocalizationManager::LanguageChangePhase;
    const std::vector<std::pair<Phase, L>> expected = {{Phase::willChange, L::english},
                                                       {Phase::didChange, L::french}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(storedDuringWillChange, std::vector<L>{L::english});

    observation.cancel();
    manager.setCurrentLanguage(L::korean);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(manager.t("common.ok"), "확인");
}

TEST(LocalizationManager, ObservationEndsWithItsTokenEvenAfterTheManager) {
    int calls = 0;
    LocalizationLanguageObservation outlives;
    {
        LocalizationManager manager(fixtureTables(), L::english);
        {
            auto scoped = manager.observeLanguage([&](auto, L) { ++calls; });
            manager.setCurrentLanguage(L::german);
        }
        manager.setCurrentLanguage(L::spanish);
        outlives = manager.observeLanguage([&](auto, L) { ++calls; });
        // An observer may read the language from inside a notification without deadlock.
        auto reentrant =
            manager.observeLanguage([&](auto, L) { EXPECT_NO_THROW((void)manager.currentLanguage()); });
        manager.setCurrentLanguage(L::italian);
    }
    EXPECT_EQ(calls, 4);
    // Destroying the token after its manager is safe.
    outlives = LocalizationLanguageObservation();
}

TEST(LocalizationManager, ConcurrentLookupsWhileTheLanguageChanges) {
    LocalizationManager manager(fixtureTables(), L::english);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 6; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto text = manager.t("common.ok");
                if (text != "OK" && text != "D'accord" && text != "확인") {
                    ++unexpected;
                }
                if (manager.t("files.count", {1, "x"}).empty()) {
                    ++unexpected;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        manager.setCurrentLanguage(i % 3 == 0 ? L::french : (i % 3 == 1 ? L::korean : L::english));
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(unexpected.load(), 0);
}

TEST(LocalizationManager, SharedInstanceFollowsTheSystemLocaleAtCreation) {
    // The shared instance is created once per process, so each case runs in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row {
        const char* locale;
        L language;
    };
    const Row rows[] = {
        {"zh_TW.UTF-8", L::traditionalChinese},
        {"zh_CN.UTF-8", L::simplifiedChinese},
        {"zh", L::simplifiedChinese},
        {"pt_PT.UTF-8", L::portuguese},
        {"nl_NL.UTF-8", L::english},
        {"C", L::english},
        {"ko_KR.UTF-8", L::korean},
        {"ru_RU.UTF-8", L::russian},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EXIT(
            {
                ::unsetenv("LC_MESSAGES");
                ::unsetenv("LANG");
                ::setenv("LC_ALL", row.locale, 1);
                const bool chosen = LocalizationManager::shared().currentLanguage() == row.language;
                // Changing the environment afterwards changes nothing: the language is fixed at creation.
                ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
                const bool kept = LocalizationManager::shared().currentLanguage() == row.language;
                std::exit(chosen && kept ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(QMBridgeErrorLocalizer, AnswersThroughTheSharedManager) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("LC_ALL", "en_US.UTF-8", 1);
            const bool english = QMBridgeErrorLocalizer::localizedString(
                                     "settings.general.language.system") == "Follows the system language";
            const bool missing = QMBridgeErrorLocalizer::localizedString("error.bridge.no_such_text") ==
                                 "error.bridge.no_such_text";
            std::exit(english && missing ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LocalizationManager, DirectTranslationOfTheProgramTablesHasNoFallback) {
    EXPECT_TRUE(LocalizationManager::hasDirectTranslation("settings.general.language", L::english));
    EXPECT_EQ(LocalizationManager::directTranslation("settings.general.language", L::english), "Language");
    EXPECT_FALSE(LocalizationManager::hasDirectTranslation("no.such.key", L::english));
    EXPECT_EQ(LocalizationManager::directTranslation("no.such.key", L::korean), std::nullopt);
}
