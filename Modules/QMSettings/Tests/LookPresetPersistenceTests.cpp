#include "Look/LookJSON.h"

#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMPreferences.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/Look/QMLookPresetPersistence.h>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<LookPreset> samplePresets() {
    return {LookPreset{.name = "Day", .createdAt = QMDate::fromSecondsSinceReferenceDate(100)},
            LookPreset{.name = "Night",
                       .createdAt = QMDate::fromSecondsSinceReferenceDate(200),
                       .cdlEnabled = true,
                       .cdlSlope = {1.2, 1.0, 0.9},
                       .cdlAmount = 0.5,
                       .cdlProcessingStyle = CDLProcessingStyle(CDLProcessingStyle::ascFwd),
                       .lutBookmark = std::vector<std::uint8_t>{9, 8, 7},
                       .lutStrength = 0.25}};
}

std::optional<std::vector<LookPreset>> storedPresets(const QMUserDefaults& defaults, std::string_view key) {
    const auto data = defaults.dataForKey(key);
    if (!data) {
        return std::nullopt;
    }
    const auto json = QMJSON::parse(data->begin(), data->end(), nullptr, false);
    if (!json.is_array()) {
        return std::nullopt;
    }
    std::vector<LookPreset> presets;
    for (const QMJSON& element : json) {
        auto preset = fromJSON<LookPreset>(element);
        if (!preset) {
            return std::nullopt;
        }
        presets.push_back(std::move(*preset));
    }
    return presets;
}

// Collects what a delivery hands to the main thread.
struct Outcomes {
    std::mutex lock;
    std::vector<bool> values;
    bool allOnMain = true;
    std::atomic<int> count = 0;

    std::shared_ptr<LatestMainValueDelivery<bool>> delivery() {
        return LatestMainValueDelivery<bool>::makeOnMain({}, [this](bool value) {
            std::lock_guard guard(lock);
            values.push_back(value);
            allOnMain = allOnMain && QMDispatchIsMainThread();
            ++count;
        });
    }
};

} // namespace

TEST(QMLookPresetPersistence, EncodedFormIsACompactArrayOfPresets) {
    const auto presets = samplePresets();
    const auto bytes = QMLookPresetPersistence::encoded(presets);
    ASSERT_TRUE(bytes.has_value());
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(QMLookPresetPersistence::encoded({}), std::vector<std::uint8_t>({'[', ']'}));
}

TEST(QMLookPresetPersistence, StoresTheListInTheHostedPreferencesAndReportsSuccessOnMain) {
    if (!QMUserDefaultsIsHostedTestProcess()) {
        GTEST_SKIP() << "needs QM_TEST_HOSTED=1 (set by ctest)";
    }
    EXPECT_STREQ(QMLookPresetPersistence::userDefaultsKey, "QMLookPresets");
    Outcomes outcomes;
    const auto presets = samplePresets();
    QMLookPresetPersistence::submit(presets, QMLookPresetPersistence::userDefaultsKey, outcomes.delivery());
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return outcomes.count.load() == 1; }, 10s));
    {
        std::lock_guard guard(outcomes.lock);
        EXPECT_EQ(outcomes.values, std::vector<bool>{true});
        EXPECT_TRUE(outcomes.allOnMain);
    }
    EXPECT_EQ(storedPresets(*QMPreferences::current(), "QMLookPresets"), presets);
}

TEST(QMLookPresetPersistence, TheListSubmittedLastStays) {
    QMConfigurationPersistenceLane lane;
    const auto defaults = std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory("look-order"));
    Outcomes first;
    Outcomes second;
    auto presets = samplePresets();
    QMLookPresetPersistence::submit(presets, "looks", first.delivery(), lane, defaults);
    presets.pop_back();
    QMLookPresetPersistence::submit(presets, "looks", second.delivery(), lane, defaults);
    lane.drain();
    EXPECT_EQ(storedPresets(*defaults, "looks"), presets);
    ASSERT_TRUE(QMDispatchRunMainQueueUntil(
        [&] { return first.count.load() == 1 && second.count.load() == 1; }, 10s));
    EXPECT_EQ(first.values, std::vector<bool>{true});
    EXPECT_EQ(second.values, std::vector<bool>{true});
}

TEST(QMLookPresetPersistence, AListThatCannotBeEncodedReportsFalseAndWritesNothing) {
    QMConfigurationPersistenceLane lane;
    const auto defaults = std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory("look-failure"));
    Outcomes outcomes;
    auto presets = samplePresets();
    presets.back().lutStrength = std::numeric_limits<double>::quiet_NaN();
    QMLookPresetPersistence::submit(presets, "looks", outcomes.delivery(), lane, defaults);
    lane.drain();
    EXPECT_FALSE(defaults->objectForKey("looks").has_value());
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return outcomes.count.load() == 1; }, 10s));
    EXPECT_EQ(outcomes.values, std::vector<bool>{false});
}

TEST(QMLookPresetPersistence, SubmitReturnsBeforeTheJobRuns) {
    QMConfigurationPersistenceLane lane;
    const auto defaults = std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory("look-async"));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    lane.submitOrdered([released] { released.wait(); });
    const auto presets = samplePresets();
    QMLookPresetPersistence::submit(presets, "looks", nullptr, lane, defaults);
    EXPECT_FALSE(defaults->objectForKey("looks").has_value());
    release.set_value();
    lane.drain();
    EXPECT_EQ(storedPresets(*defaults, "looks"), presets);
}
