#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(QMPerformanceDiagnosticsSwitches, OnRule) {
    struct Row {
        const char* value;
        bool on;
    };
    const Row rows[] = {
        {nullptr, false}, {"", false},   {"1", true},     {"true", true},     {"TRUE", true},
        {"Yes", true},    {"on", true},  {"ON", true},    {"2", false},       {"0", false},
        {"off", false},   {" 1", false}, {"yes ", false}, {"enabled", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        EXPECT_EQ(QMPerformanceDiagnosticsSwitchIsOn(row.value), row.on);
    }
}

TEST(QMPerformanceDiagnosticsSwitches, NotOffRule) {
    struct Row {
        const char* value;
        bool on;
    };
    const Row rows[] = {
        {nullptr, true},  {"", true},       {"1", true},   {"2", true},    {"yes", true},  {"0", false},
        {"false", false}, {"FALSE", false}, {"No", false}, {"OFF", false}, {"off ", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        EXPECT_EQ(QMPerformanceDiagnosticsSwitchIsNotOff(row.value), row.on);
    }
}

TEST(QMPerformanceDiagnosticsSwitches, EachSwitchReadsItsVariableOnceAndKeepsIt) {
    // The switches are cached per process: each case runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row {
        const char* name;
        const char* variable;
        const char* value;
        bool (*read)();
        bool expected;
    };
    const Row rows[] = {
        {"perf Yes", "QM_PERF_DIAG", "Yes", QMPerfDiagEnabled, true},
        {"perf 2", "QM_PERF_DIAG", "2", QMPerfDiagEnabled, false},
        {"perf unset", "QM_PERF_DIAG", nullptr, QMPerfDiagEnabled, false},
        {"preview on", "QM_PREVIEW_DIAG", "on", QMPreviewDiagEnabled, true},
        {"preview unset", "QM_PREVIEW_DIAG", nullptr, QMPreviewDiagEnabled, false},
        {"vsync OFF", "QM_PREVIEW_VSYNC_LOCK", "OFF", QMPreviewVsyncLockEnabled, false},
        {"vsync 2", "QM_PREVIEW_VSYNC_LOCK", "2", QMPreviewVsyncLockEnabled, true},
        {"vsync unset", "QM_PREVIEW_VSYNC_LOCK", nullptr, QMPreviewVsyncLockEnabled, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                if (row.value) {
                    ::setenv(row.variable, row.value, 1);
                } else {
                    ::unsetenv(row.variable);
                }
                const bool first = row.read();
                // A later change of the environment is not seen.
                ::setenv(row.variable, row.expected ? "0" : "1", 1);
                std::exit(first == row.expected && row.read() == row.expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
