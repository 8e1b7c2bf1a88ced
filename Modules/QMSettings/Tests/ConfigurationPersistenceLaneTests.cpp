#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/QMPreferences.h>
#include <QMSettings/Configuration/ConfigurationPersistenceLane.h>
#include <QMSettings/Naming/NamingToken.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the lane ran, in order: autosave documents as "file:document", ordered blocks by name.
struct Journal {
    std::mutex lock;
    std::vector<std::string> entries;
    std::vector<QMDispatchQoS> qualities;

    void add(std::string entry) {
        std::lock_guard guard(lock);
        entries.push_back(std::move(entry));
        qualities.push_back(QMDispatchCurrentThreadQoS());
    }
    std::vector<std::string> snapshot() {
        std::lock_guard guard(lock);
        return entries;
    }
};

struct TestJob {
    using Result = QMExpected<void, std::string>;

    fs::path fileURL;
    std::string document;
    std::shared_ptr<Journal> journal;
    bool fails = false;
    std::shared_future<void> holdDuringWrite;

    Result perform() const {
        journal->add(fileURL.string() + ":" + document);
        if (holdDuringWrite.valid()) {
            holdDuringWrite.wait();
        }
        if (fails) {
            return QMUnexpected(std::string("refused ") + document);
        }
        return {};
    }
};

using Lane = QMConfigurationPersistenceLaneOf<TestJob>;

// Holds the lane's queue until released, as a busy queue would.
class QueueGate {
public:
    explicit QueueGate(Lane& lane) {
        lane.submitOrdered([future = released_.get_future().share()] { future.wait(); });
    }
    void release() { released_.set_value(); }

private:
    std::promise<void> released_;
};

class ConfigurationPersistenceLaneTest : public testing::Test {
protected:
    Lane lane;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::mutex completionLock;
    std::vector<std::string> completions;

    TestJob job(const std::string& file, const std::string& document) {
        return TestJob{fs::path("/configurations") / file, document, journal, false, {}};
    }
    Lane::Completion recordCompletion(const std::string& name) {
        return [this, name](TestJob::Result result) {
            std::lock_guard guard(completionLock);
            completions.push_back(name + (result ? ":ok" : ":" + result.error()));
        };
    }
    std::vector<std::string> completed() {
        std::lock_guard guard(completionLock);
        return completions;
    }
};

TEST_F(ConfigurationPersistenceLaneTest, BurstForOneFileWritesOnlyTheNewestDocument) {
    QueueGate gate(lane);
    lane.submitAutosave(job("a.json", "1"), recordCompletion("1"));
    lane.submitAutosave(job("a.json", "2"), recordCompletion("2"));
    lane.submitAutosave(job("a.json", "3"), recordCompletion("3"));
    gate.release();
    lane.drain();
    EXPECT_EQ(journal->snapshot(), std::vector<std::string>{"/configurations/a.json:3"});
    EXPECT_EQ(completed(), std::vector<std::string>{"3:ok"});
}

TEST_F(ConfigurationPersistenceLaneTest, OrderedOperationSeparatesSlotsAndKeepsSubmissionOrder) {
    QueueGate gate(lane);
    lane.submitAutosave(job("a.json", "A"), recordCompletion("A"));
    lane.submitOrdered([this] { journal->add("O"); });
    lane.submitAutosave(job("a.json", "B"), recordCompletion("B"));
    gate.release();
    lane.drain();
    EXPECT_EQ(journal->snapshot(),
              (std::vector<std::string>{"/configurations/a.json:A", "O", "/configurations/a.json:B"}));
    EXPECT_EQ(completed(), (std::vector<std::string>{"A:ok", "B:ok"}));
}

TEST_F(ConfigurationPersistenceLaneTest, OrderedOperationsRunInSubmissionOrder) {
    QueueGate gate(lane);
    for (int index = 0; index < 20; ++index) {
        lane.submitOrdered([this, index] { journal->add(std::to_string(index)); });
    }
    gate.release();
    lane.drain();
    std::vector<std::string> expected;
    for (int index = 0; index < 20; ++index) {
        expected.push_back(std::to_string(index));
    }
    EXPECT_EQ(journal->snapshot(), expected);
}

TEST_F(ConfigurationPersistenceLaneTest, AutosaveArrivingDuringWriteIsWrittenAfterIt) {
    std::promise<void> writeMayFinish;
    std::promise<void> writeStarted;
    TestJob slow = job("a.json", "first");
    slow.holdDuringWrite = writeMayFinish.get_future().share();
    lane.submitOrdered([&writeStarted] { writeStarted.set_value(); });
    lane.submitAutosave(slow, recordCompletion("first"));
    writeStarted.get_future().wait();
    // Wait until the first write has begun, then submit the second into the same slot.
    while (journal->snapshot().empty()) {
        std::this_thread::sleep_for(1ms);
    }
    lane.submitAutosave(job("a.json", "second"), recordCompletion("second"));
    writeMayFinish.set_value();
    lane.drain();
    EXPECT_EQ(journal->snapshot(),
              (std::vector<std::string>{"/configurations/a.json:first", "/configurations/a.json:second"}));
    EXPECT_EQ(completed(), (std::vector<std::string>{"first:ok", "second:ok"}));
}

TEST_F(ConfigurationPersistenceLaneTest, DifferentFilesAreNeverCoalesced) {
    QueueGate gate(lane);
    lane.submitAutosave(job("a.json", "1"), recordCompletion("a1"));
    lane.submitAutosave(job("b.json", "1"), recordCompletion("b1"));
    lane.submitAutosave(job("a.json", "2"), recordCompletion("a2"));
    lane.submitAutosave(job("b.json", "2"), recordCompletion("b2"));
    gate.release();
    lane.drain();
    EXPECT_EQ(journal->snapshot(),
              (std::vector<std::string>{"/configurations/a.json:2", "/configurations/b.json:2"}));
    EXPECT_EQ(completed(), (std::vector<std::string>{"a2:ok", "b2:ok"}));
}

TEST_F(ConfigurationPersistenceLaneTest, FailingJobReportsItsErrorAndLaterJobsStillRun) {
    TestJob failing = job("a.json", "bad");
    failing.fails = true;
    lane.submitAutosave(failing, recordCompletion("bad"));
    lane.drain();
    lane.submitAutosave(job("a.json", "good"), recordCompletion("good"));
    lane.drain();
    EXPECT_EQ(completed(), (std::vector<std::string>{"bad:refused bad", "good:ok"}));
}

TEST_F(ConfigurationPersistenceLaneTest, PerformOrderedAndWaitRunsAfterEarlierWorkAndReturnsTheResult) {
    lane.submitAutosave(job("a.json", "queued"), recordCompletion("queued"));
    TestJob failing = job("a.json", "waited");
    failing.fails = true;
    const TestJob::Result result = lane.performOrderedAndWait(failing);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "refused waited");
    EXPECT_EQ(journal->snapshot(),
              (std::vector<std::string>{"/configurations/a.json:queued", "/configurations/a.json:waited"}));
}

TEST(ConfigurationPersistenceLaneQueue, DefaultQueueIsSerialAtUtilityQualityOfService) {
    Lane lane;
    const QMDispatchQueue& queue = lane.workerQueue();
    EXPECT_TRUE(queue.isSerial());
    EXPECT_EQ(queue.qosClass(), QMQoSClass::utility);
    const std::string suffix = ".configuration.persistence";
    ASSERT_GT(queue.label().size(), suffix.size());
    EXPECT_EQ(queue.label().substr(queue.label().size() - suffix.size()), suffix);

    auto journal = std::make_shared<Journal>();
    std::atomic<bool> onQueue = false;
    lane.submitOrdered([&] { onQueue = lane.workerQueue().isCurrent(); });
    lane.submitAutosave(TestJob{"/configurations/q.json", "q", journal, false, {}}, {});
    lane.drain();
    EXPECT_TRUE(onQueue);
    ASSERT_EQ(journal->qualities.size(), 1u);
    EXPECT_EQ(journal->qualities.front().qosClass, QMQoSClass::utility);
}

FolderNamingPersistenceSnapshot snapshotWithLiteral(const std::string& text) {
    FolderNamingPersistenceSnapshot::Formats formats;
    formats.insert_or_assign(SlateMode::drama,
                             std::vector<NamingToken>{NamingToken::literal(text), NamingToken::scene()});
    formats.insert_or_assign(SlateMode::test, std::vector<NamingToken>{});
    return FolderNamingPersistenceSnapshot(std::move(formats));
}

TEST_F(ConfigurationPersistenceLaneTest, FolderFormatBurstStoresOnlyTheNewestSnapshot) {
    const auto first = snapshotWithLiteral("first");
    const auto second = snapshotWithLiteral("second");
    std::atomic<int> firstPersisted = 0;
    std::atomic<int> secondPersisted = 0;
    std::optional<FolderNamingPersistenceSnapshot> seenInDidPersist;

    QueueGate gate(lane);
    lane.submitFolderFormats(first, [&] { ++firstPersisted; });
    lane.submitFolderFormats(second, [&] {
        ++secondPersisted;
        seenInDidPersist = lane.pendingFolderFormatsSnapshot();
    });
    EXPECT_EQ(lane.pendingFolderFormatsSnapshot(), second);
    gate.release();
    lane.drain();

    EXPECT_EQ(firstPersisted, 0);
    EXPECT_EQ(secondPersisted, 1);
    // Still awaiting while didPersist runs; cleared once the write has finished.
    EXPECT_EQ(seenInDidPersist, second);
    EXPECT_EQ(lane.pendingFolderFormatsSnapshot(), std::nullopt);
    const auto stored =
        QMPreferences::current()->dataForKey(qm_configuration_persistence::folderFormatsDefaultsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::string(stored->begin(), stored->end()).find('\n'), std::string::npos);
    EXPECT_EQ(qm_configuration_persistence::decodeFolderFormats(*stored), second.formats);
    EXPECT_EQ(qm_configuration_persistence::loadFolderFormats(lane.pendingFolderFormatsSnapshot()),
              second.formats);
}

TEST_F(ConfigurationPersistenceLaneTest, NewerFolderFormatsStayVisibleAfterAnEarlierWriteFinishes) {
    const auto first = snapshotWithLiteral("first");
    const auto second = snapshotWithLiteral("second");
    std::promise<void> firstMayFinish;
    std::promise<void> firstStored;
    std::optional<FolderNamingPersistenceSnapshot> seenAfterFirst;
    lane.submitFolderFormats(first, [&, wait = firstMayFinish.get_future().share()] {
        firstStored.set_value();
        wait.wait();
    });
    firstStored.get_future().wait();
    // Queued behind the first write and ahead of the second: it sees the moment between them.
    lane.submitOrdered([&] { seenAfterFirst = lane.pendingFolderFormatsSnapshot(); });
    lane.submitFolderFormats(second, {});
    firstMayFinish.set_value();
    lane.drain();
    EXPECT_EQ(seenAfterFirst, second);
    EXPECT_EQ(lane.pendingFolderFormatsSnapshot(), std::nullopt);
    EXPECT_EQ(qm_configuration_persistence::loadFolderFormats(std::nullopt), second.formats);
}

TEST(ConfigurationPersistenceFolderFormats, DecodingSkipsUnknownModesAndUnrestorableTokens) {
    const std::string text =
        R"({"drama":[{"kind":"scene"},{"kind":"noSuchKind"}],"arri":[{"kind":"noSuchKind"}],)"
        R"("test":[],"holiday":[{"kind":"scene"}]})";
    const auto formats = qm_configuration_persistence::decodeFolderFormats(
        std::vector<std::uint8_t>(text.begin(), text.end()));
    FolderNamingPersistenceSnapshot::Formats expected;
    expected.insert_or_assign(SlateMode::drama, std::vector<NamingToken>{NamingToken::scene()});
    expected.insert_or_assign(SlateMode::test, std::vector<NamingToken>{});
    EXPECT_EQ(formats, expected);
}

TEST(ConfigurationPersistenceFolderFormats, ValuesThatDoNotDecodeGiveAnEmptyMap) {
    for (const std::string text :
         {"", "not json", "[]", R"({"drama":"scene"})", R"({"drama":[{"kind":7}]})"}) {
        EXPECT_TRUE(qm_configuration_persistence::decodeFolderFormats(
                        std::vector<std::uint8_t>(text.begin(), text.end()))
                        .empty())
            << text;
    }
}

TEST_F(ConfigurationPersistenceLaneTest, PrepareRecordingDirectoryReportsOnTheLaneThenOnMain) {
    const qm_test::TemporaryFolder temporary("qm-lane");
    const fs::path root = temporary.path();
    const fs::path blocker = root / "file";
    { std::ofstream(blocker) << "x"; }

    struct Case {
        fs::path directory;
        bool expected;
    };
    for (const Case& testCase :
         {Case{root, true}, Case{root / "new" / "nested", true}, Case{blocker / "below", false}}) {
        std::vector<std::string> events;
        std::mutex eventsLock;
        std::atomic<bool> done = false;
        lane.prepareRecordingDirectory(
            testCase.directory,
            [&](bool prepared) {
                std::lock_guard guard(eventsLock);
                events.push_back(std::string("lane:") + (prepared ? "yes" : "no") +
                                 (lane.workerQueue().isCurrent() ? "" : ":wrong-queue"));
            },
            [&](bool prepared) {
                std::lock_guard guard(eventsLock);
                events.push_back(std::string("main:") + (prepared ? "yes" : "no") +
                                 (QMDispatchIsMainThread() ? "" : ":wrong-thread"));
                done = true;
            });
        ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return done.load(); }, 10s));
        const std::string flag = testCase.expected ? "yes" : "no";
        std::lock_guard guard(eventsLock);
        EXPECT_EQ(events, (std::vector<std::string>{"lane:" + flag, "main:" + flag})) << testCase.directory;
    }
}

TEST_F(ConfigurationPersistenceLaneTest, ExecuteCallsSubmittedBeforeTheValueArrivesOnMain) {
    std::vector<std::string> events;
    std::atomic<bool> done = false;
    lane.execute<int>([&] { events.push_back("submitted"); }, [] { return 42; },
                      [&](int value) {
                          events.push_back("value:" + std::to_string(value) +
                                           (QMDispatchIsMainThread() ? "" : ":wrong-thread"));
                          done = true;
                      });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return done.load(); }, 10s));
    EXPECT_EQ(events, (std::vector<std::string>{"submitted", "value:42"}));
}

} // namespace
