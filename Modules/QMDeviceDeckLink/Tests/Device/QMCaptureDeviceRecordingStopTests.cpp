#include "Recording/TakeFileWriter.h"
#include "Runtime/DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

using namespace decklink_test;
using recording_test::TakeFileWriter;

namespace {

constexpr std::int64_t kAPIVersion = 0x0F030000;
constexpr std::uint64_t kSecond = 1'000'000'000;
constexpr std::uint64_t kMillisecond = 1'000'000;
constexpr std::uint64_t kTakeStart = 1'000 * kSecond; // the virtual clock's reading at take start

// What the device's listeners heard, from whichever thread told them.
class DeviceEvents {
public:
    void attach(QMCaptureDevice& device) {
        device.setStatusListener(
            [this](QMCaptureDevice&, QMDeviceStatus status) { record(statuses_, status); });
        device.setErrorListener([this](QMCaptureDevice&, QMDeviceError error) { record(errors_, error); });
        device.setRecordingFinalizationListener(
            [this](QMCaptureDevice&, const std::string& attempt, const std::string& final, bool completed) {
                record(finalized_, std::tuple(attempt, final, completed));
            });
    }
    int statusCount(QMDeviceStatus status) const { return count(statuses_, status); }
    int errorCount(QMDeviceError error) const { return count(errors_, error); }
    std::vector<std::tuple<std::string, std::string, bool>> finalized() const {
        std::lock_guard lock(mutex_);
        return finalized_;
    }
    bool waitForStatus(QMDeviceStatus status, int count = 1) {
        return waitFor([&] { return statusCountLocked(status) >= count; });
    }
    bool waitForError(QMDeviceError error) {
        return waitFor([&] { return std::count(errors_.begin(), errors_.end(), error) > 0; });
    }

private:
    template <typename List, typename Value> void record(List& list, Value value) {
        {
            std::lock_guard lock(mutex_);
            list.push_back(std::move(value));
        }
        changed_.notify_all();
    }
    template <typename List, typename Value> int count(const List& list, const Value& value) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }
    int statusCountLocked(QMDeviceStatus status) const {
        return static_cast<int>(std::count(statuses_.begin(), statuses_.end(), status));
    }
    template <typename Predicate> bool waitFor(Predicate predicate) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), predicate);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<QMDeviceStatus> statuses_;
    std::vector<QMDeviceError> errors_;
    std::vector<std::tuple<std::string, std::string, bool>> finalized_;
};

class CaptureDeviceRecordingStopTest : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        loadScenario(R"({"clock": "virtual", "cards": [{}]})");
        deckLink = device();
        ASSERT_TRUE(deckLink);
        captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice->init(kAPIVersion));
        captureDevice->useRecordingClock([this] { return now.load(); });
        events.attach(*captureDevice);
        // Capture start's part: the device runs.
        const std::uint64_t before = captureDevice->lifecycleGeneration();
        std::uint64_t generation = 0;
        ASSERT_TRUE(captureDevice->setStateIfCurrent(QMDeviceIOState::idle, QMDeviceIOState::running,
                                                     &generation, false));
        EXPECT_EQ(generation, before + 2);
        EXPECT_EQ(events.statusCount(QMDeviceStatus::stateChanged), 1);
    }
    void TearDown() override {
        if (captureDevice) {
            captureDevice->stopRecording(true);
            settleFinalisation();
            captureDevice->disable();
            EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
        }
    }

    std::shared_ptr<TakeFileWriter> writer(const std::string& name, TakeFileWriter::Options options = {}) {
        auto made = std::make_shared<TakeFileWriter>(folder.path() / name, options);
        writers.push_back(made);
        return made;
    }
    std::uint64_t startTake() {
        now = kTakeStart;
        return captureDevice->record({writers.begin(), writers.end()});
    }
    // A real frame reaches the take's writers on the writer queue, as the recording media queue
    // appends it.
    void appendRealFrame(std::uint64_t generation) {
        captureDevice->writerQueue()->sync([&] {
            for (const auto& take : writers) {
                take->appendFrame();
            }
            captureDevice->noteRecordingVideoAppended(generation);
        });
    }
    // One capture callback's grace report at the virtual time.
    bool graceAt(std::uint64_t time, QMDeckLinkSignalLossGraceObservation observation) {
        now = time;
        return captureDevice->updateSignalLossRecordingGrace(observation,
                                                             captureDevice->makeVideoDeliveryReceipt());
    }
    void tickAt(std::uint64_t time, std::uint64_t generation) {
        now = time;
        captureDevice->writerQueue()->sync([&] { captureDevice->tickNoAppendWatchdog(time, generation); });
    }
    // Every queued stop report delivered and the asynchronous finalisation over.
    void settleFinalisation() {
        captureDevice->writerQueue()->sync([] {});
        captureDevice->recordingPlateQueue().sync([] {});
        EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return !captureDevice->hasActiveRecording(); },
                                                std::chrono::seconds(20)));
    }

    qm_test::TemporaryFolder folder{"qm-decklink-stop"};
    std::atomic<std::uint64_t> now{kTakeStart};
    com_ptr<IDeckLink> deckLink;
    com_ptr<QMCaptureDevice> captureDevice;
    DeviceEvents events;
    std::vector<std::shared_ptr<TakeFileWriter>> writers;
};

} // namespace

TEST_F(CaptureDeviceRecordingStopTest, AStopFinishesTheTakesWritersAndReportsTheTakeOnce) {
    auto take = writer("A001.mov");
    const std::uint64_t generation = startTake();
    ASSERT_NE(generation, 0u);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    EXPECT_EQ(captureDevice->currentWriterGeneration(), generation);
    appendRealFrame(generation);
    captureDevice->stopRecording(true);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_EQ(captureDevice->currentWriterGeneration(), 0u);
    ASSERT_TRUE(events.waitForStatus(QMDeviceStatus::recordingCompleted));
    settleFinalisation();
    const std::string path = (folder.path() / "A001.mov").string();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(captureDevice->lastCompletedPaths(), std::vector<std::string>{path});
    EXPECT_EQ(events.finalized(),
              (std::vector<std::tuple<std::string, std::string, bool>>{{path, path, true}}));
    // A second stop for the take that already ended does nothing.
    captureDevice->stopRecording(true);
    settleFinalisation();
    EXPECT_EQ(take->finishCalls(), 1);
    EXPECT_EQ(events.statusCount(QMDeviceStatus::recordingCompleted), 1);
    EXPECT_EQ(events.errorCount(QMDeviceError::fileWriteFailed), 0);
}

TEST_F(CaptureDeviceRecordingStopTest, TwoStopRequestsForOneTakeStopItOnceAndBothReturnAfterTheStop) {
    auto take = writer("A002.mov");
    const std::uint64_t generation = startTake();
    appendRealFrame(generation);
    take->holdFinish();
    std::atomic<bool> firstSawSettled{false};
    std::atomic<bool> secondSawSettled{false};
    std::thread first([&] {
        captureDevice->stopRecording(true);
        firstSawSettled = take->settledOn() != std::thread::id();
    });
    ASSERT_TRUE(take->waitFinishCalled()); // the first request owns the stop and is finishing the writer
    std::thread second([&] {
        captureDevice->stopRecording(true);
        secondSawSettled = take->settledOn() != std::thread::id();
    });
    take->releaseFinish();
    first.join();
    second.join();
    EXPECT_TRUE(firstSawSettled);
    EXPECT_TRUE(secondSawSettled);
    settleFinalisation();
    EXPECT_EQ(take->finishCalls(), 1);
    EXPECT_EQ(events.statusCount(QMDeviceStatus::recordingCompleted), 1);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
}

TEST_F(CaptureDeviceRecordingStopTest,
       AStopRacingTeardownStillSettlesItsFilesAndLetsGoOfTheDeviceAfterwards) {
    auto take = writer("A003.mov", {.finish = TakeFileWriter::Finish::deferred, .outcome = 0});
    const std::uint64_t generation = startTake();
    appendRealFrame(generation);
    take->holdFinish();
    std::thread stopping([device = captureDevice] { device->stopRecording(true); });
    captureDevice->joinBufferedTakeFinalizationForTeardown();
    stopping.join();
    captureDevice->joinBufferedTakeFinalizationForTeardown();
    EXPECT_EQ(take->finishCalls(), 1);
    EXPECT_TRUE(captureDevice->hasActiveRecording()); // the file is still settling
    // Teardown releases the hardware while the writer still settles.
    captureDevice->disable();
    EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    take->releaseFinish();
    ASSERT_TRUE(take->waitSettled());
    ASSERT_TRUE(events.waitForStatus(QMDeviceStatus::recordingCompleted));
    settleFinalisation();
    const std::string path = (folder.path() / "A003.mov").string();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(events.finalized(),
              (std::vector<std::tuple<std::string, std::string, bool>>{{path, path, true}}));
    // The finish failed at the stop (it was deferred), so the stop reported a write failure once.
    EXPECT_EQ(events.errorCount(QMDeviceError::fileWriteFailed), 1);
    // Once the writer lets go of its handler, nothing of the stop holds the device: the test's own
    // reference is the last, and letting it go deletes the device.
    writers.clear();
    take.reset();
    auto* const callbackFace = static_cast<IDeckLinkInputCallback*>(captureDevice.get());
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return referencesOf(callbackFace) == 1; },
                                            std::chrono::seconds(20)));
}

TEST_F(CaptureDeviceRecordingStopTest, BlackIsRecordedForThirtySecondsOfSignalLossThenTheTakeEnds) {
    auto take = writer("A004.mov");
    const std::uint64_t generation = startTake();
    appendRealFrame(generation);
    using Observation = QMDeckLinkSignalLossGraceObservation;
    EXPECT_TRUE(graceAt(kTakeStart, Observation::signalLost));
    EXPECT_TRUE(captureDevice->signalLossGraceRunning());
    EXPECT_TRUE(graceAt(kTakeStart + 10 * kSecond, Observation::noVideo)); // empty callbacks go on with it
    EXPECT_TRUE(graceAt(kTakeStart + 30 * kSecond, Observation::signalLost));
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    EXPECT_FALSE(graceAt(kTakeStart + 30 * kSecond + kMillisecond, Observation::signalLost));
    ASSERT_TRUE(events.waitForError(QMDeviceError::noInputFrameTimeout));
    captureDevice->writerQueue()->sync([] {});
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_FALSE(graceAt(kTakeStart + 31 * kSecond, Observation::signalLost));
    settleFinalisation();
    EXPECT_EQ(take->finishCalls(), 1);
    EXPECT_EQ(take->keepAsked(), std::optional<bool>(true)); // the take had real video
    EXPECT_EQ(events.errorCount(QMDeviceError::noInputFrameTimeout), 1);
    EXPECT_EQ(events.statusCount(QMDeviceStatus::recordingCompleted), 1);
}

TEST_F(CaptureDeviceRecordingStopTest,
       TheSignalReturningWithinTheGraceKeepsTheTakeAndALaterLossStartsAfresh) {
    writer("A005.mov");
    const std::uint64_t generation = startTake();
    using Observation = QMDeckLinkSignalLossGraceObservation;
    EXPECT_TRUE(graceAt(kTakeStart, Observation::signalLost));
    EXPECT_FALSE(graceAt(kTakeStart + 29 * kSecond, Observation::signalPresent));
    EXPECT_FALSE(captureDevice->signalLossGraceRunning());
    now = kTakeStart + 40 * kSecond;
    appendRealFrame(generation); // the input's last real frame before the second loss
    EXPECT_TRUE(graceAt(kTakeStart + 40 * kSecond, Observation::signalLost));
    EXPECT_TRUE(graceAt(kTakeStart + 69 * kSecond, Observation::signalLost));
    tickAt(kTakeStart + 69 * kSecond, 0);
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    EXPECT_EQ(events.errorCount(QMDeviceError::noInputFrameTimeout), 0);
}

TEST_F(CaptureDeviceRecordingStopTest, OnlyAFrameWithoutInputOfTheCurrentTakeStartsAGrace) {
    writer("A006.mov");
    const QMDeckLinkVideoDeliveryReceipt beforeTake = captureDevice->makeVideoDeliveryReceipt();
    startTake();
    using Observation = QMDeckLinkSignalLossGraceObservation;
    EXPECT_FALSE(graceAt(kTakeStart, Observation::noVideo));
    EXPECT_FALSE(captureDevice->signalLossGraceRunning());
    // A callback that began before the take started is stale for it.
    EXPECT_FALSE(captureDevice->updateSignalLossRecordingGrace(Observation::signalLost, beforeTake));
    EXPECT_FALSE(captureDevice->signalLossGraceRunning());
}

TEST_F(CaptureDeviceRecordingStopTest, TheWatchdogEndsATakeWhoseWritersGetNoRealFrameForThirtySeconds) {
    auto take = writer("A007.mov");
    const std::uint64_t generation = startTake();
    now = kTakeStart + 10 * kSecond;
    appendRealFrame(generation);
    struct Tick {
        const char* name;
        std::uint64_t time;
        std::uint64_t generation;
        QMDeviceIOState after;
    };
    const Tick ticks[] = {
        {"29 s after the last frame", kTakeStart + 39 * kSecond, 0, QMDeviceIOState::recording},
        {"a generation that is not current", kTakeStart + 50 * kSecond, generation + 1,
         QMDeviceIOState::recording},
        {"more than 30 s after the last frame", kTakeStart + 40 * kSecond + 1, generation,
         QMDeviceIOState::running},
    };
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.name);
        tickAt(tick.time, tick.generation);
        EXPECT_EQ(captureDevice->getDeviceIOState(), tick.after);
    }
    settleFinalisation();
    EXPECT_EQ(events.errorCount(QMDeviceError::noInputFrameTimeout), 1);
    EXPECT_EQ(take->finishCalls(), 1);
}

TEST_F(CaptureDeviceRecordingStopTest, ATakeThatNeverGotAFrameIsEndedByItsPeriodicTickAndKeepsNoEmptyFile) {
    auto take = writer("A008.mov");
    startTake();
    // The watchdog's own timer ticks on the writer queue with the virtual clock's time.
    now = kTakeStart + 31 * kSecond;
    ASSERT_TRUE(events.waitForError(QMDeviceError::noInputFrameTimeout));
    settleFinalisation();
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::running);
    EXPECT_EQ(take->keepAsked(), std::optional<bool>(false));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "A008.mov"));
    // No file completed and none failed beside it: neither status 10 nor error 6.
    EXPECT_EQ(events.statusCount(QMDeviceStatus::recordingCompleted), 0);
    EXPECT_EQ(events.errorCount(QMDeviceError::fileWriteFailed), 0);
}

TEST_F(CaptureDeviceRecordingStopTest, AStopWithRetargetRenamesTheTakesFilesAsItEndsThem) {
    using Renames = QMCaptureDevice::PendingStopRetarget::RenamePairs;
    struct Answer {
        int calls = 0;
        bool success = false;
        Renames renamed;
    };
    const auto answering = [](Answer& answer) {
        return [&answer](bool success, const Renames& renamed) {
            ++answer.calls;
            answer.success = success;
            answer.renamed = renamed;
        };
    };
    const std::string first = (folder.path() / "A009.mov").string();
    const std::string renamedFirst = (folder.path() / "A009 scene 4.mov").string();
    auto take = writer("A009.mov");
    const std::uint64_t generation = startTake();
    appendRealFrame(generation);

    // Refused: a synchronous stop, and a generation that is not the take's. Neither stops the take.
    Answer synchronous;
    captureDevice->stopRecordingWithRetarget(false, generation, {{first, renamedFirst}},
                                             answering(synchronous));
    Answer otherTake;
    captureDevice->stopRecordingWithRetarget(true, generation + 1, {{first, renamedFirst}},
                                             answering(otherTake));
    for (const Answer* refused : {&synchronous, &otherTake}) {
        EXPECT_EQ(refused->calls, 1);
        EXPECT_FALSE(refused->success);
        EXPECT_TRUE(refused->renamed.empty());
    }
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::recording);
    EXPECT_EQ(take->finishCalls(), 0);

    Answer applied;
    captureDevice->stopRecordingWithRetarget(
        true, generation, {{first, renamedFirst}, {"/elsewhere/B001.mov", "/elsewhere/B002.mov"}},
        answering(applied));
    EXPECT_EQ(applied.calls, 1);
    EXPECT_TRUE(applied.success);
    EXPECT_EQ(applied.renamed, (Renames{{first, renamedFirst}}));
    ASSERT_TRUE(events.waitForStatus(QMDeviceStatus::recordingCompleted));
    settleFinalisation();
    EXPECT_TRUE(std::filesystem::exists(renamedFirst));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(events.finalized(),
              (std::vector<std::tuple<std::string, std::string, bool>>{{renamedFirst, renamedFirst, true}}));

    // The take already ended: a retarget for it is answered with failure and renames nothing.
    Answer late;
    captureDevice->stopRecordingWithRetarget(true, generation, {{renamedFirst, first}}, answering(late));
    EXPECT_EQ(late.calls, 1);
    EXPECT_FALSE(late.success);
    EXPECT_TRUE(std::filesystem::exists(renamedFirst));
}

TEST_F(CaptureDeviceRecordingStopTest, ALaterTakesEndLeavesAnEarlierTakesFinalisationActive) {
    auto first = writer("A010.mov", {.finish = TakeFileWriter::Finish::deferred, .outcome = 0});
    const std::uint64_t firstGeneration = startTake();
    appendRealFrame(firstGeneration);
    first->holdFinish();
    captureDevice->stopRecording(true);
    EXPECT_TRUE(captureDevice->hasActiveRecording()); // the first take's file still settles

    auto second = std::make_shared<TakeFileWriter>(folder.path() / "A011.mov", TakeFileWriter::Options{});
    const std::uint64_t secondGeneration = captureDevice->record({second});
    ASSERT_NE(secondGeneration, 0u);
    captureDevice->writerQueue()->sync([&] {
        second->appendFrame();
        captureDevice->noteRecordingVideoAppended(secondGeneration);
    });
    captureDevice->stopRecording(true);
    ASSERT_TRUE(events.waitForStatus(QMDeviceStatus::recordingCompleted));
    // The second take's finalisation has ended on the main queue (its end runs before the marker).
    captureDevice->writerQueue()->sync([] {});
    captureDevice->recordingPlateQueue().sync([] {});
    std::atomic<bool> drained{false};
    QMDispatchQueue::main().async([&] { drained = true; });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return drained.load(); }, std::chrono::seconds(20)));
    EXPECT_EQ(second->finishCalls(), 1);
    EXPECT_TRUE(captureDevice->hasActiveRecording()) << "the first take still finalises";

    first->releaseFinish();
    ASSERT_TRUE(first->waitSettled());
    settleFinalisation();
    EXPECT_FALSE(captureDevice->hasActiveRecording());
    EXPECT_EQ(events.statusCount(QMDeviceStatus::recordingCompleted), 2);
}
