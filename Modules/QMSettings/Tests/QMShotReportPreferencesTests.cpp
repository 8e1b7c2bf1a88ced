#include "ShotReport/ShotReportJSON.h"

#include <QMFoundation/QMPreferences.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/ShotReport/QMShotReportColumn.h>
#include <QMSettings/ShotReport/QMShotReportPreferences.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using C = QMShotReportColumn;
using Columns = std::vector<QMShotReportColumn>;

Columns allColumns() {
    const auto all = C::allCases();
    return {all.begin(), all.end()};
}

Columns without(Columns columns, std::initializer_list<C> removed) {
    std::erase_if(columns, [&](C column) {
        return std::find(removed.begin(), removed.end(), column) != removed.end();
    });
    return columns;
}

void store(QMUserDefaults& defaults, std::string_view text) {
    defaults.setData(std::vector<std::uint8_t>(text.begin(), text.end()),
                     QMShotReportPreferences::userDefaultsKey);
}

std::string storedText(const QMUserDefaults& defaults) {
    const auto data = defaults.dataForKey(QMShotReportPreferences::userDefaultsKey);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

} // namespace

TEST(QMShotReportColumn, TwentyColumnsWithRawValuesAndTitleKeysInTableOrder) {
    const char* raws[] = {"fps",        "sensorFPS",  "shutter",    "aperture",      "ei",
                          "nd",         "wb",         "tint",       "focusDistance", "focalLength",
                          "lens",       "sensorMode", "codec",      "colorSpace",    "reel",
                          "cameraReel", "clip",       "cameraClip", "timecode",      "thumbnail"};
    const auto all = C::allCases();
    ASSERT_EQ(all.size(), std::size(raws));
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].rawValue(), raws[index]);
        EXPECT_EQ(all[index].id(), raws[index]);
        EXPECT_EQ(all[index].titleKey(), "shotreport.column." + std::string(raws[index]));
        EXPECT_EQ(C::fromRawValue(raws[index]), all[index]);
    }
    for (const char* text : {"FPS", "frameRate", "", "thumbnail "}) {
        EXPECT_EQ(C::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(QMShotReportPreferences, DefaultsHideTheProducerlessColumns) {
    const QMShotReportPreferences preferences;
    EXPECT_EQ(preferences.order, allColumns());
    EXPECT_EQ(preferences.hidden, QMShotReportPreferences::producerless());
    EXPECT_EQ(QMShotReportPreferences::producerless(), (std::unordered_set<C>{C::sensorMode, C::codec}));
    EXPECT_EQ(preferences.visible(), without(allColumns(), {C::sensorMode, C::codec}));
}

TEST(QMShotReportPreferences, VisibleListsOrderFirstThenTheMissingColumnsEachOnce) {
    struct Case {
        const char* name;
        Columns order;
        std::unordered_set<C> hidden;
        Columns expected;
    };
    Columns lensThenFps{C::lens, C::fps};
    Columns rest = without(allColumns(), {C::lens, C::fps});
    lensThenFps.insert(lensThenFps.end(), rest.begin(), rest.end());

    const Columns all = allColumns();
    const Case cases[] = {
        {"lens and fps first", {C::lens, C::fps}, {}, lensThenFps},
        {"repeated fps shows once at its first place",
         {C::fps, C::lens, C::fps},
         {},
         [] {
             Columns expected{C::fps, C::lens};
             Columns others = without(allColumns(), {C::fps, C::lens});
             expected.insert(expected.end(), others.begin(), others.end());
             return expected;
         }()},
        {"everything hidden", all, {all.begin(), all.end()}, {}},
        {"empty order falls back to table order", {}, {C::thumbnail}, without(allColumns(), {C::thumbnail})},
        {"hidden column in order is skipped",
         {C::tint, C::wb},
         {C::tint},
         [] {
             Columns expected{C::wb};
             Columns others = without(allColumns(), {C::tint, C::wb});
             expected.insert(expected.end(), others.begin(), others.end());
             return expected;
         }()},
        {"full table order", all, {}, all},
    };
    for (const Case& c : cases) {
        QMShotReportPreferences preferences;
        preferences.order = c.order;
        preferences.hidden = c.hidden;
        EXPECT_EQ(preferences.visible(), c.expected) << c.name;
    }
}

TEST(QMShotReportPreferences, EqualityComparesOrderAsAListAndHiddenAsASet) {
    QMShotReportPreferences a;
    QMShotReportPreferences b;
    a.hidden = {C::codec, C::lens};
    b.hidden = {C::lens, C::codec};
    EXPECT_EQ(a, b);
    b.order = {C::lens};
    EXPECT_NE(a, b);
    a.order = {C::lens, C::lens};
    EXPECT_NE(a, b);
}

TEST(QMShotReportPreferences, LoadWithNothingStoredGivesTheDefaults) {
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("shotReportEmpty"));
    const auto loaded = QMShotReportPreferences::load(defaults);
    EXPECT_EQ(loaded, QMShotReportPreferences());
    EXPECT_EQ(loaded.visible().size(), 18u);
    EXPECT_FALSE(defaults.objectForKey(QMShotReportPreferences::userDefaultsKey).has_value());
}

TEST(QMShotReportPreferences, LoadReadsTheStoredObject) {
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("shotReportStored"));
    store(defaults, R"({"order": ["lens", "fps"], "hidden": [], "future": {"x": 1}})");
    const auto loaded = QMShotReportPreferences::load(defaults);
    EXPECT_EQ(loaded.order, (Columns{C::lens, C::fps}));
    EXPECT_TRUE(loaded.hidden.empty());
    const Columns visible = loaded.visible();
    ASSERT_EQ(visible.size(), 20u);
    EXPECT_EQ(visible[0], C::lens);
    EXPECT_EQ(visible[1], C::fps);
    EXPECT_EQ(Columns(visible.begin() + 2, visible.end()), without(allColumns(), {C::lens, C::fps}));

    store(defaults, R"({"order": [], "hidden": ["codec", "codec", "lens"]})");
    EXPECT_EQ(QMShotReportPreferences::load(defaults).hidden, (std::unordered_set<C>{C::codec, C::lens}));
}

TEST(QMShotReportPreferences, UnreadableStoredValuesLoadAsTheDefaultsAndStayStored) {
    const char* unreadable[] = {
        R"({"order": ["lens", "newColumn"], "hidden": []})",
        R"({"order": ["lens"]})",
        R"({"hidden": []})",
        R"({"order": ["lens"], "hidden": ["Lens"]})",
        R"({"order": "lens", "hidden": []})",
        R"({"order": ["lens"], "hidden": null})",
        R"({"order": [1], "hidden": []})",
        R"({"order": [["lens"]], "hidden": []})",
        R"(["lens"])",
        R"(null)",
        R"({"order": ["lens"], "hidden": []} trailing)",
        "",
        "\xff\xfe",
    };
    for (const char* text : unreadable) {
        QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("shotReportUnreadable"));
        store(defaults, text);
        EXPECT_EQ(QMShotReportPreferences::load(defaults), QMShotReportPreferences()) << text;
        EXPECT_EQ(storedText(defaults), text);
    }

    // Deep nesting is refused by the depth-limited parser, not by a crash.
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("shotReportDeep"));
    store(defaults, R"({"order": )" + std::string(5000, '[') + std::string(5000, ']') + R"(, "hidden": []})");
    EXPECT_EQ(QMShotReportPreferences::load(defaults), QMShotReportPreferences());

    // A value of another kind under the key is not a data value.
    defaults.setString(R"({"order": [], "hidden": []})", QMShotReportPreferences::userDefaultsKey);
    EXPECT_EQ(QMShotReportPreferences::load(defaults), QMShotReportPreferences());
}

TEST(QMShotReportPreferences, SaveWritesCompactJSONThatLoadsAsAnEqualValue) {
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("shotReportSave"));
    QMShotReportPreferences preferences;
    preferences.order = {C::timecode, C::fps, C::fps};
    preferences.hidden = {C::thumbnail, C::ei};
    preferences.save(defaults);
    EXPECT_EQ(storedText(defaults), R"({"hidden":["ei","thumbnail"],"order":["timecode","fps","fps"]})");
    EXPECT_EQ(QMShotReportPreferences::load(defaults), preferences);

    // The order of "hidden" in the stored text does not matter.
    store(defaults, R"({"order":["timecode","fps","fps"],"hidden":["thumbnail","ei"]})");
    EXPECT_EQ(QMShotReportPreferences::load(defaults), preferences);

    // Restoring the default columns is a save of the default value, replacing what was stored.
    QMShotReportPreferences().save(defaults);
    EXPECT_EQ(QMShotReportPreferences::load(defaults), QMShotReportPreferences());
    EXPECT_EQ(fromJSON<QMShotReportPreferences>(toJSON(QMShotReportPreferences())),
              QMShotReportPreferences());
}

TEST(QMShotReportPreferences, ProcessPreferencesKeepTheColumnsAcrossLoads) {
    // Only a hosted test process has an isolated suite; never touch the operator's own settings.
    if (!QMUserDefaultsIsHostedTestProcess()) {
        GTEST_SKIP() << "needs QM_TEST_HOSTED=1 (set by ctest)";
    }
    QMPreferences::current()->removeObject(QMShotReportPreferences::userDefaultsKey);
    EXPECT_EQ(QMShotReportPreferences::load(), QMShotReportPreferences());

    QMShotReportPreferences preferences;
    preferences.order = {C::reel, C::clip};
    preferences.hidden = {};
    preferences.save();
    EXPECT_EQ(QMShotReportPreferences::load(), preferences);
    EXPECT_TRUE(QMPreferences::current()->dataForKey("qm.shotReport.columns.v1").has_value());
}
