#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <QMDispatch/QMQoS.h>
#include <QMThreadKit/QMThreadRole.h>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

using namespace decklink_test;

namespace {

constexpr const char* kTwoDefaultCards = R"({"clock": "virtual", "cards": [{}, {}]})";

// What one discovery reported, from whichever thread reported it.
struct DiscoveryRecord {
    std::mutex mutex;
    std::vector<std::uint64_t> arrivalEpochs;
    std::vector<long> arrivalThreads;
    std::vector<bool> arrivalOnAdmissionQueue;
    std::vector<std::int64_t> runtimeVersions;
    EventLatch arrivals;
    EventLatch evaluations;
};

void recordInto(QMDeviceDiscovery& discovery, const std::shared_ptr<DiscoveryRecord>& record) {
    discovery.onDeviceArrival([record](com_ptr<IDeckLink> deckLink, std::uint64_t epoch) {
        {
            std::lock_guard lock(record->mutex);
            record->arrivalEpochs.push_back(deckLink ? epoch : 0);
            record->arrivalThreads.push_back(currentThreadID());
            record->arrivalOnAdmissionQueue.push_back(QMDeckLinkAdmissionQueue().isCurrent());
        }
        record->arrivals.countDown();
    });
    discovery.onRuntimeEvaluation([record](std::int64_t version) {
        {
            std::lock_guard lock(record->mutex);
            record->runtimeVersions.push_back(version);
        }
        record->evaluations.countDown();
    });
}

std::size_t countCalls(const std::vector<CallLogLine>& log, const std::string& name) {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const CallLogLine& line) { return line.name == name; }));
}

} // namespace

class QMDeviceDiscoveryTest : public DeckLinkDeviceTest {};

TEST_F(QMDeviceDiscoveryTest, AdmissionQueueIsOneUIWorkQueueNamedAfterTheApplication) {
    const QMDispatchQueue& queue = QMDeckLinkAdmissionQueue();
    EXPECT_EQ(&queue, &QMDeckLinkAdmissionQueue());
    const std::string suffix = ".DeckLinkAdmission";
    ASSERT_GT(queue.label().size(), suffix.size()) << "the application identifier comes first";
    EXPECT_EQ(queue.label().substr(queue.label().size() - suffix.size()), suffix);
    EXPECT_TRUE(queue.isSerial());
    EXPECT_TRUE(QMThreadQueueMatchesRole(queue, QMThreadRoleUIWork));
}

TEST_F(QMDeviceDiscoveryTest, DefaultCardsArriveOnTheNotificationThreadWithTheRunEpoch) {
    loadScenario(kTwoDefaultCards);
    const std::uint64_t factoriesBefore = QMDeviceDiscovery::factoryCreationCountForDiagnostics();
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(*runtime);
    EXPECT_TRUE(discovery.available());
    EXPECT_EQ(QMDeviceDiscovery::factoryCreationCountForDiagnostics(), factoriesBefore + 1);
    recordInto(discovery, record);
    clearCallLog();

    discovery.start(7);
    ASSERT_TRUE(record->arrivals.waitFor(2));
    drainAdmissionQueue();
    EXPECT_TRUE(discovery.notificationsInstalled());
    EXPECT_EQ(discovery.runtimeAPIVersion(), 0x0F030000);

    const auto log = callLog();
    std::set<long> notificationThreads;
    for (const auto& line : log) {
        if (line.name == "callback IDeckLinkDeviceNotificationCallback::DeckLinkDeviceArrived") {
            notificationThreads.insert(line.thread);
        }
    }
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->arrivalEpochs, (std::vector<std::uint64_t>{7, 7}));
    EXPECT_EQ(record->runtimeVersions, (std::vector<std::int64_t>{0x0F030000}));
    ASSERT_EQ(notificationThreads.size(), 1u);
    for (std::size_t i = 0; i < record->arrivalThreads.size(); ++i) {
        EXPECT_EQ(record->arrivalThreads[i], *notificationThreads.begin());
        EXPECT_FALSE(record->arrivalOnAdmissionQueue[i]);
    }
    // The version was read through the runtime's API information before the one installation.
    EXPECT_EQ(countCalls(log, "CreateDeckLinkAPIInformationInstance"), 1u);
    EXPECT_EQ(countCalls(log, "IDeckLinkDiscovery::InstallDeviceNotifications"), 1u);
}

TEST_F(QMDeviceDiscoveryTest, StopEndsArrivalsAndANewRunForwardsItsOwnEpoch) {
    loadScenario(kTwoDefaultCards);
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(*runtime);
    recordInto(discovery, record);
    discovery.start(3);
    ASSERT_TRUE(record->arrivals.waitFor(2));

    discovery.start(4); // already installed: nothing beyond its log line
    discovery.stop();
    drainAdmissionQueue();
    EXPECT_FALSE(discovery.notificationsInstalled());
    unplug(1);
    plug(1);
    waitForNotifications();
    drainAdmissionQueue();
    EXPECT_EQ(record->arrivals.count(), 2);

    discovery.start(5);
    ASSERT_TRUE(record->arrivals.waitFor(4));
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->arrivalEpochs, (std::vector<std::uint64_t>{3, 3, 5, 5}));
    EXPECT_EQ(record->runtimeVersions.size(), 1u) << "the runtime is evaluated and reported once";
}

TEST_F(QMDeviceDiscoveryTest, StartWithEpochZeroDoesNothing) {
    loadScenario(kTwoDefaultCards);
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(*runtime);
    recordInto(discovery, record);
    drainAdmissionQueue(); // earlier discoveries of this process finish their retirement first
    clearCallLog();
    discovery.start(0);
    drainAdmissionQueue();
    EXPECT_FALSE(discovery.notificationsInstalled());
    EXPECT_EQ(record->evaluations.count(), 0);
    EXPECT_TRUE(callLog().empty());
}

TEST_F(QMDeviceDiscoveryTest, RuntimeBelowTheFloorIsReportedOnceAndNeverInstalled) {
    loadScenario(R"({"clock": "virtual", "apiVersion": "0x0B060000", "cards": [{}, {}]})");
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(*runtime);
    recordInto(discovery, record);
    clearCallLog();
    testing::internal::CaptureStderr();
    discovery.start(1);
    discovery.start(2);
    drainAdmissionQueue();
    const std::string console = testing::internal::GetCapturedStderr();
    waitForNotifications();

    EXPECT_FALSE(discovery.notificationsInstalled());
    EXPECT_EQ(discovery.runtimeAPIVersion(), 0x0B060000);
    EXPECT_EQ(record->arrivals.count(), 0);
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->runtimeVersions, (std::vector<std::int64_t>{0x0B060000}));
    EXPECT_EQ(countCalls(callLog(), "IDeckLinkDiscovery::InstallDeviceNotifications"), 0u);
    EXPECT_NE(console.find("[QMDeckLink] discovery blocked \xE2\x80\x94 runtime=0xb060000 policy=" +
                           std::string(QMDeckLinkSDKCompatibility::diagnosticLabel(0x0B060000))),
              std::string::npos)
        << console;
}

TEST_F(QMDeviceDiscoveryTest, LegacyBandIsAdmittedWithItsLine) {
    loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(*runtime);
    recordInto(discovery, record);
    testing::internal::CaptureStderr();
    discovery.start(9);
    drainAdmissionQueue();
    const std::string console = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(record->arrivals.waitFor(1));
    EXPECT_TRUE(discovery.notificationsInstalled());
    EXPECT_NE(console.find("[QMDeckLink] legacy fallback runtime admitted"), std::string::npos) << console;
}

TEST_F(QMDeviceDiscoveryTest, KnownVersionDecidesWithoutReadingTheRuntime) {
    loadScenario(kTwoDefaultCards);
    auto record = std::make_shared<DiscoveryRecord>();
    QMDeviceDiscovery discovery(runtime->createDiscovery(), 0x0B000000);
    recordInto(discovery, record);
    clearCallLog();
    discovery.start(1);
    drainAdmissionQueue();
    EXPECT_FALSE(discovery.notificationsInstalled());
    EXPECT_EQ(countCalls(callLog(), "CreateDeckLinkAPIInformationInstance"), 0u);
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->runtimeVersions, (std::vector<std::int64_t>{0x0B000000}));
}

TEST_F(QMDeviceDiscoveryTest, SuppressedFactoriesGiveAnUnavailableDiscoveryThatNeverCallsTheRuntime) {
    loadScenario(kTwoDefaultCards);
    ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", "Yes");
    ASSERT_TRUE(QMShouldSuppressDeckLinkFactories());
    const std::uint64_t factoriesBefore = QMDeviceDiscovery::factoryCreationCountForDiagnostics();
    drainAdmissionQueue();
    clearCallLog();
    auto record = std::make_shared<DiscoveryRecord>();
    {
        // As the bridge builds it, and the production constructor under the same switch.
        QMDeviceDiscovery suppressed(com_ptr<IDeckLinkDiscovery>{});
        QMDeviceDiscovery production(*runtime);
        for (QMDeviceDiscovery* discovery : {&suppressed, &production}) {
            recordInto(*discovery, record);
            EXPECT_FALSE(discovery->available());
            discovery->start(1);
            discovery->stop();
        }
        drainAdmissionQueue();
        EXPECT_FALSE(suppressed.notificationsInstalled());
        EXPECT_FALSE(production.notificationsInstalled());
    }
    drainAdmissionQueue();
    EXPECT_EQ(QMDeviceDiscovery::factoryCreationCountForDiagnostics(), factoriesBefore);
    EXPECT_EQ(record->evaluations.count(), 0);
    EXPECT_EQ(record->arrivals.count(), 0);
    EXPECT_TRUE(callLog().empty()) << "no factory and no runtime call";
}

TEST_F(QMDeviceDiscoveryTest, StopFromInsideTheArrivalHandlerIsPostedNotDeadlocked) {
    loadScenario(kTwoDefaultCards);
    EventLatch arrivals;
    QMDeviceDiscovery discovery(*runtime);
    discovery.onDeviceArrival([&](com_ptr<IDeckLink>, std::uint64_t) {
        discovery.stop(); // the uninstall waits for this very callback: it must not run here
        arrivals.countDown();
    });
    discovery.start(11);
    ASSERT_TRUE(arrivals.waitFor(1));
    waitForNotifications();
    drainAdmissionQueue();
    EXPECT_FALSE(discovery.notificationsInstalled());
    EXPECT_EQ(arrivals.count(), 1) << "the run closed at the first arrival";
}

TEST_F(QMDeviceDiscoveryTest, ARefusedUninstallQuarantinesTheRegistrationInsteadOfFreeingIt) {
    loadScenario(kTwoDefaultCards);
    auto record = std::make_shared<DiscoveryRecord>();
    auto lifetime = std::make_shared<int>(5);
    std::weak_ptr<int> retained = lifetime;
    {
        QMDeviceDiscovery discovery(*runtime);
        recordInto(discovery, record);
        discovery.retainUntilRetired(std::move(lifetime));
        discovery.start(2);
        ASSERT_TRUE(record->arrivals.waitFor(2));
        drainAdmissionQueue();
        throwOn("IDeckLinkDiscovery::UninstallDeviceNotifications", true);
        testing::internal::CaptureStderr();
    }
    drainAdmissionQueue();
    const std::string console = testing::internal::GetCapturedStderr();
    throwOn("IDeckLinkDiscovery::UninstallDeviceNotifications", false);
    EXPECT_NE(
        console.find("[QMDeckLink] final Uninstall failed; quarantining discovery/callback to prevent UAF"),
        std::string::npos)
        << console;
    EXPECT_NE(console.find("[QMSDKException] DeckLink.discovery.stop"), std::string::npos) << console;
    EXPECT_FALSE(retained.expired()) << "the retained lifetime moves into the quarantine";

    // The runtime still calls the quarantined callback: it is alive and forwards nothing.
    unplug(0);
    plug(0);
    waitForNotifications();
    drainAdmissionQueue();
    EXPECT_EQ(record->arrivals.count(), 2);
}

TEST_F(QMDeviceDiscoveryTest, RetirementReleasesTheRetainedLifetime) {
    loadScenario(kTwoDefaultCards);
    auto lifetime = std::make_shared<int>(1);
    std::weak_ptr<int> retained = lifetime;
    {
        QMDeviceDiscovery discovery(*runtime);
        discovery.retainUntilRetired(std::move(lifetime));
        discovery.start(1);
        drainAdmissionQueue();
        EXPECT_TRUE(discovery.notificationsInstalled());
    }
    drainAdmissionQueue();
    EXPECT_TRUE(retained.expired());
}
