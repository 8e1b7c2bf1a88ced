#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Device/QMLatestOnlyWorkerSlot.h>
#include <RulesCore/qm_core_output_rules.h>

using namespace decklink_test;

namespace {

constexpr std::int64_t kAPIVersion = 0x0F030000;

class QMCaptureDeviceTransitionTest : public DeckLinkDeviceTest {
protected:
    void SetUp() override {
        DeckLinkDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(runtime->symbol(name));
            ASSERT_NE(slot, nullptr) << name;
        };
        find(postPreferences_, "qm_decklink_sim_post_preferences_changed");
        find(postStatus_, "qm_decklink_sim_post_status_changed");
        find(changeProfile_, "qm_decklink_sim_change_profile");
        find(configurationFault_, "qm_decklink_sim_set_configuration_fault");
    }

    // An initialised device on card 0 of the scenario.
    com_ptr<QMCaptureDevice> initialisedDevice(const std::string& scenario) {
        loadScenario(scenario);
        auto deckLink = device();
        auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        EXPECT_TRUE(captureDevice->init(kAPIVersion));
        return captureDevice;
    }
    // Every queued runtime notification delivered and the transition worker idle.
    void settleTransitions(QMCaptureDevice& captureDevice) {
        waitForNotifications();
        captureDevice.waitForCaptureTransitionWorkerIdle();
    }
    static void retire(com_ptr<QMCaptureDevice>& captureDevice) {
        captureDevice->disable();
        EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    }
    // Returns once the reference-status queue ran everything posted before.
    static void fenceReferenceQueue(QMCaptureDevice& captureDevice) {
        captureDevice.referenceStatusQueue()->sync([] {});
    }

    decltype(&qm_decklink_sim_post_preferences_changed) postPreferences_ = nullptr;
    decltype(&qm_decklink_sim_post_status_changed) postStatus_ = nullptr;
    decltype(&qm_decklink_sim_change_profile) changeProfile_ = nullptr;
    decltype(&qm_decklink_sim_set_configuration_fault) configurationFault_ = nullptr;
};

constexpr const char* kTwoProfileCard =
    R"({"clock": "virtual", "cards": [{"profiles": ["1dfd", "1dhd"], "inputConnections": ["sdi", "hdmi"],
        "maximumAudioChannels": 16}]})";

} // namespace

TEST(QMLatestOnlyWorkerSlot, AdmissionsWhileRunningCollapseIntoOneMorePass) {
    using Slot = QMLatestOnlyWorkerSlot<bool>;
    Slot slot;
    EXPECT_EQ(slot.admit(true), Slot::kStartWorker);
    EXPECT_EQ(slot.admit(true), 0u) << "waits for the running worker";
    EXPECT_EQ(slot.admit(false), Slot::kReplacedPending | (1u << 8)) << "the older value is replaced";
    EXPECT_EQ(slot.complete(), Slot::kRunAgain | 0u) << "one more pass with the newest value";
    EXPECT_EQ(slot.complete(), 0u) << "the worker ends";
    EXPECT_FALSE(slot.running());
    EXPECT_EQ(slot.admit(true), Slot::kStartWorker);
}

TEST_F(QMCaptureDeviceTransitionTest, InitPublishesTheCardsFullProfile) {
    auto captureDevice = initialisedDevice(
        R"({"clock": "virtual", "cards": [{"profiles": ["1dfd", "1dhd"], "inputConnections": ["sdi", "hdmi"],
            "maximumAudioChannels": 16, "hasReferenceInput": true, "persistentID": "0x5A000001",
            "subDeviceIndex": 0, "notImplementedAttributes": ["apsf"]}]})");
    const QMDeckLinkProfileSnapshot snapshot = captureDevice->profileSnapshot();
    EXPECT_TRUE(snapshot.published());
    EXPECT_TRUE(snapshot.available);
    EXPECT_EQ(snapshot.supportedInputConnections, bmdVideoConnectionSDI | bmdVideoConnectionHDMI);
    EXPECT_EQ(snapshot.activeInputConnection, bmdVideoConnectionSDI);
    EXPECT_TRUE(QMDeckLinkActiveVideoInputConnectionIsExact(snapshot));
    EXPECT_EQ(snapshot.maximumAudioChannels, 16);
    EXPECT_TRUE(snapshot.hasReferenceInput);
    EXPECT_TRUE(snapshot.duplexKnown);
    EXPECT_EQ(snapshot.duplexMode, bmdDuplexFull);
    EXPECT_TRUE(snapshot.fullDuplexProfile);
    EXPECT_EQ(snapshot.persistentID, 0x5A000001);
    EXPECT_EQ(snapshot.psfDetection, QMDeckLinkCapabilityState::notImplemented);
    EXPECT_NE(snapshot.colorspaceMetadata, QMDeckLinkCapabilityState::failed);
    retire(captureDevice);
}

TEST_F(QMCaptureDeviceTransitionTest, AProfileChangeStormEndsWithTheNewProfilePublished) {
    struct Case {
        const char* name;
        std::uint32_t profile; // 0: the runtime passes null profiles
        std::uint32_t count;
    };
    const Case cases[] = {
        {"one change", bmdProfileOneSubDeviceHalfDuplex, 1},
        {"a storm of changes", bmdProfileOneSubDeviceHalfDuplex, 25},
        {"null profiles", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto captureDevice = initialisedDevice(kTwoProfileCard);
        const std::uint64_t revisionBefore = captureDevice->profileSnapshot().revision;
        const std::uint64_t generationBefore = captureDevice->lifecycleGeneration();
        ASSERT_EQ(changeProfile_(0, c.profile, c.count), 0);
        settleTransitions(*captureDevice);

        EXPECT_EQ(captureDevice->profileChangeCount(), 2u * c.count) << "changing and activated, each";
        const QMDeckLinkProfileSnapshot snapshot = captureDevice->profileSnapshot();
        EXPECT_TRUE(snapshot.available) << "the worker published the activated profile";
        EXPECT_GT(snapshot.revision, revisionBefore);
        EXPECT_EQ(snapshot.activeInputConnection, bmdVideoConnectionSDI);
        EXPECT_EQ(captureDevice->lifecycleChangesInFlight(), 0u);
        EXPECT_GT(captureDevice->lifecycleGeneration(), generationBefore);
        EXPECT_FALSE(captureDevice->acceptsInputCallbacks());
        EXPECT_TRUE(captureDevice->profileStore().isProfileTransitionCurrent(
            captureDevice->profileStore().mutationToken()));
        retire(captureDevice);
    }
}

TEST_F(QMCaptureDeviceTransitionTest, ProfileChangingAloneLeavesTheStoreUnavailableUntilActivation) {
    auto captureDevice = initialisedDevice(kTwoProfileCard);
    EXPECT_EQ(captureDevice->ProfileChanging(nullptr, true), E_FAIL) << "a null profile, after the work";
    captureDevice->waitForCaptureTransitionWorkerIdle();
    EXPECT_FALSE(captureDevice->profileSnapshot().available);
    EXPECT_FALSE(captureDevice->canCapture() && captureDevice->profileSnapshot().available);
    EXPECT_EQ(captureDevice->lifecycleChangesInFlight(), 0u);

    EXPECT_EQ(captureDevice->ProfileActivated(nullptr), S_OK);
    captureDevice->waitForCaptureTransitionWorkerIdle();
    EXPECT_TRUE(captureDevice->profileSnapshot().available);
    EXPECT_EQ(captureDevice->profileChangeCount(), 2u);
    retire(captureDevice);
}

TEST_F(QMCaptureDeviceTransitionTest, PreferencesChangesRefreshTheInputConfiguration) {
    struct Case {
        const char* name;
        const char* method; // a configuration fault, or null
        std::int32_t result;
        std::uint32_t delayMicroseconds;
        std::uint32_t count;
        std::int64_t activeAfter; // 0: the refresh failed and left the connection unknown
    };
    const Case cases[] = {
        {"one change", nullptr, 0, 0, 1, bmdVideoConnectionSDI},
        {"several changes", nullptr, 0, 0, 6, bmdVideoConnectionSDI},
        {"slow configuration reads", "GetInt", 0, 20000, 2, bmdVideoConnectionSDI},
        {"failing configuration reads", "GetInt", static_cast<std::int32_t>(E_FAIL), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto captureDevice = initialisedDevice(kTwoProfileCard);
        if (c.method != nullptr) {
            ASSERT_EQ(configurationFault_(0, c.method, c.result, c.delayMicroseconds), 0);
        }
        const QMDeckLinkProfileStateStore::MutationToken before =
            captureDevice->profileStore().mutationToken();
        ASSERT_EQ(postPreferences_(0, c.count), 0);
        settleTransitions(*captureDevice);

        const auto receipt = captureDevice->profileStore().snapshotWithMutationToken();
        EXPECT_EQ(receipt.snapshot.activeInputConnection, c.activeAfter);
        EXPECT_TRUE(receipt.snapshot.available);
        EXPECT_GT(receipt.token.requestGeneration, before.requestGeneration);
        EXPECT_EQ(receipt.token.epoch, before.epoch) << "a refresh is no profile transition";
        EXPECT_TRUE(captureDevice->profileStore().isProfileTransitionCurrent(receipt.token))
            << "the refresh ended (settled or failed)";
        EXPECT_EQ(captureDevice->lifecycleChangesInFlight(), 0u);
        if (c.method != nullptr) {
            ASSERT_EQ(configurationFault_(0, c.method, 0, 0), 0);
        }
        retire(captureDevice);
    }
}

TEST_F(QMCaptureDeviceTransitionTest, StatusChangesCountDetectedColourChangesOnly) {
    auto captureDevice = initialisedDevice(kTwoProfileCard);
    ASSERT_EQ(postStatus_(0, bmdDeckLinkStatusDetectedVideoInputColorspace), 0);
    ASSERT_EQ(postStatus_(0, bmdDeckLinkStatusDetectedSDRHDR), 0);
    ASSERT_EQ(postStatus_(0, bmdDeckLinkStatusBusy), 0);
    settleTransitions(*captureDevice);
    EXPECT_EQ(captureDevice->detectedColorSignalRevision(), 2u);
    EXPECT_TRUE(captureDevice->profileSnapshot().available);
    retire(captureDevice);
}

TEST_F(QMCaptureDeviceTransitionTest, ReferenceStatusIsPublishedOnInstallationAndOnChangeOnly) {
    struct Case {
        const char* name;
        const char* scenario;
        int publications; // after installing the handler
        std::uint32_t code;
        bool labelled;
    };
    const Case cases[] = {
        {"locked", R"({"clock": "virtual", "cards": [{"hasReferenceInput": true, "referenceLocked": true}]})",
         1, QM_CORE_REFERENCE_LOCKED, true},
        {"not locked, no reference signal",
         R"({"clock": "virtual", "cards": [{"hasReferenceInput": true, "referenceLocked": false}]})", 1,
         QM_CORE_REFERENCE_EXTERNAL_NO_SIGNAL, false},
        {"no reference input: never read", R"({"clock": "virtual", "cards": [{"hasReferenceInput": false}]})",
         0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto captureDevice = initialisedDevice(c.scenario);
        std::mutex mutex;
        std::vector<std::pair<std::uint32_t, std::string>> published;
        captureDevice->setReferenceStatusHandler([&](std::uint32_t code, const std::string& label) {
            std::lock_guard lock(mutex);
            published.emplace_back(code, label);
        });
        fenceReferenceQueue(*captureDevice);
        // An unchanged status is not published again, however often the runtime reports it.
        ASSERT_EQ(postStatus_(0, bmdDeckLinkStatusReferenceSignalLocked), 0);
        ASSERT_EQ(postStatus_(0, bmdDeckLinkStatusReferenceSignalMode), 0);
        waitForNotifications();
        fenceReferenceQueue(*captureDevice);
        {
            std::lock_guard lock(mutex);
            ASSERT_EQ(published.size(), static_cast<std::size_t>(c.publications));
            if (c.publications > 0) {
                EXPECT_EQ(published[0].first, c.code);
                EXPECT_EQ(!published[0].second.empty(), c.labelled) << published[0].second;
                EXPECT_LE(published[0].second.size(), 127u);
            }
        }
        // A new handler republishes the unchanged status; an empty one schedules nothing.
        captureDevice->setReferenceStatusHandler([&](std::uint32_t code, const std::string& label) {
            std::lock_guard lock(mutex);
            published.emplace_back(code, label);
        });
        fenceReferenceQueue(*captureDevice);
        captureDevice->setReferenceStatusHandler({});
        fenceReferenceQueue(*captureDevice);
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(published.size(), static_cast<std::size_t>(2 * c.publications));
        }
        retire(captureDevice);
    }
}

TEST_F(QMCaptureDeviceTransitionTest, ALostOrDisabledDeviceIgnoresTheRuntimesChanges) {
    struct Case {
        const char* name;
        bool lost;
    };
    for (const Case c : {Case{"physically lost", true}, Case{"full disable requested", false}}) {
        SCOPED_TRACE(c.name);
        auto captureDevice = initialisedDevice(kTwoProfileCard);
        if (c.lost) {
            captureDevice->markPhysicalDeviceLost();
        } else {
            captureDevice->publishFullDisableRequest();
        }
        const auto before = captureDevice->profileStore().mutationToken();
        const std::uint64_t generation = captureDevice->lifecycleGeneration();
        EXPECT_EQ(captureDevice->Notify(bmdPreferencesChanged, 0, 0), S_OK);
        EXPECT_EQ(captureDevice->Notify(bmdStatusChanged, bmdDeckLinkStatusDetectedSDRHDR, 0), S_OK);
        EXPECT_EQ(captureDevice->ProfileChanging(nullptr, true), S_OK) << "nothing done, nothing refused";
        EXPECT_EQ(captureDevice->ProfileActivated(nullptr), S_OK);
        captureDevice->waitForCaptureTransitionWorkerIdle();
        const auto after = captureDevice->profileStore().mutationToken();
        EXPECT_EQ(after.sequence, before.sequence);
        EXPECT_EQ(after.requestGeneration, before.requestGeneration);
        EXPECT_EQ(captureDevice->lifecycleGeneration(), generation);
        EXPECT_EQ(captureDevice->profileChangeCount(), 0u);
        EXPECT_EQ(captureDevice->detectedColorSignalRevision(), 0u);
        retire(captureDevice);
    }
}

TEST_F(QMCaptureDeviceTransitionTest, APreferencesRefreshWaitsForConfigurationOperationsToDrain) {
    auto captureDevice = initialisedDevice(kTwoProfileCard);
    auto operation = captureDevice->admitConfigurationSDKOperation();
    ASSERT_TRUE(operation);
    ASSERT_EQ(postPreferences_(0, 1), 0);
    waitForNotifications();
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, 0) << "unknown while the refresh waits";
    operation = {}; // the drain ends: the worker re-reads and settles
    captureDevice->waitForCaptureTransitionWorkerIdle();
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionSDI);
    retire(captureDevice);
}
