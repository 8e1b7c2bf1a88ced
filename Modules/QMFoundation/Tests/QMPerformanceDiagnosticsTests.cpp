#include <QMFoundation/QMPerformanceDiagnostics.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

TEST(QMPerformanceDiagnostics, PercentilesOfKnownSamples) {
    QMPerfReset();
    // Recorded out of order: the snapshot sorts.
    for (int i = 100; i >= 1; --i) {
        QMPerfRecordStage("encode", i);
    }
    const auto snapshot = QMPerfSnapshot();
    ASSERT_EQ(snapshot.size(), 1u);
    const auto& encode = snapshot.at("encode");
    EXPECT_EQ(encode.count, 100u);
    EXPECT_DOUBLE_EQ(encode.meanUS, 50.5);
    EXPECT_DOUBLE_EQ(encode.p95US, 95);
    EXPECT_DOUBLE_EQ(encode.p99US, 99);
    EXPECT_DOUBLE_EQ(encode.maxUS, 100);
}

TEST(QMPerformanceDiagnostics, SmallSampleCountsClampTheIndex) {
    struct Row {
        std::vector<double> samples;
        QMPerfStageSummary expected;
    };
    const std::vector<Row> rows = {
        {{7}, {1, 7, 7, 7, 7}},
        {{1, 3}, {2, 2, 3, 3, 3}},
        // ceil(10 x 0.95) - 1 = 9, ceil(10 x 0.99) - 1 = 9.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 5.5, 10, 10, 10}},
        // ceil(20 x 0.95) - 1 = 18, ceil(20 x 0.99) - 1 = 19.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {20, 10.5, 19, 20, 20}},
        {{0, 0, 0}, {3, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        QMPerfReset();
        for (const double sample : row.samples) {
            QMPerfRecordStage("stage", sample);
        }
        EXPECT_EQ(QMPerfSnapshot().at("stage"), row.expected) << "samples: " << row.samples.size();
    }
}

TEST(QMPerformanceDiagnostics, IgnoredSamplesAndReset) {
    QMPerfReset();
    QMPerfRecordStage("", 5);
    QMPerfRecordStage("mux", -1);
    QMPerfRecordStage("mux", std::numeric_limits<double>::quiet_NaN());
    QMPerfRecordStage("mux", std::numeric_limits<double>::infinity());
    EXPECT_TRUE(QMPerfSnapshot().empty());

    QMPerfRecordStage("mux", 4);
    QMPerfRecordStage("audio", 2);
    const auto snapshot = QMPerfSnapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    // Ordered by name.
    EXPECT_EQ(snapshot.begin()->first, "audio");
    EXPECT_EQ(snapshot.at("mux").count, 1u);

    QMPerfReset();
    EXPECT_TRUE(QMPerfSnapshot().empty());
}

TEST(QMPerformanceDiagnostics, ConcurrentRecordingKeepsEverySample) {
    QMPerfReset();
    constexpr int kThreads = 8;
    constexpr int kSamples = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kSamples; ++i) {
                QMPerfRecordStage(t % 2 ? "odd" : "even", 1);
                if (i % 100 == 0) {
                    (void)QMPerfSnapshot();
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto snapshot = QMPerfSnapshot();
    EXPECT_EQ(snapshot.at("odd").count, kThreads / 2 * kSamples);
    EXPECT_EQ(snapshot.at("even").count, kThreads / 2 * kSamples);
}

TEST(QMPerformanceDiagnostics, ScopedTimerRecordsOnlyWhenPerfDiagnosticsAreOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        EXPECT_EXIT(
            {
                if (on) {
                    ::setenv("QM_PERF_DIAG", "1", 1);
                } else {
                    ::unsetenv("QM_PERF_DIAG");
                }
                QMPerfReset();
                { QMPerfScopedStageTimer timer("writer.append"); }
                { QMPerfScopedStageTimer timer("writer.append"); }
                const auto snapshot = QMPerfSnapshot();
                const bool recorded = snapshot.contains("writer.append") &&
                                      snapshot.at("writer.append").count == 2 &&
                                      snapshot.at("writer.append").maxUS >= 0;
                std::exit(recorded == on && (on || snapshot.empty()) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
