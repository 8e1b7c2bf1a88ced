// Discovery and the device manager wired together the way the engine bridge wires them, on the
// simulated runtime: arrivals admitted on the admission queue, removals marked lost at once on the
// notification thread and unregistered later on the admission queue.

#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMDeviceManager.h>
#include <QMDeviceDeckLink/Discovery/QMDeckLinkAdmissionQueue.h>
#include <QMDeviceDeckLink/Discovery/QMDeviceDiscovery.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <algorithm>
#include <atomic>
#include <mutex>

using namespace decklink_test;

namespace {

// What the owner saw, from the threads it saw it on.
struct HotPlugRecord {
    std::mutex mutex;
    std::vector<com_ptr<QMCaptureDevice>> added;
    std::vector<com_ptr<QMCaptureDevice>> removed;
    bool removalReportedOnAdmissionQueue = false;
    long lostMarkThread = 0;
    bool lostMarked = false;
    EventLatch additions;
    EventLatch removals;
};

// The bridge's part: the run epoch is current while it equals the open run.
class HotPlugOwner {
public:
    HotPlugOwner(const QMDeckLinkRuntime& runtime, std::shared_ptr<HotPlugRecord> record)
        : discovery_(runtime), record_(std::move(record)) {
        manager_.setStatusListener(
            [record = record_](com_ptr<QMCaptureDevice> device, QMDeviceManagerStatus status) {
                std::lock_guard lock(record->mutex);
                if (status == kQMDeviceAdded) {
                    record->added.push_back(device);
                    record->additions.countDown();
                } else {
                    record->removalReportedOnAdmissionQueue = QMDeckLinkAdmissionQueue().isCurrent();
                    record->removed.push_back(device);
                    record->removals.countDown();
                }
            });
        discovery_.onDeviceArrival([this](com_ptr<IDeckLink> deckLink, std::uint64_t epoch) {
            auto held = std::make_shared<com_ptr<IDeckLink>>(std::move(deckLink));
            QMDeckLinkAdmissionQueue().async([this, held, epoch] {
                if (epoch == runEpoch_.load()) {
                    manager_.deckLinkArrived(std::move(*held), discovery_.runtimeAPIVersion());
                }
            });
        });
        discovery_.onDeviceRemoval([this](com_ptr<IDeckLink> deckLink, std::uint64_t epoch) {
            if (epoch != runEpoch_.load()) {
                return;
            }
            const bool marked = manager_.markDeckLinkPhysicalDeviceLost(deckLink.get());
            {
                std::lock_guard lock(record_->mutex);
                record_->lostMarked = marked;
                record_->lostMarkThread = currentThreadID();
            }
            auto held = std::make_shared<com_ptr<IDeckLink>>(std::move(deckLink));
            QMDeckLinkAdmissionQueue().async(
                [this, held] { manager_.deckLinkRemoved(std::move(*held), true); });
        });
    }
    ~HotPlugOwner() {
        discovery_.stop();
        drainAdmissionQueue(); // the uninstall: no handler runs after it
        drainAdmissionQueue(); // what a handler posted while the uninstall waited for it
    }

    void start(std::uint64_t epoch) {
        runEpoch_.store(epoch);
        discovery_.start(epoch);
    }
    QMDeviceManager& manager() { return manager_; }

private:
    QMDeviceDiscovery discovery_;
    QMDeviceManager manager_;
    std::shared_ptr<HotPlugRecord> record_;
    std::atomic<std::uint64_t> runEpoch_{0};
};

} // namespace

class DeckLinkHotPlugTest : public DeckLinkDeviceTest {};

TEST_F(DeckLinkHotPlugTest, UnplugWhileFramesFlowMarksTheDeviceLostAtOnceAndNeverCallsItAgain) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    auto record = std::make_shared<HotPlugRecord>();
    HotPlugOwner owner(*runtime, record);
    owner.start(21);
    ASSERT_TRUE(record->additions.waitFor(2));

    // Card 0's input runs with the capture device as its callback.
    com_ptr<QMCaptureDevice> captured;
    {
        std::lock_guard lock(record->mutex);
        for (const auto& added : record->added) {
            if (added->backingDeckLink() == device(0).get()) {
                captured = added;
            }
        }
    }
    ASSERT_TRUE(captured);
    EXPECT_TRUE(captured->canCapture());
    com_ptr<IDeckLinkInput> input;
    ASSERT_EQ(QMDeckLinkAcquireInput(captured->backingDeckLink(), 0x0F030000, input, nullptr), S_OK);
    ASSERT_EQ(input->SetCallback(captured.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat10BitYUV, bmdVideoInputFlagDefault), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    advanceFrames(0, 5);
    EXPECT_GE(framesDelivered(0), 5u);

    unplug(0);
    ASSERT_TRUE(record->removals.waitFor(1));
    drainAdmissionQueue();

    const auto log = callLog();
    const auto removal = std::find_if(log.begin(), log.end(), [](const CallLogLine& line) {
        return line.name == "callback IDeckLinkDeviceNotificationCallback::DeckLinkDeviceRemoved" &&
               line.arguments == "card=0";
    });
    ASSERT_NE(removal, log.end());
    {
        std::lock_guard lock(record->mutex);
        EXPECT_TRUE(record->lostMarked);
        EXPECT_EQ(record->lostMarkThread, removal->thread)
            << "marked lost on the runtime's notification thread";
        EXPECT_TRUE(record->removalReportedOnAdmissionQueue);
        ASSERT_EQ(record->removed.size(), 1u);
        EXPECT_EQ(record->removed.front(), captured);
    }
    EXPECT_TRUE(captured->isPhysicallyLost());
    EXPECT_FALSE(owner.manager().findDevice(captured->getDeviceID()));
    EXPECT_EQ(owner.manager().allDevices().size(), 1u);

    // The retired-device owner finishes the lost device without touching the runtime.
    EXPECT_TRUE(captured->finalizeRetiredCaptureCleanup());
    const auto after = callLog();
    for (const auto& line : after) {
        if (line.sequence > removal->sequence && line.arguments.rfind("card=0", 0) == 0) {
            EXPECT_EQ(line.name.rfind("callback ", 0), 0u)
                << "a runtime call to the lost card: " << line.name << " " << line.arguments;
        }
    }
    input->SetCallback(nullptr); // the test's own reference lets go of the device
}

TEST_F(DeckLinkHotPlugTest, AStoppedRunAdmitsNoLaterArrival) {
    loadScenario(R"({"clock": "virtual", "cards": [{}, {}]})");
    auto record = std::make_shared<HotPlugRecord>();
    {
        HotPlugOwner owner(*runtime, record);
        owner.start(1);
        ASSERT_TRUE(record->additions.waitFor(2));
    }
    unplug(1);
    plug(1);
    waitForNotifications();
    drainAdmissionQueue();
    EXPECT_EQ(record->additions.count(), 2);
    EXPECT_EQ(record->removals.count(), 0);
}
