#include "Recording/QMRecordingStopCoordinator.h"
#include "Recording/TakeFileWriter.h"

#include <QMTestSupport/QMTemporaryFolder.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using recording_test::TakeFileWriter;

namespace {

struct FileReport {
    std::string attemptPath;
    std::string finalPath;
    bool success = false;
    friend bool operator==(const FileReport&, const FileReport&) = default;
};

// Everything a stop reported, from whichever thread reported it.
class TakeReports {
public:
    QMRecordingStopCoordinator::Reporting reporting() {
        return {
            [this](const std::string& attempt, const std::string& final, bool success) {
                record([&] { files_.push_back({attempt, final, success}); });
            },
            [this](std::vector<std::string> paths) { record([&] { completedPaths_ = std::move(paths); }); },
            [this] { record([&] { ++takeCompleted_; }); }, [this] { record([&] { ++fileWriteFailed_; }); },
            [this] { record([&] { ++finalNotices_; }); }};
    }
    bool waitForFinalNotice() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return finalNotices_ > 0; });
    }
    std::vector<FileReport> files() const {
        std::lock_guard lock(mutex_);
        return files_;
    }
    std::vector<std::string> completedPaths() const {
        std::lock_guard lock(mutex_);
        return completedPaths_;
    }
    int takeCompleted() const {
        std::lock_guard lock(mutex_);
        return takeCompleted_;
    }
    int fileWriteFailed() const {
        std::lock_guard lock(mutex_);
        return fileWriteFailed_;
    }
    int finalNotices() const {
        std::lock_guard lock(mutex_);
        return finalNotices_;
    }

private:
    template <typename Change> void record(Change&& change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<FileReport> files_;
    std::vector<std::string> completedPaths_;
    int takeCompleted_ = 0;
    int fileWriteFailed_ = 0;
    int finalNotices_ = 0;
};

class RecordingStopCoordinatorTest : public ::testing::Test {
protected:
    std::shared_ptr<TakeFileWriter> writer(const std::string& name, TakeFileWriter::Options options = {}) {
        auto made = std::make_shared<TakeFileWriter>(folder.path() / name, options);
        writers.push_back(made);
        return made;
    }
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    // One stop of the writers made so far, as the device runs it.
    void stop(bool asynchronous, bool appendedNoVideo = false) {
        QMRecordingStopCoordinator coordinator({writers.begin(), writers.end()}, asynchronous,
                                               appendedNoVideo, reports->reporting());
        coordinator.finishWriters();
        requiredPaths = coordinator.requiredPaths();
        coordinator.announce();
    }

    qm_test::TemporaryFolder folder{"qm-recording-stop"};
    std::vector<std::shared_ptr<TakeFileWriter>> writers;
    std::vector<std::string> requiredPaths;
    std::unique_ptr<TakeReports> reports = std::make_unique<TakeReports>();
};

} // namespace

TEST_F(RecordingStopCoordinatorTest, AnAsynchronousStopFinishesItsOneRequiredWriterOnTheStopsOwnThread) {
    auto take = writer("A001.mov");
    take->appendFrame();
    stop(true);
    ASSERT_TRUE(reports->waitForFinalNotice());
    EXPECT_EQ(take->completedOn(), std::this_thread::get_id());
    EXPECT_NE(take->settledOn(), std::this_thread::get_id()); // the writer settled on its own thread
    EXPECT_EQ(take->keepAsked(), std::optional<bool>(true));
    EXPECT_TRUE(std::filesystem::exists(path("A001.mov")));
    EXPECT_EQ(reports->files(), (std::vector<FileReport>{{path("A001.mov"), path("A001.mov"), true}}));
    EXPECT_EQ(reports->completedPaths(), std::vector<std::string>{path("A001.mov")});
    EXPECT_EQ(reports->takeCompleted(), 1);
    EXPECT_EQ(reports->fileWriteFailed(), 0);
    EXPECT_EQ(reports->finalNotices(), 1);
}

TEST_F(RecordingStopCoordinatorTest, ThreeRequiredWritersFinishConcurrentlyAndTheStopWaitsForAll) {
    for (const char* name : {"A.mov", "B.mov", "C.mov"}) {
        auto take = writer(name);
        take->appendFrame();
        take->holdFinish(); // each finish blocks until released: only concurrent finishes all begin
    }
    std::atomic<bool> stopped{false};
    std::thread::id stopThread;
    std::thread stopping([&] {
        stopThread = std::this_thread::get_id();
        stop(true);
        stopped = true;
    });
    for (const auto& take : writers) {
        EXPECT_TRUE(take->waitFinishCalled());
    }
    EXPECT_FALSE(stopped.load());
    for (const auto& take : writers) {
        take->releaseFinish();
    }
    stopping.join();
    for (const auto& take : writers) {
        EXPECT_EQ(take->finishCalls(), 1);
        EXPECT_NE(take->completedOn(), stopThread);
        EXPECT_NE(take->settledOn(), std::thread::id()); // settled before the stop returned
    }
    ASSERT_TRUE(reports->waitForFinalNotice());
    EXPECT_EQ(reports->completedPaths().size(), 3u);
    EXPECT_EQ(reports->takeCompleted(), 1);
    EXPECT_EQ(reports->fileWriteFailed(), 0);
}

TEST_F(RecordingStopCoordinatorTest, TheTakesStatusAndErrorFollowItsRequiredFiles) {
    struct Case {
        const char* name;
        bool appendedNoVideo;
        bool withGrowingFile;
        QMProResWriter::FinishOutcome outcome; // of the ordinary file, when kept
        int takeCompleted;
        int fileWriteFailed;
    };
    const Case cases[] = {
        {"a take without video keeps no empty file and reports nothing", true, false, 0, 0, 0},
        {"a take without video whose growing file completed beside a dropped one", true, true, 0, 1, 1},
        {"a file completed after a recovered issue", false, false, 1, 1, 0},
        {"a file completed with an issue it carries", false, false, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writers.clear();
        reports = std::make_unique<TakeReports>();
        auto ordinary = writer("ordinary.mov", {.outcome = c.outcome});
        if (!c.appendedNoVideo) {
            ordinary->appendFrame();
        }
        std::shared_ptr<TakeFileWriter> growing;
        if (c.withGrowingFile) {
            growing = writer("growing.mov", {.publicGrowingFile = true});
        }
        stop(true, c.appendedNoVideo);
        ASSERT_TRUE(reports->waitForFinalNotice());
        // Only an empty ordinary file of a take without video is finished without being kept.
        EXPECT_EQ(ordinary->keepAsked(), std::optional<bool>(!c.appendedNoVideo));
        EXPECT_EQ(std::filesystem::exists(path("ordinary.mov")), !c.appendedNoVideo);
        if (growing) {
            EXPECT_EQ(growing->keepAsked(), std::optional<bool>(true));
        }
        EXPECT_EQ(reports->takeCompleted(), c.takeCompleted);
        EXPECT_EQ(reports->fileWriteFailed(), c.fileWriteFailed);
    }
}

TEST_F(RecordingStopCoordinatorTest, ADeferredWriterSettlesAfterTheStopAndCompletesTheTakeThen) {
    auto take = writer("late.mov", {.finish = TakeFileWriter::Finish::deferred, .outcome = 1});
    take->appendFrame();
    take->holdFinish();
    stop(true);
    // The finish did not end at the stop: it counts as a write failure of the stop itself.
    EXPECT_EQ(reports->fileWriteFailed(), 1);
    EXPECT_EQ(reports->takeCompleted(), 0);
    EXPECT_EQ(reports->finalNotices(), 0);
    take->releaseFinish();
    ASSERT_TRUE(reports->waitForFinalNotice());
    EXPECT_EQ(reports->files(), (std::vector<FileReport>{{path("late.mov"), path("late.mov"), true}}));
    EXPECT_EQ(reports->takeCompleted(), 1);
    EXPECT_TRUE(std::filesystem::exists(path("late.mov")));
}

TEST_F(RecordingStopCoordinatorTest, AWriterThatFailsOrThrowsIsReportedAsNotFinalised) {
    for (const auto finish : {TakeFileWriter::Finish::fails, TakeFileWriter::Finish::throws}) {
        SCOPED_TRACE(static_cast<int>(finish));
        writers.clear();
        reports = std::make_unique<TakeReports>();
        writer("broken.mov", {.finish = finish})->appendFrame();
        stop(true);
        ASSERT_TRUE(reports->waitForFinalNotice());
        EXPECT_EQ(reports->files(), (std::vector<FileReport>{{path("broken.mov"), "", false}}));
        EXPECT_EQ(reports->takeCompleted(), 0);
        EXPECT_EQ(reports->fileWriteFailed(), 1);
    }
}

TEST_F(RecordingStopCoordinatorTest, AnOptionalWriterFinishesAfterTheStopAndHoldsTheFinalNotice) {
    auto required = writer("main.mov");
    auto proxy = writer("proxy.mov", {.optional = true});
    required->appendFrame();
    proxy->appendFrame();
    proxy->holdFinish();
    stop(true);
    EXPECT_EQ(requiredPaths, std::vector<std::string>{path("main.mov")});
    EXPECT_EQ(reports->takeCompleted(), 1); // the take's outcome does not wait for the proxy
    EXPECT_EQ(reports->finalNotices(), 0);
    proxy->releaseFinish();
    ASSERT_TRUE(reports->waitForFinalNotice());
    EXPECT_NE(proxy->completedOn(), std::this_thread::get_id());
    EXPECT_EQ(reports->completedPaths(), std::vector<std::string>{path("main.mov")});
    const auto files = reports->files();
    EXPECT_NE(std::find(files.begin(), files.end(), FileReport{path("proxy.mov"), path("proxy.mov"), true}),
              files.end());
    EXPECT_EQ(reports->finalNotices(), 1);
}

TEST_F(RecordingStopCoordinatorTest, ASynchronousStopAbandonsEveryWriterWithoutWaiting) {
    struct Case {
        const char* name;
        TakeFileWriter::Finish second;
        bool appendedNoVideo;
        int takeCompleted;
        int fileWriteFailed;
    };
    const Case cases[] = {
        {"every required writer finished", TakeFileWriter::Finish::atOnce, false, 1, 0},
        {"a required writer failed", TakeFileWriter::Finish::fails, false, 0, 1},
        {"a required writer failed in a take without video", TakeFileWriter::Finish::throws, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writers.clear();
        reports = std::make_unique<TakeReports>();
        auto first = writer("first.mov");
        writer("second.mov", {.finish = c.second});
        auto proxy = writer("proxy.mov", {.optional = true, .finish = TakeFileWriter::Finish::deferred});
        proxy->holdFinish(); // a synchronous stop never waits for a deferred finish
        stop(false, c.appendedNoVideo);
        EXPECT_TRUE(first->abandoned());
        EXPECT_TRUE(proxy->abandoned());
        EXPECT_EQ(first->keepAsked(), std::nullopt);
        EXPECT_EQ(requiredPaths, (std::vector<std::string>{path("first.mov"), path("second.mov")}));
        EXPECT_EQ(reports->files(), (std::vector<FileReport>{{path("proxy.mov"), "", false}}));
        EXPECT_EQ(reports->takeCompleted(), c.takeCompleted);
        EXPECT_EQ(reports->fileWriteFailed(), c.fileWriteFailed);
        EXPECT_EQ(reports->finalNotices(), 0);
    }
}
