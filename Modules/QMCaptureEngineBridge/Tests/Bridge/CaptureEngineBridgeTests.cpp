// The engine bridge on the simulated DeckLink runtime: start discovers and admits the cards as
// numbered instances announced on the main queue, stale and replaced events are dropped, unplugging
// retires the instance, arrivals wait while hardware cleanup is pending, and QM_DISABLE_DECKLINK
// keeps the bridge away from the runtime.

#include "Cleanup/CleanupTestOwners.h"
#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMCaptureEngineBridge/Bridge/CaptureEngineBridge.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <chrono>
#include <set>

using namespace decklink_test;
using namespace std::chrono_literals;

namespace {

struct DeviceEvent {
    std::string name;
    std::int64_t deviceID = 0;
    QMBridgeDeviceInstanceReceipt receipt;
};

// Implements only the required methods.
class RequiredOnlyDelegate : public CaptureEngineBridgeDelegate {
public:
    void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        added.push_back({name, deviceID, {}});
    }
    void deviceRemoved(const std::string& name, std::int64_t deviceID) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        removed.push_back({name, deviceID, {}});
    }
    void deviceStateChanged(std::int64_t, std::int64_t) override {}
    void signalStatusChanged(std::int64_t, bool) override {}
    void timecodeUpdated(std::int64_t, const std::string&) override {}
    void recordFlagChanged(std::int64_t, bool) override {}
    void ajaRecordFlagChanged(std::int64_t, bool, std::int64_t, std::uint64_t) override {}
    void recordingCompleted(std::int64_t, const std::string&) override {}
    void errorOccurred(std::int64_t, std::int64_t, const std::string&) override {}

    std::vector<DeviceEvent> added;
    std::vector<DeviceEvent> removed;
};

// Answers to the receipt forms too: only those may be called.
class ReceiptDelegate final : public RequiredOnlyDelegate, public CaptureEngineBridgeInstanceReceiptDelegate {
public:
    using RequiredOnlyDelegate::deviceAdded;
    using RequiredOnlyDelegate::deviceRemoved;
    void deviceAdded(const std::string& name, std::int64_t deviceID, QMVideoBackend backend,
                     const QMBridgeDeviceInstanceReceipt& receipt) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        EXPECT_EQ(backend, QMVideoBackend::deckLink);
        receiptAdded.push_back({name, deviceID, receipt});
    }
    void deviceRemoved(const std::string& name, std::int64_t deviceID,
                       const QMBridgeDeviceInstanceReceipt& receipt) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        receiptRemoved.push_back({name, deviceID, receipt});
    }

    std::vector<DeviceEvent> receiptAdded;
    std::vector<DeviceEvent> receiptRemoved;
};

class CaptureEngineBridgeTest : public DeckLinkDeviceTest {
protected:
    void TearDown() override {
        if (bridge) {
            bridge->stop();
            bridge.reset();
        }
        // The registry finishes the retired devices on its own queue.
        if (registry) {
            EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return registry->isEmpty(); }, 20s));
        }
        drainAdmissionQueue();
        QMDispatchDrainMainQueue();
        DeckLinkDeviceTest::TearDown();
    }

    void makeBridge(std::shared_ptr<CaptureEngineBridgeDelegate> withDelegate) {
        center = std::make_shared<QMNotificationCenter>();
        registry = QMPendingHardwareCleanupRegistry::make({center, {}});
        bridge = CaptureEngineBridge::make({&*runtime, registry, center});
        delegate = std::move(withDelegate);
        bridge->setDelegate(delegate);
    }
    // Runs the main queue until the condition holds (the admission queue delivers on its own).
    bool runUntil(const std::function<bool()>& done) { return QMDispatchRunMainQueueUntil(done, 20s); }
    // Lets every hop that is under way land: notifications, the admission queue, the main queue.
    void settleHops() {
        waitForNotifications();
        drainAdmissionQueue();
        QMDispatchDrainMainQueue();
        drainAdmissionQueue();
        QMDispatchDrainMainQueue();
    }

    std::shared_ptr<QMNotificationCenter> center;
    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry;
    std::shared_ptr<CaptureEngineBridgeDelegate> delegate;
    std::shared_ptr<CaptureEngineBridge> bridge;
};

} // namespace

TEST_F(CaptureEngineBridgeTest, StartAdmitsTheCardsInOrderWithGenerationsThatNeverRepeatAndAreNeverZero) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}, {}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    bridge->start();
    EXPECT_EQ(bridge->deviceEventRunEpoch(), 1u);
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 3; }));

    std::set<std::uint64_t> generations;
    for (std::size_t card = 0; card < events->receiptAdded.size(); ++card) {
        const auto& event = events->receiptAdded[card];
        EXPECT_NE(event.receipt.generation(), 0u);
        EXPECT_EQ(event.receipt.generation(), card + 1) << "admitted in the order the cards arrived";
        EXPECT_EQ(event.receipt.deviceID(), event.deviceID);
        generations.insert(event.receipt.generation());
        const auto registered = bridge->deviceManager().findDevice(event.deviceID);
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->backingDeckLink(), device(static_cast<int>(card)).get());
        EXPECT_EQ(event.name, registered->displayName());
        EXPECT_EQ(event.receipt.deviceUID(), registered->getDeviceUID());
        EXPECT_TRUE(bridge->currentDeviceInstanceStorageForReceipt(event.receipt, QMVideoBackend::deckLink));
        EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(event.receipt, QMVideoBackend::aja));
    }
    EXPECT_TRUE(events->added.empty()) << "only the richest form is called";

    // A second start changes nothing; a new run admits the same cards as new instances.
    bridge->start();
    EXPECT_EQ(bridge->deviceEventRunEpoch(), 1u);
    bridge->stop();
    EXPECT_EQ(bridge->deviceEventRunEpoch(), 2u);
    for (const auto& event : events->receiptAdded) {
        EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(event.receipt, QMVideoBackend::deckLink))
            << "a stop retires every instance";
    }
    bridge->start();
    EXPECT_EQ(bridge->deviceEventRunEpoch(), 3u);
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 6; }));
    for (std::size_t i = 3; i < 6; ++i) {
        const auto generation = events->receiptAdded[i].receipt.generation();
        EXPECT_NE(generation, 0u);
        EXPECT_TRUE(generations.insert(generation).second) << "generation " << generation << " repeated";
    }
}

TEST_F(CaptureEngineBridgeTest, ADelegateWithOnlyTheRequiredMethodsLearnsOfArrivalsAndRemovals) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<RequiredOnlyDelegate>();
    makeBridge(events);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->added.size() == 1; }));
    unplug(0);
    ASSERT_TRUE(runUntil([&] { return events->removed.size() == 1; }));
    EXPECT_EQ(events->removed.front().deviceID, events->added.front().deviceID);
    EXPECT_EQ(events->removed.front().name, events->added.front().name);
}

TEST_F(CaptureEngineBridgeTest, UnplugRetiresTheInstanceAndAReturningCardIsANewInstance) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 2; }));
    const auto first = events->receiptAdded.front();
    const auto lost = bridge->deviceManager().findDevice(first.deviceID);
    ASSERT_TRUE(lost);

    unplug(0);
    ASSERT_TRUE(runUntil([&] { return events->receiptRemoved.size() == 1; }));
    const auto& removal = events->receiptRemoved.front();
    EXPECT_EQ(removal.deviceID, first.deviceID);
    EXPECT_EQ(removal.receipt.generation(), first.receipt.generation()) << "the retired instance's receipt";
    EXPECT_TRUE(removal.receipt.storage()->isRetired());
    EXPECT_TRUE(lost->isPhysicallyLost());
    EXPECT_FALSE(bridge->deviceManager().findDevice(first.deviceID));
    EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(first.receipt, QMVideoBackend::deckLink));
    EXPECT_TRUE(bridge->currentDeviceInstanceStorageForReceipt(events->receiptAdded[1].receipt,
                                                               QMVideoBackend::deckLink))
        << "the other card is untouched";
    // The retired device goes to the registry, which proves its release and lets it go.
    ASSERT_TRUE(runUntil([&] { return registry->isEmpty(); }));

    plug(0);
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 3; }));
    const auto& back = events->receiptAdded.back();
    EXPECT_GT(back.receipt.generation(), events->receiptAdded[1].receipt.generation());
    EXPECT_TRUE(bridge->currentDeviceInstanceStorageForReceipt(back.receipt, QMVideoBackend::deckLink));
}

TEST_F(CaptureEngineBridgeTest, AnArrivalFromAnEarlierRunIsDropped) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
    bridge->stop();
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 2; }));
    ASSERT_EQ(bridge->deviceEventRunEpoch(), 3u);

    // The card reported again, stamped with run 1, as a callback late from that run would be.
    bridge->processDeckLinkArrivalWhenCleanupReady(device(0), 1);
    settleHops();
    EXPECT_EQ(events->receiptAdded.size(), 2u);
    EXPECT_EQ(bridge->deviceManager().allDevices().size(), 1u);
}

TEST_F(CaptureEngineBridgeTest, AReplacedInstanceIsNeitherCurrentNorAnnounced) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
    const auto original = events->receiptAdded.front();

    // Another object takes the device ID: the original's receipt loses its standing.
    int replacement = 0;
    const auto newer = bridge->admitDeviceInstance({original.deviceID,
                                                    QMVideoBackend::deckLink,
                                                    "replacement",
                                                    &replacement,
                                                    bridge->deviceEventRunEpoch(),
                                                    {},
                                                    nullptr});
    ASSERT_TRUE(newer);
    EXPECT_GT(newer->generation(), original.receipt.generation());
    EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(original.receipt, QMVideoBackend::deckLink));
    EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(*newer, QMVideoBackend::deckLink))
        << "the live device is not the newer instance's object";

    testing::internal::CaptureStderr();
    bridge->publishDeviceAdded(original.name, original.deviceID, QMVideoBackend::deckLink, original.receipt);
    bridge->publishDeviceRemoved(original.name, original.deviceID, QMBridgeDeviceInstanceReceipt());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events->receiptAdded.size(), 1u);
    EXPECT_TRUE(events->receiptRemoved.empty());
    EXPECT_NE(log.find("[QMBridge] invalid/stale deviceAdded rejected (id=0x"), std::string::npos) << log;
    EXPECT_NE(log.find("[QMBridge] receipt-less deviceRemoved rejected (id=0x"), std::string::npos) << log;
}

TEST_F(CaptureEngineBridgeTest, ArrivalsWaitWhileHardwareCleanupIsPendingAndAnExactRemovalCancelsOne) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    auto stuck = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    registry->storeRetiredCaptureOwner(stuck);
    registry->retryQueue().sync([] {});

    bridge->start();
    ASSERT_TRUE(runUntil([&] { return bridge->pendingDeckLinkAdmissionCount() == 2; }));
    settleHops();
    EXPECT_TRUE(events->receiptAdded.empty());
    EXPECT_TRUE(bridge->deviceManager().allDevices().empty()) << "no capture device on uncleaned hardware";

    testing::internal::CaptureStderr();
    unplug(0);
    settleHops();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[QMBridge] canceled pending DeckLink arrival on exact removal"), std::string::npos)
        << log;
    EXPECT_EQ(bridge->pendingDeckLinkAdmissionCount(), 1u);
    EXPECT_TRUE(events->receiptRemoved.empty());

    // Once the cleanup is proved the registry says so and the parked card is admitted.
    stuck->setCleanup(FakeCaptureOwner::Cleanup::succeeds);
    registry->retryAsync();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
    EXPECT_EQ(bridge->pendingDeckLinkAdmissionCount(), 0u);
    const auto admitted = bridge->deviceManager().findDevice(events->receiptAdded.front().deviceID);
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->backingDeckLink(), device(0).get());
}

TEST_F(CaptureEngineBridgeTest, AStopDropsParkedArrivals) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    auto stuck = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    registry->storeRetiredCaptureOwner(stuck);
    registry->retryQueue().sync([] {});
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return bridge->pendingDeckLinkAdmissionCount() == 1; }));
    bridge->stop();
    EXPECT_EQ(bridge->pendingDeckLinkAdmissionCount(), 0u);
    stuck->setCleanup(FakeCaptureOwner::Cleanup::succeeds);
    registry->retryAsync();
    ASSERT_TRUE(runUntil([&] { return registry->isEmpty(); }));
    settleHops();
    EXPECT_TRUE(events->receiptAdded.empty());
    EXPECT_TRUE(bridge->deviceManager().allDevices().empty());
}

TEST_F(CaptureEngineBridgeTest, DisabledDeckLinkBuildsNoDiscoveryAndNeverCallsTheRuntime) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", "On");
    const auto factories = QMDeviceDiscovery::factoryCreationCountForDiagnostics();
    clearCallLog();
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    EXPECT_FALSE(bridge->deckLinkDiscoveryBuilt());
    bridge->start();
    EXPECT_TRUE(bridge->isRunning());
    settleHops();
    EXPECT_EQ(QMDeviceDiscovery::factoryCreationCountForDiagnostics(), factories);
    EXPECT_TRUE(callLog().empty()) << callLog().front().name;
    EXPECT_TRUE(events->receiptAdded.empty());
    EXPECT_TRUE(bridge->deviceManager().allDevices().empty());
}

TEST_F(CaptureEngineBridgeTest, TheSwitchIsReadAtConstructionNotAtStart) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    ASSERT_TRUE(bridge->deckLinkDiscoveryBuilt());
    ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", "0");
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
}
