// The engine bridge on the simulated DeckLink runtime: start discovers and admits the cards as
// numbered instances announced on the main queue, stale and replaced events are dropped, unplugging
// retires the instance, arrivals wait while hardware cleanup is pending, and QM_DISABLE_DECKLINK
// keeps the bridge away from the runtime.

#include "Cleanup/CleanupTestOwners.h"
#include "Delegate/RequiredOnlyDelegate.h"
#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMCaptureEngineBridge/Bridge/CaptureEngineBridge.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <chrono>
#include <set>

using namespace decklink_test;
using namespace std::chrono_literals;

namespace {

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

// Hears the runtime's evaluation too.
class RuntimeDelegate final : public RequiredOnlyDelegate, public CaptureEngineBridgeRuntimeDelegate {
public:
    void deckLinkRuntimeEvaluated(std::int64_t runtimeAPIVersion) override {
        EXPECT_TRUE(QMDispatchIsMainThread());
        versions.push_back(runtimeAPIVersion);
    }
    std::vector<std::int64_t> versions;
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
    // A scenario of that many cards and a bridge on it whose delegate takes receipts.
    std::shared_ptr<ReceiptDelegate> makeBridgeOnCards(int cards) {
        std::string scenario = R"({"clock": "virtual", "cards": [)";
        for (int card = 0; card < cards; ++card) {
            scenario += card == 0 ? "{}" : ", {}";
        }
        loadScenario(scenario + "]}");
        auto events = std::make_shared<ReceiptDelegate>();
        makeBridge(events);
        return events;
    }
    // An owner whose cleanup fails until the test lets it succeed, kept in the registry.
    std::shared_ptr<FakeCaptureOwner> keepStuckOwner() {
        auto stuck = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
        registry->storeRetiredCaptureOwner(stuck);
        registry->retryQueue().sync([] {});
        return stuck;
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
    auto events = makeBridgeOnCards(3);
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
    testing::internal::CaptureStderr();
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->added.size() == 1; }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("[QMBridge] DeckLink"), std::string::npos) << "QM_CAPTURE_DEBUG_LOG is unset: " << log;
    unplug(0);
    ASSERT_TRUE(runUntil([&] { return events->removed.size() == 1; }));
    EXPECT_EQ(events->removed.front().deviceID, events->added.front().deviceID);
    EXPECT_EQ(events->removed.front().name, events->added.front().name);
}

TEST_F(CaptureEngineBridgeTest, UnplugRetiresTheInstanceAndAReturningCardIsANewInstance) {
    auto events = makeBridgeOnCards(2);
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
    auto events = makeBridgeOnCards(1);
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
    auto events = makeBridgeOnCards(1);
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
    auto events = makeBridgeOnCards(2);
    auto stuck = keepStuckOwner();

    bridge->start();
    ASSERT_TRUE(runUntil([&] { return bridge->pendingDeckLinkAdmissionCount() == 2; }));
    settleHops();
    EXPECT_TRUE(events->receiptAdded.empty());
    EXPECT_TRUE(bridge->deviceManager().allDevices().empty()) << "no capture device on uncleaned hardware";

    const auto remaining = device(1);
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
    EXPECT_EQ(admitted->backingDeckLink(), remaining.get()) << "the card still present";
}

TEST_F(CaptureEngineBridgeTest, AStopDropsParkedArrivals) {
    auto events = makeBridgeOnCards(1);
    auto stuck = keepStuckOwner();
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

TEST_F(CaptureEngineBridgeTest, DisabledDeckLinkGivesADiscoveryThatNeverCallsTheRuntime) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", "On");
    const auto factories = QMDeviceDiscovery::factoryCreationCountForDiagnostics();
    clearCallLog();
    auto events = std::make_shared<ReceiptDelegate>();
    makeBridge(events);
    EXPECT_FALSE(bridge->deckLinkDiscoveryAvailable());
    bridge->start();
    EXPECT_TRUE(bridge->isRunning());
    settleHops();
    EXPECT_EQ(QMDeviceDiscovery::factoryCreationCountForDiagnostics(), factories);
    EXPECT_TRUE(callLog().empty()) << callLog().front().name;
    EXPECT_TRUE(events->receiptAdded.empty());
    EXPECT_TRUE(bridge->deviceManager().allDevices().empty());
}

TEST_F(CaptureEngineBridgeTest, TheSwitchSetToAnythingButOnWordsLeavesDeckLinkOn) {
    ScopedEnvironmentVariable disable("QM_DISABLE_DECKLINK", "0");
    auto events = makeBridgeOnCards(1);
    ASSERT_TRUE(bridge->deckLinkDiscoveryAvailable());
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
}

TEST_F(CaptureEngineBridgeTest, DestroyingARunningBridgeRetiresItsDevicesIntoTheRegistryWithoutAnnouncing) {
    auto events = makeBridgeOnCards(2);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 2; }));
    const auto kept = bridge->deviceManager().allDevices();
    const std::weak_ptr<CaptureEngineBridge> gone = bridge;
    bridge.reset();
    // A lease taken off the main thread hands its last release to the main queue.
    ASSERT_TRUE(runUntil([&] { return gone.expired(); }));
    ASSERT_TRUE(runUntil([&] { return registry->isEmpty(); }));
    for (const auto& device : kept) {
        EXPECT_TRUE(device->hardwareCleanupFinalized());
    }
    EXPECT_TRUE(events->receiptRemoved.empty());
}

TEST_F(CaptureEngineBridgeTest, TheRuntimesEvaluationReachesADelegateThatAsksForIt) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto events = std::make_shared<RuntimeDelegate>();
    makeBridge(events);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return !events->versions.empty() && events->added.size() == 1; }));
    EXPECT_EQ(events->versions.size(), 1u);
    EXPECT_NE(events->versions.front(), 0) << "the simulator reports its API version";
}

TEST_F(CaptureEngineBridgeTest, UnplugWhileFramesFlowRetiresTheInstanceAndTheRegistryFinishesTheLostDevice) {
    auto events = makeBridgeOnCards(1);
    bridge->start();
    ASSERT_TRUE(runUntil([&] { return events->receiptAdded.size() == 1; }));
    const auto admitted = events->receiptAdded.front();
    const auto capturing = bridge->deviceManager().findDevice(admitted.deviceID);
    ASSERT_TRUE(capturing);

    // The card's input runs with the capture device as its callback.
    com_ptr<IDeckLinkInput> input;
    ASSERT_EQ(QMDeckLinkAcquireInput(capturing->backingDeckLink(), 0x0F030000, input, nullptr), S_OK);
    ASSERT_EQ(input->SetCallback(capturing.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, bmdVideoInputFlagDefault), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    advanceFrames(0, 5);
    ASSERT_GE(framesDelivered(0), 5u);

    unplug(0);
    ASSERT_TRUE(runUntil([&] { return events->receiptRemoved.size() == 1; }));
    EXPECT_EQ(events->receiptRemoved.front().receipt.generation(), admitted.receipt.generation());
    EXPECT_TRUE(capturing->isPhysicallyLost());
    EXPECT_FALSE(bridge->currentDeviceInstanceStorageForReceipt(admitted.receipt, QMVideoBackend::deckLink));
    input.reset();
    ASSERT_TRUE(runUntil([&] { return registry->isEmpty(); }));
    EXPECT_TRUE(capturing->hardwareCleanupFinalized()) << "the registry proved the lost device's release";
}
