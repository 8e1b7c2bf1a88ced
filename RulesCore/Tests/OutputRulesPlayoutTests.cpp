#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

QMPlayoutDrainObservation observation(uint64_t processed, uint64_t expected, bool statusRead, uint32_t level,
                                      bool waited, int32_t attempt) {
    QMPlayoutDrainObservation o{};
    o.processed = processed;
    o.expected = expected;
    o.statusRead = statusRead ? 1 : 0;
    o.bufferLevel = level;
    o.waited = waited ? 1 : 0;
    o.attempt = attempt;
    o.attemptLimit = 15;
    return o;
}

TEST(OutputRulesPlayout, DrainSteps) {
    struct Case {
        const char* name;
        QMPlayoutDrainObservation o;
        uint32_t step, drained;
    };
    const Case cases[] = {
        {"processed equals expected", observation(100, 100, true, 3, false, 0), 1, 1},
        {"processed past expected", observation(101, 100, true, 0, false, 0), 1, 1},
        {"short, not yet waited", observation(90, 100, true, 0, false, 0), 0, 0},
        {"short, frames still queued", observation(90, 100, true, 4, true, 3), 0, 0},
        {"short, waited and buffer empty", observation(90, 100, true, 0, true, 3), 1, 1},
        {"short at attempt 14 of 15", observation(90, 100, true, 4, true, 14), 0, 0},
        {"short at attempt 15 of 15", observation(90, 100, true, 4, true, 15), 2, 0},
        {"status not read", observation(100, 100, false, 0, true, 0), 2, 0},
    };
    for (const Case& c : cases) {
        const QMCorePlayoutDrainStep s = qm_core_playout_drain_step(&c.o);
        EXPECT_EQ(s.step, c.step) << c.name;
        EXPECT_EQ(s.drained, c.drained) << c.name;
    }
    QMPlayoutDrainObservation dropsIgnored = observation(90, 100, true, 2, true, 0);
    dropsIgnored.dropsNow = 50;
    EXPECT_EQ(qm_core_playout_drain_step(&dropsIgnored).step, 0u) << "drops do not change the step";
    const QMCorePlayoutDrainStep none = qm_core_playout_drain_step(nullptr);
    EXPECT_EQ(none.step, 2u);
    EXPECT_EQ(none.drained, 0u);
}

TEST(OutputRulesPlayout, WindowDrops) {
    struct Case {
        uint64_t now, atStart, drops;
    };
    const Case cases[] = {{5, 3, 2}, {3, 5, 0}, {7, 7, 0}, {UINT64_MAX, 0, UINT64_MAX}, {0, UINT64_MAX, 0}};
    for (const Case& c : cases) {
        QMPlayoutDrainObservation o{};
        o.dropsNow = c.now;
        o.dropsAtWindowStart = c.atStart;
        EXPECT_EQ(qm_core_playout_drain_window_drops(&o), c.drops) << c.now << " - " << c.atStart;
    }
    EXPECT_EQ(qm_core_playout_drain_window_drops(nullptr), 0u);
}

TEST(OutputRulesPlayout, TerminalLabels) {
    struct Case {
        bool drained, fault;
        uint32_t reachedEnd, cleanEnd;
    };
    const Case cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, true, 1, 0}, {true, false, 1, 1}};
    for (const Case& c : cases) {
        const QMCorePlayoutTerminalLabels l =
            qm_core_playout_terminal_labels(c.drained ? 1 : 0, c.fault ? 1 : 0);
        EXPECT_EQ(l.reachedEnd, c.reachedEnd) << c.drained << c.fault;
        EXPECT_EQ(l.cleanEnd, c.cleanEnd) << c.drained << c.fault;
    }
}

TEST(OutputRulesProgramOut, PcmColorReconfigureNeedsAllSix) {
    EXPECT_EQ(qm_core_program_out_pcm_color_reconfigure_preserves(1, 1, 1, 1, 1, 1), 1);
    for (int missing = 0; missing < 6; ++missing) {
        qm_core_bool f[6] = {1, 1, 1, 1, 1, 1};
        f[missing] = 0;
        EXPECT_EQ(qm_core_program_out_pcm_color_reconfigure_preserves(f[0], f[1], f[2], f[3], f[4], f[5]), 0)
            << "condition " << missing;
    }
    EXPECT_EQ(qm_core_program_out_pcm_color_reconfigure_preserves(7, 2, 1, 1, 1, 1), 1)
        << "any non-zero is true";
}

TEST(OutputRulesProgramOut, PcmTransferActions) {
    struct Case {
        const char* name;
        bool timingExplicit, available;
        uint32_t prepared, required, action;
    };
    const Case cases[] = {
        {"exact", true, true, 1600, 1600, 0},
        {"one more prepared", true, true, 1601, 1600, 1},
        {"one fewer prepared", true, true, 1600, 1601, 2},
        {"timing not explicit", false, true, 1600, 1600, 2},
        {"samples unavailable", true, false, 1600, 1600, 2},
        {"nothing required or prepared", true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_program_out_pcm_transfer_action(c.timingExplicit ? 1 : 0, c.available ? 1 : 0,
                                                          c.prepared, c.required),
                  c.action)
            << c.name;
    }
}

} // namespace
