// The violation table on a table of the test's own, so each case starts from empty.
#include "QMThreadAffinityTable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<QMThreadAffinityTable> freshTable() {
    return std::make_unique<QMThreadAffinityTable>();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text must end with exactly one line feed";
    return result;
}

} // namespace

TEST(QMThreadAffinityTable, CountsPerSiteAndLineAndNamesNullSitesUnknown) {
    auto table = freshTable();
    static const char siteA[] = "QMDeviceKit/A.cpp";
    static const char siteB[] = "QMDeviceKit/B.cpp";
    for (int i = 0; i < 3; ++i) {
        QMThreadAffinityRecordViolationIn(*table, siteA, 10);
    }
    QMThreadAffinityRecordViolationIn(*table, siteA, 11);
    QMThreadAffinityRecordViolationIn(*table, siteB, 10);
    QMThreadAffinityRecordViolationIn(*table, nullptr, 7);

    const auto snapshot = QMThreadAffinitySnapshotOf(*table);
    const std::vector<QMThreadAffinityDiagnostics::Entry> expected = {
        {"QMDeviceKit/A.cpp", 10, 3},
        {"QMDeviceKit/A.cpp", 11, 1},
        {"QMDeviceKit/B.cpp", 10, 1},
        {"unknown-site", 7, 1},
    };
    EXPECT_EQ(snapshot.entries, expected);
    EXPECT_EQ(snapshot.overflow, 0u);
}

TEST(QMThreadAffinityTable, SitesWithEqualTextAtDifferentAddressesMergeInTheSnapshot) {
    auto table = freshTable();
    static const char first[] = "Same.cpp";
    static const char second[] = "Same.cpp";
    ASSERT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
    QMThreadAffinityRecordViolationIn(*table, first, 5);
    QMThreadAffinityRecordViolationIn(*table, second, 5);
    QMThreadAffinityRecordViolationIn(*table, second, 5);

    QMThreadAffinityViolation records[kQMThreadAffinitySlotCount];
    EXPECT_EQ(QMThreadAffinityCopyViolationsFrom(*table, records, kQMThreadAffinitySlotCount), 2u)
        << "two slots, one per address";
    EXPECT_EQ(QMThreadAffinityCopyViolationsFrom(*table, records, 1), 1u);
    EXPECT_EQ(QMThreadAffinityCopyViolationsFrom(*table, nullptr, 10), 0u);

    const auto snapshot = QMThreadAffinitySnapshotOf(*table);
    ASSERT_EQ(snapshot.entries.size(), 1u);
    EXPECT_EQ(snapshot.entries[0], (QMThreadAffinityDiagnostics::Entry{"Same.cpp", 5, 3}));
}

TEST(QMThreadAffinityTable, The129thDistinctSiteGoesToOverflowWhileOwnersKeepCounting) {
    auto table = freshTable();
    static const char site[] = "Overflow.cpp";
    for (std::uint32_t line = 1; line <= 128; ++line) {
        QMThreadAffinityRecordViolationIn(*table, site, line);
    }
    EXPECT_EQ(table->overflow.load(), 0u);
    QMThreadAffinityRecordViolationIn(*table, site, 129);
    QMThreadAffinityRecordViolationIn(*table, site, 129);
    EXPECT_EQ(table->overflow.load(), 2u);
    QMThreadAffinityRecordViolationIn(*table, site, 1);
    EXPECT_EQ(table->overflow.load(), 2u) << "a site that owns a slot is still counted there";

    const auto snapshot = QMThreadAffinitySnapshotOf(*table);
    ASSERT_EQ(snapshot.entries.size(), 128u);
    EXPECT_EQ(snapshot.entries.front(), (QMThreadAffinityDiagnostics::Entry{"Overflow.cpp", 1, 2}));
    EXPECT_EQ(snapshot.entries.back().line, 128u) << "lines sort numerically";

    const auto reportLines = lines(QMThreadAffinityReportText(snapshot, false));
    ASSERT_EQ(reportLines.size(), 130u);
    EXPECT_EQ(reportLines[1], "thread affinity violations: Overflow.cpp:1=2");
    EXPECT_EQ(reportLines.back(), "thread affinity overflow: 2");
}

TEST(QMThreadAffinityTable, ReportTextOfAnEmptyTableHasExactlyThreeLines) {
    auto table = freshTable();
    EXPECT_EQ(QMThreadAffinityReportText(QMThreadAffinitySnapshotOf(*table), false),
              "thread affinity checks: count-only (release build)\n"
              "thread affinity violations: none\n"
              "thread affinity overflow: 0\n");
    EXPECT_EQ(lines(QMThreadAffinityReportText(QMThreadAffinitySnapshotOf(*table), true)).front(),
              "thread affinity checks: trap (DEBUG build)");
}

TEST(QMThreadAffinityTable, ConcurrentRecordingLosesNoCount) {
    auto table = freshTable();
    static const char sites[4][16] = {"Hot0.cpp", "Hot1.cpp", "Hot2.cpp", "Hot3.cpp"};
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                QMThreadAffinityRecordViolationIn(*table, sites[(t + i) % 4],
                                                  static_cast<std::uint32_t>(i % 3));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto snapshot = QMThreadAffinitySnapshotOf(*table);
    std::uint64_t total = 0;
    for (const auto& entry : snapshot.entries) {
        total += entry.count;
    }
    EXPECT_EQ(total, static_cast<std::uint64_t>(kThreads * kPerThread));
    EXPECT_EQ(snapshot.entries.size(), 12u) << "claim races merge into one entry per site and line";
    EXPECT_EQ(snapshot.overflow, 0u);
}
