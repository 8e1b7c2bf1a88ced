// The checks against the process table. Each test uses sites of its own.
#include <QMThreadKit/QMAssert.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadAffinityDiagnostics.h>
#include <QMThreadKit/QMThreadRole.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

std::uint64_t countFor(const std::string& site, std::uint32_t line) {
    for (const auto& entry : QMThreadAffinityDiagnostics::snapshot().entries) {
        if (entry.site == site && entry.line == line) {
            return entry.count;
        }
    }
    return 0;
}

class QMThreadAffinityChecks : public ::testing::Test {
protected:
    void SetUp() override {
        if (QMThreadAffinityTrapsInThisBuild()) {
            GTEST_SKIP() << "this build traps on violations instead of counting them";
        }
    }
};

} // namespace

TEST(QMThreadAffinityDecisions, CountOnlyWhenPlacementDiffers) {
    EXPECT_FALSE(QMThreadAffinityShouldCount(true, true));
    EXPECT_FALSE(QMThreadAffinityShouldCount(false, false));
    EXPECT_TRUE(QMThreadAffinityShouldCount(true, false));
    EXPECT_TRUE(QMThreadAffinityShouldCount(false, true));

    int tagStorage = 0;
    int otherStorage = 0;
    const void* tag = &tagStorage;
    const void* other = &otherStorage;
    struct Case {
        const void* tag;
        const void* current;
        bool shouldBeOn;
        bool counts;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, false}, {nullptr, other, false, false}, {tag, tag, true, false},
        {tag, nullptr, true, true},      {tag, other, true, true},       {tag, tag, false, true},
        {tag, nullptr, false, false},    {tag, other, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMThreadAffinityQueueShouldCount(c.tag, c.current, c.shouldBeOn), c.counts);
    }
}

TEST_F(QMThreadAffinityChecks, MainThreadChecksCountOnlyMisplacedCalls) {
    static const char site[] = "Checks/MainThread.cpp";
    QMThreadAffinityAssertOnMain(site, 1);
    QMThreadAffinityAssertOffMain(site, 2);
    std::thread([] {
        QMThreadAffinityAssertOnMain(site, 3);
        QMThreadAffinityAssertOffMain(site, 4);
    }).join();
    EXPECT_EQ(countFor(site, 1), 0u);
    EXPECT_EQ(countFor(site, 2), 1u);
    EXPECT_EQ(countFor(site, 3), 1u);
    EXPECT_EQ(countFor(site, 4), 0u);
}

TEST_F(QMThreadAffinityChecks, QueueChecksUseTheTagThroughTargetQueues) {
    static const char site[] = "Checks/Queue.cpp";
    const auto tagged = QMThreadAffinityTagged(QMDispatchQueue::makeSerial(
        "test.tagged", QMThreadSerialQueueAttributes(QMThreadRoleLiveProcessing)));
    const auto inner = QMDispatchQueue::makeSerial("test.inner", {}, tagged);
    const auto other = QMDispatchQueue::makeSerial("test.other", {});
    const auto untagged = QMDispatchQueue::makeSerial("test.untagged", {});

    EXPECT_EQ(QMThreadAffinityQueueTag(tagged), tagged.identity());
    EXPECT_EQ(QMThreadAffinityQueueTag(untagged), nullptr);
    EXPECT_EQ(QMThreadAffinityCurrentQueueTag(nullptr), nullptr);

    const void* currentOnInner = nullptr;
    tagged.sync([&] { QMThreadAffinityAssertOnQueue(tagged, site, 1); });
    inner.sync([&] {
        QMThreadAffinityAssertOnQueue(tagged, site, 2);
        currentOnInner = QMThreadAffinityCurrentQueueTag(QMThreadAffinityQueueTag(tagged));
    });
    other.sync([&] { QMThreadAffinityAssertOnQueue(tagged, site, 3); });
    tagged.sync([&] { QMThreadAffinityAssertNotOnQueue(tagged, site, 4); });
    other.sync([&] { QMThreadAffinityAssertNotOnQueue(tagged, site, 5); });
    untagged.sync([&] { QMThreadAffinityAssertNotOnQueue(untagged, site, 6); });
    other.sync([&] { QMThreadAffinityAssertOnQueue(untagged, site, 7); });

    EXPECT_EQ(currentOnInner, tagged.identity());
    EXPECT_EQ(countFor(site, 1), 0u);
    EXPECT_EQ(countFor(site, 2), 0u) << "a queue that targets the tagged queue runs on it";
    EXPECT_EQ(countFor(site, 3), 1u);
    EXPECT_EQ(countFor(site, 4), 1u);
    EXPECT_EQ(countFor(site, 5), 0u);
    EXPECT_EQ(countFor(site, 6), 0u) << "an untagged queue never counts";
    EXPECT_EQ(countFor(site, 7), 0u);
}

TEST_F(QMThreadAffinityChecks, HighLevelChecksDefaultToTheCallersFileAndClampLines) {
    std::thread([] { QMAssertOnMain(); }).join();
    const std::uint32_t expectedLine = __LINE__ - 1;
    EXPECT_EQ(countFor("QMThreadKit/Tests/QMThreadAffinityChecksTests.cpp", expectedLine), 1u);

    static const char site[] = "/src/Modules/QMAppCore/Sources/Clamp.cpp";
    QMAssertOffMain(site, std::uint64_t{1} << 32);
    QMAssertOffMain(site, ~std::uint64_t{0});
    EXPECT_EQ(countFor("QMAppCore/Sources/Clamp.cpp", 4294967295u), 2u);
    EXPECT_EQ(qmThreadAffinityLine(12), 12u);
    EXPECT_STREQ(qmThreadAffinitySitePointer(nullptr), "unknown-site");
    EXPECT_STREQ(qmThreadAffinitySitePointer("Plain.cpp"), "Plain.cpp");
}

TEST_F(QMThreadAffinityChecks, NullSiteCountsUnderUnknownSite) {
    const std::uint64_t before = countFor("unknown-site", 424242);
    std::thread([] { QMThreadAffinityAssertOnMain(nullptr, 424242); }).join();
    EXPECT_EQ(countFor("unknown-site", 424242), before + 1);
}

TEST_F(QMThreadAffinityChecks, ReportListsViolationsInSortedOrder) {
    static const char siteB[] = "Report/B.cpp";
    static const char siteA[] = "Report/A.cpp";
    QMThreadAffinityAssertOffMain(siteB, 9);
    QMThreadAffinityAssertOffMain(siteA, 20);
    QMThreadAffinityAssertOffMain(siteA, 3);
    const std::string report = QMThreadAffinityDiagnostics::reportText();
    EXPECT_EQ(report.rfind("thread affinity checks: count-only (release build)\n", 0), 0u);
    const auto a3 = report.find("thread affinity violations: Report/A.cpp:3=1\n");
    const auto a20 = report.find("thread affinity violations: Report/A.cpp:20=1\n");
    const auto b9 = report.find("thread affinity violations: Report/B.cpp:9=1\n");
    ASSERT_NE(a3, std::string::npos);
    ASSERT_NE(a20, std::string::npos);
    ASSERT_NE(b9, std::string::npos);
    EXPECT_LT(a3, a20);
    EXPECT_LT(a20, b9);
    EXPECT_NE(report.find("thread affinity overflow: 0\n"), std::string::npos);
}

TEST(QMThreadAffinityDeathTest, SynchronousEntryFromItsOwnQueueStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto queue = QMDispatchQueue::makeSerial("test.entry", {});
    QMThreadRequireNotOnQueueForSynchronousEntry(queue);
    EXPECT_DEATH(queue.sync([&] { QMThreadRequireNotOnQueueForSynchronousEntry(queue); }),
                 "must not run on queue");
}
