#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMDeckLinkDeviceID.h>
#include <QMDeviceDeckLink/Device/QMDeviceManager.h>
#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <algorithm>
#include <mutex>

using namespace decklink_test;

namespace {

constexpr std::int64_t kCurrentRuntime = 0x0F030000;

// The statuses a manager reported, in order.
struct StatusRecord {
    std::mutex mutex;
    std::vector<std::pair<QMCaptureDevice*, QMDeviceManagerStatus>> statuses;

    QMDeviceManager::StatusListener listener() {
        return [this](com_ptr<QMCaptureDevice> device, QMDeviceManagerStatus status) {
            std::lock_guard lock(mutex);
            statuses.emplace_back(device.get(), status);
        };
    }
    std::vector<std::pair<QMCaptureDevice*, QMDeviceManagerStatus>> copy() {
        std::lock_guard lock(mutex);
        return statuses;
    }
};

} // namespace

class QMDeviceManagerTest : public DeckLinkDeviceTest {
protected:
    // Arrivals and removals run on the admission queue, as the bridge calls them.
    void arrive(QMDeviceManager& manager, com_ptr<IDeckLink> deckLink,
                std::int64_t version = kCurrentRuntime) {
        QMDeckLinkAdmissionQueue().sync([&] { manager.deckLinkArrived(std::move(deckLink), version); });
    }
    void remove(QMDeviceManager& manager, com_ptr<IDeckLink> deckLink, bool lost) {
        QMDeckLinkAdmissionQueue().sync([&] { manager.deckLinkRemoved(std::move(deckLink), lost); });
    }
};

TEST_F(QMDeviceManagerTest, ArrivalsAreRegisteredByDeviceIDAndReportedAdded) {
    loadScenario(
        R"({"clock": "virtual", "cards": [{"persistentID": "0x5A000002"}, {"persistentID": "0x5A000001"}]})");
    StatusRecord record;
    QMDeviceManager manager;
    manager.setStatusListener(record.listener());
    arrive(manager, device(0));
    arrive(manager, device(1));

    const auto devices = manager.allDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->getDeviceID(), 0x5A000001) << "ascending device-ID order";
    EXPECT_EQ(devices[1]->getDeviceID(), 0x5A000002);
    EXPECT_EQ(manager.findDevice(0x5A000001), devices[0]);
    EXPECT_FALSE(manager.findDevice(0x5A000003));
    const auto statuses = record.copy();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], std::make_pair(devices[1].get(), kQMDeviceAdded));
    EXPECT_EQ(statuses[1], std::make_pair(devices[0].get(), kQMDeviceAdded));
    for (auto& taken : manager.takeAllDevices()) {
        taken->disable();
        EXPECT_TRUE(taken->finalizeRetiredCaptureCleanup());
    }
}

TEST_F(QMDeviceManagerTest, DuplicatePersistentIDsGetDistinctIDs) {
    loadScenario(
        R"({"clock": "virtual", "cards": [{"persistentID": "0x5A000001"}, {"persistentID": "0x5A000001"},
                                                  {"persistentID": "0x5A000001"}]})");
    QMDeviceManager manager;
    testing::internal::CaptureStderr();
    const auto second = device(1);
    arrive(manager, device(0));
    arrive(manager, second);
    arrive(manager, device(2));
    const std::string console = testing::internal::GetCapturedStderr();

    const auto devices = manager.allDevices();
    ASSERT_EQ(devices.size(), 3u);
    ASSERT_TRUE(manager.findDevice(0x5A000001));
    EXPECT_EQ(manager.findDevice(0x5A000001)->backingDeckLink(), device(0).get());
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(second.get()));
    const std::int64_t expected =
        static_cast<std::int64_t>((0x5A000001ull ^ (address << 32))) & kQMDeckLinkDeviceIDMask;
    std::vector<std::int64_t> ids;
    for (const auto& registered : devices) {
        ids.push_back(registered->getDeviceID());
        EXPECT_EQ(registered->getDeviceID() & ~kQMDeckLinkDeviceIDMask, 0) << "top four bits clear";
        EXPECT_EQ(manager.findDevice(registered->getDeviceID()), registered);
        if (registered->backingDeckLink() == second.get()) {
            EXPECT_TRUE(registered->getDeviceID() == expected || registered->getDeviceID() == expected + 1);
        }
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_NE(console.find("[QMDeckLink] \xE2\x9A\xA0\xEF\xB8\x8F deviceID 0x5a000001 collision"),
              std::string::npos)
        << console;
    for (auto& taken : manager.takeAllDevices()) {
        taken->disable();
        EXPECT_TRUE(taken->finalizeRetiredCaptureCleanup());
    }
}

TEST_F(QMDeviceManagerTest, ADeviceWhoseInitFailsIsNeitherRegisteredNorReported) {
    loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
    StatusRecord record;
    QMDeviceManager manager;
    manager.setStatusListener(record.listener());
    arrive(manager, device(0), 0x0F030000); // older interfaces on a version the adapters do not serve
    EXPECT_TRUE(manager.allDevices().empty());
    EXPECT_TRUE(record.copy().empty());
}

TEST_F(QMDeviceManagerTest, TakeAllDevicesEmptiesTheRegistryAndTheSelection) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    StatusRecord record;
    QMDeviceManager manager;
    EXPECT_TRUE(manager.takeAllDevices().empty());
    manager.setStatusListener(record.listener());
    arrive(manager, device(0));
    arrive(manager, device(1));
    manager.setDevice(manager.allDevices().back());
    ASSERT_TRUE(manager.device());

    auto taken = manager.takeAllDevices();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(manager.allDevices().empty());
    EXPECT_FALSE(manager.device());
    EXPECT_FALSE(manager.findDevice(taken.front()->getDeviceID()));
    EXPECT_EQ(record.copy().size(), 2u) << "taking reports no status";
    for (auto& device : taken) {
        device->disable();
        EXPECT_TRUE(device->finalizeRetiredCaptureCleanup());
    }

    manager.setDevice(taken.front());
    EXPECT_TRUE(manager.takeAllDevices().empty());
    EXPECT_FALSE(manager.device()) << "an empty registry still clears the selection";
}

TEST_F(QMDeviceManagerTest, RemovalUnregistersTheExactObjectAndReportsItOnce) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    StatusRecord record;
    QMDeviceManager manager;
    arrive(manager, device(0));
    manager.setStatusListener(record.listener()); // set after the first arrival: not told of it
    arrive(manager, device(1));
    const auto first = manager.allDevices().front();
    manager.setDevice(first);

    testing::internal::CaptureStderr();
    remove(manager, com_ptr<IDeckLink>::adopt(new ScriptedDevice()), true); // never registered
    remove(manager, device(0), false);
    remove(manager, device(0), false); // already gone
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(manager.findDevice(first->getDeviceID()));
    EXPECT_FALSE(manager.device()) << "the selected device was removed";
    EXPECT_FALSE(first->isPhysicallyLost());
    EXPECT_TRUE(first->fullDisableRequested()) << "removal revokes the device";
    const auto statuses = record.copy();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].second, kQMDeviceAdded);
    EXPECT_EQ(statuses[1], std::make_pair(first.get(), kQMDeviceRemoved));
    EXPECT_NE(console.find("[QMDeckLink] deckLinkRemoved: exact device not found for ptr="),
              std::string::npos);
    EXPECT_NE(console.find("[QMDeckLink] deckLinkRemoved: removed key=0x51d00000"), std::string::npos)
        << console;

    // A card that is still present is told to let go of the device's profile callback.
    clearCallLog();
    EXPECT_TRUE(first->finalizeRetiredCaptureCleanup());
    const auto log = callLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const CallLogLine& line) {
        return line.name == "IDeckLinkProfileManager::SetCallback" && line.arguments == "card=0 null";
    }));
    for (auto& taken : manager.takeAllDevices()) {
        taken->disable();
        EXPECT_TRUE(taken->finalizeRetiredCaptureCleanup());
    }
}

TEST_F(QMDeviceManagerTest, PhysicalLossMarksTheDeviceAndKeepsItRegistered) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    QMDeviceManager manager;
    arrive(manager, device(0));
    const auto registered = manager.allDevices().front();
    EXPECT_FALSE(manager.markDeckLinkPhysicalDeviceLost(nullptr));
    const auto stranger = com_ptr<IDeckLink>::adopt(new ScriptedDevice());
    EXPECT_FALSE(manager.markDeckLinkPhysicalDeviceLost(stranger.get()));
    EXPECT_FALSE(registered->isPhysicallyLost());

    EXPECT_TRUE(manager.markDeckLinkPhysicalDeviceLost(device(0).get()));
    EXPECT_TRUE(registered->isPhysicallyLost());
    EXPECT_EQ(manager.findDevice(registered->getDeviceID()), registered) << "findable until its removal runs";
    remove(manager, device(0), true);
    EXPECT_FALSE(manager.findDevice(registered->getDeviceID()));
}
