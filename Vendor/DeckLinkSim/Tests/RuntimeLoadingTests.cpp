#include "DeckLinkSimHarness.h"

#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <cstdlib>
#include <filesystem>

using namespace sim_test;

TEST(DeckLinkRuntimeLoading, FindsTheRuntimeThroughTheSearchPathVariable) {
    const qm_test::ScopedEnvironmentVariable path(
        "QM_DECKLINK_RUNTIME_PATH", ("/nonexistent/folder:" + std::string(QM_DECKLINK_SIM_FOLDER)).c_str());
    auto search = QMDeckLinkRuntimeSearch::fromEnvironment();
    ASSERT_EQ(search.folders.size(), 2u);
    EXPECT_EQ(search.folders[1], QM_DECKLINK_SIM_FOLDER);
    search.systemLibraryPath = false;

    auto runtime = QMDeckLinkRuntime::load(search);
    ASSERT_TRUE(runtime) << runtime.error();
    EXPECT_TRUE(runtime->available());
    EXPECT_EQ(std::filesystem::path(runtime->libraryPath()).parent_path(), QM_DECKLINK_SIM_FOLDER);
    EXPECT_TRUE(runtime->createDiscovery());
    EXPECT_TRUE(runtime->createIterator());
    EXPECT_TRUE(runtime->createAPIInformation());
    EXPECT_NE(runtime->symbol("qm_decklink_sim_load_scenario"), nullptr);
    EXPECT_EQ(runtime->symbol("NoSuchSymbol"), nullptr);
}

TEST(DeckLinkRuntimeLoading, FailsSoftlyWithAReasonWhenTheFolderHasNoRuntime) {
    const auto empty = std::filesystem::temp_directory_path() / "qm-decklink-empty";
    std::filesystem::create_directories(empty);
    auto runtime = QMDeckLinkRuntime::load({{empty.string()}, false});
    ASSERT_FALSE(runtime);
    EXPECT_NE(runtime.error().find((empty / "libDeckLinkAPI.so").string()), std::string::npos)
        << runtime.error();

    auto nowhere = QMDeckLinkRuntime::load({{}, false});
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().find("libDeckLinkAPI.so"), std::string::npos);
}

// shared() loads once per process, so each case runs in a child process of its own.
TEST(DeckLinkRuntimeLoading, SharedRuntimeIsUnavailableAndSaysSoOnceWhenNothingIsInstalled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("QM_DECKLINK_RUNTIME_PATH", "/nonexistent/folder", 1);
            ::unsetenv("QM_DISABLE_DECKLINK");
            const QMDeckLinkRuntime& first = QMDeckLinkRuntime::shared();
            const QMDeckLinkRuntime& second = QMDeckLinkRuntime::shared();
            const bool soft = &first == &second && !first.createDiscovery() && !first.createIterator() &&
                              !first.createAPIInformation() && !first.unavailableReason().empty();
            // A machine with a DeckLink runtime installed answers available; that is not this case.
            std::exit(first.available() ? 0 : soft ? 3 : 1);
        },
        ::testing::ExitedWithCode(3),
        "^\\[QMDeckLink\\] DeckLink runtime not found: [^\n]*/nonexistent/folder/libDeckLinkAPI.so[^\n]* "
        "DeckLink devices are unavailable\n$");
}

TEST(DeckLinkRuntimeLoading, DisableSwitchKeepsTheSharedRuntimeUnloaded) {
    struct Case {
        const char* value;
        bool disabled;
    };
    {
        const qm_test::ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", nullptr);
        for (const Case& c : {Case{"1", true}, Case{"On", true}, Case{"TRUE", true}, Case{"yes", true},
                              Case{"2", false}, Case{"enabled", false}, Case{"", false}}) {
            disable.set(c.value);
            EXPECT_EQ(QMDeckLinkRuntime::disabledByEnvironment(), c.disabled) << c.value;
        }
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("QM_DISABLE_DECKLINK", "on", 1);
            ::setenv("QM_DECKLINK_RUNTIME_PATH", QM_DECKLINK_SIM_FOLDER, 1);
            const QMDeckLinkRuntime& runtime = QMDeckLinkRuntime::shared();
            std::exit(!runtime.available() &&
                              runtime.unavailableReason().find("QM_DISABLE_DECKLINK") != std::string::npos
                          ? 3
                          : 1);
        },
        ::testing::ExitedWithCode(3), "turned off by QM_DISABLE_DECKLINK");
}

class DeckLinkSimDiscovery : public SimulatorTest {};

TEST_F(DeckLinkSimDiscovery, DefaultWorldHasTwoCardsWithOneSDIInputEach) {
    ASSERT_EQ(::unsetenv("QM_DECKLINK_SIM_SCENARIO"), 0);
    ASSERT_EQ(control.loadScenario(nullptr), 0) << "null reloads the environment's scenario";
    EXPECT_EQ(control.cardCount(), 2);
    for (int index = 0; index < 2; ++index) {
        auto device = deviceAt(*runtime, index);
        ASSERT_TRUE(device) << index;
        com_ptr<IDeckLinkProfileAttributes> attributes;
        ASSERT_EQ(device.query(IID_IDeckLinkProfileAttributes, attributes), S_OK);
        std::int64_t connections = 0;
        ASSERT_EQ(attributes->GetInt(BMDDeckLinkVideoInputConnections, &connections), S_OK);
        EXPECT_EQ(connections, bmdVideoConnectionSDI);
        com_ptr<IDeckLinkStatus> status;
        ASSERT_EQ(device.query(IID_IDeckLinkStatus, status), S_OK);
        std::int64_t detected = 0;
        ASSERT_EQ(status->GetInt(bmdDeckLinkStatusDetectedVideoInputMode, &detected), S_OK);
        EXPECT_EQ(detected, bmdModeHD1080p5994);
    }
    EXPECT_FALSE(deviceAt(*runtime, 2));
}

TEST_F(DeckLinkSimDiscovery, ReportsEveryCardThroughTheNotificationCallbackOnItsOwnThread) {
    loadScenario(R"({"clock": "virtual", "cards": [{"displayName": "A"}, {"displayName": "B"}]})");
    auto discovery = runtime->createDiscovery();
    ASSERT_TRUE(discovery);
    auto recorder = make_com_ptr<DiscoveryRecorder>();
    ASSERT_EQ(discovery->InstallDeviceNotifications(recorder.get()), S_OK);
    ASSERT_EQ(control.waitForNotifications(5000), 0);

    const auto arrived = recorder->arrived();
    ASSERT_EQ(arrived.size(), 2u);
    std::vector<std::string> names;
    for (const auto& device : arrived) {
        BMDString name = nullptr;
        ASSERT_EQ(device->GetDisplayName(&name), S_OK);
        names.emplace_back(name);
        std::free(const_cast<char*>(name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    // The iterator hands out the same device objects discovery reported.
    EXPECT_EQ(deviceAt(*runtime, 0).get(), arrived[0].get());

    const auto log = parseCallLog(control.callLog());
    const auto arrivals = entriesNamed(log, "DeckLinkDeviceArrived");
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NE(arrivals[0].thread, static_cast<long>(::gettid()));

    EXPECT_EQ(discovery->UninstallDeviceNotifications(), S_OK);
    ASSERT_EQ(control.unplug(0), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    EXPECT_TRUE(recorder->removed().empty()) << "no callback after uninstalling";
}

TEST_F(DeckLinkSimDiscovery, HotPlugReportsRemovalWithTheArrivedObjectAndANewObjectOnReturn) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto discovery = runtime->createDiscovery();
    auto recorder = make_com_ptr<DiscoveryRecorder>();
    ASSERT_EQ(discovery->InstallDeviceNotifications(recorder.get()), S_OK);
    ASSERT_EQ(control.waitForNotifications(5000), 0);
    ASSERT_EQ(control.unplug(0), 0);
    EXPECT_EQ(control.unplug(0), -1) << "already gone";
    ASSERT_EQ(control.plug(0), 0);
    ASSERT_EQ(control.waitForNotifications(5000), 0);

    const auto arrived = recorder->arrived();
    const auto removed = recorder->removed();
    ASSERT_EQ(arrived.size(), 2u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get(), arrived[0].get());
    EXPECT_NE(arrived[1].get(), arrived[0].get());
    com_ptr<IDeckLinkInput> staleInput;
    EXPECT_EQ(removed[0].query(IID_IDeckLinkInput, staleInput), S_OK);
    EXPECT_EQ(staleInput->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, 0), E_FAIL);
    discovery->UninstallDeviceNotifications();
}

TEST_F(DeckLinkSimDiscovery, APIInformationReportsTheScenarioVersion) {
    loadScenario(R"({"apiVersion": "0x10000000", "cards": []})");
    auto information = runtime->createAPIInformation();
    std::int64_t version = 0;
    ASSERT_EQ(information->GetInt(BMDDeckLinkAPIVersion, &version), S_OK);
    EXPECT_EQ(version, 0x10000000);
    EXPECT_FALSE(deviceAt(*runtime, 0));
}
